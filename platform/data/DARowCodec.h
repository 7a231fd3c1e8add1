#pragma once
// The byte encoding of a table's rows, shared by table files and by the
// data services' wire (layout in docs/data-tables.md). Only fields that are
// not calculated are encoded; a read leaves calculated fields null.
//
// Reading checks every count and length against the bytes left before it
// allocates: a short or damaged buffer raises EReadError, EROException (a
// text length the serializer refuses) or EDAException, never a crash.
#include <span>
#include <vector>

#include "platform/data/DAFieldDefs.h"
#include "platform/data/DARowStore.h"
#include "platform/remoting/ROBinaryMemoryStream.h"

namespace torvane {

class TDARowCodec {
public:
    explicit TDARowCodec(const TDAFieldDefs& fields);

    // Positions of the encoded fields, in field order.
    const std::vector<int>& StreamedFields() const { return streamed_; }

    // A row count (32 bits), then each row.
    void WriteRows(TROBinaryMemoryStream& out, const TDARowStore& rows) const;
    // Rows as WriteRows wrote them, into a store of every field of the
    // table.
    TDARowStore ReadRows(TROBinaryMemoryStream& in) const;

private:
    const TDAFieldDefs& fields_;
    std::vector<int> streamed_;
    size_t nullMaskBytes_;
};

} // namespace torvane
