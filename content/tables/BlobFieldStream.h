#pragma once
// The stream through which typed rules hand out a blob field: one per rules
// object and field, kept for the object's life. What a caller writes into it
// is passed on after every change the stream reports; reading the field first
// loads the field's current bytes into the stream without reporting a change.
#include <functional>
#include <memory>
#include <string>

#include "platform/data/RONotifyingStream.h"

namespace torvane {

class TDAMemDataTable;

class TBlobFieldStream {
public:
    using TStore = std::function<void(const std::string& bytes)>;

    // Store receives the stream's whole content after each reported change.
    explicit TBlobFieldStream(TStore store);
    // A caller may keep the stream longer than its rules object lives; it
    // then stores nothing.
    ~TBlobFieldStream();
    TBlobFieldStream(const TBlobFieldStream&) = delete;
    TBlobFieldStream& operator=(const TBlobFieldStream&) = delete;

    // The stream at position 0. Unless a batched update of it is open, it
    // first takes exactly the bytes Current gives, so a longer value read
    // earlier leaves no tail behind; inside an update it keeps the caller's
    // pending bytes and Current is not asked.
    std::shared_ptr<TRONotifyingStream> Refill(const std::function<std::string()>& current);

private:
    std::shared_ptr<TRONotifyingStream> stream_;
};

// A new stream without a change handler, holding bytes and positioned after
// them.
std::shared_ptr<TRONotifyingStream> StreamHolding(const std::string& bytes);

// Bytes written into a blob's stream reach the table's row only while the
// row is being edited or inserted; in any other state they stay in the
// stream and the field is left as it was.
void StoreBlobInEditedRow(TDAMemDataTable& table, int field, const std::string& bytes);

} // namespace torvane
