#pragma once
// A query's qbXML answer read as its bytes arrive. The records of the query's
// response element (QBXML / QBXMLMsgsRs / "<Name>Rs", names without case:
// each child element, a "ReceivePaymentRet" or a "TransactionRet") are
// parsed in slices of whole elements and handed out while the rest of the
// answer is still to come, so that a year's answer is read beside its
// transfer instead of after its last byte, and never held as one document.
// The rest of the answer, its envelope, is kept as text and read as the kit
// reads a whole answer: the statuses of QBXMLMsgsRs and of the response
// elements are checked once their start tags are in, before any record is
// handed out, and the whole envelope at the end.
//
// Only the tags' boundaries are found here (start, end and empty tags,
// comments, CDATA sections, processing instructions, the document type); the
// markup itself is parsed by pugixml, a slice at a time, so an answer is as
// well-formed here as whole.
#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetSink.h"

namespace torvane {

// The records parsed a slice at a time: about this many bytes each.
inline constexpr std::size_t kQBAnswerSliceBytes = std::size_t(256) << 10;

class TQBAnswerSlicer : public INetSink {
public:
    // records(parent): a slice's records, the children of parent, in the
    // answer's order; what it raises reaches the writer of the bytes.
    using TReadRecords = std::function<void(const pugi::xml_node& parent)>;

    TQBAnswerSlicer(const std::string& requestName, TReadRecords records, std::size_t sliceBytes = kQBAnswerSliceBytes);

    // The answer's next bytes, in order. Raises EIBizQB: 623 for markup that
    // is no XML, or a status of severity "Error" of QBXMLMsgsRs or a
    // response element (the code and message it carries).
    void Write(std::string_view bytes) override;
    // The answer is complete: its last records handed out and its envelope
    // read whole (EIBizQB as above, 623 also for an answer that ends early
    // or holds no QBXMLMsgsRs). Returns the envelope: the answer without the
    // records of the query's response element.
    const std::string& Finish();

private:
    enum class TConstruct { Text, StartTag, EmptyTag, EndTag, Other, Incomplete };
    // How far the construct at scan_ was read without finding its end (and
    // inside which quotes and brackets), so that its next bytes are read on
    // from there, not from its start again.
    struct TPartial {
        std::size_t Read = 0;
        char Quote = 0;
        int Brackets = 0;
    };
    // Where a tag ends ('>' outside quoted values), a declaration ("<!...>",
    // its brackets and quoted texts skipped) or a construct that ends with
    // close (the index after it); npos while still to come.
    static std::size_t TagEnd(std::string_view text, std::size_t from, TPartial& partial);
    static std::size_t DeclarationEnd(std::string_view text, std::size_t from, TPartial& partial);
    static std::size_t TextEnd(std::string_view text, std::size_t from, std::string_view close, TPartial& partial);
    // Whether the answer is cut at all (UTF-8 only; false while its start is
    // still to come).
    bool Decide();
    void Scan();
    // The construct at scan_ and where it ends; Incomplete when its end is
    // still to come.
    TConstruct Next(std::size_t& end, std::string_view& name);
    void InEnvelope(TConstruct construct, std::string_view name, std::size_t end);
    void InRecords(TConstruct construct, std::size_t end);
    void RecordEnds(std::size_t end);
    // Parses the records from from_ to end and hands them out.
    void HandOut(std::size_t end);
    // The envelope read so far (complete: whole; else with its open
    // elements closed), checked for statuses of severity "Error".
    void CheckStatuses(bool complete);

    std::string responseName_;
    TReadRecords records_;
    std::size_t sliceBytes_;
    // Bytes still needed from earlier writes (all of them when read whole).
    std::string buffer_;
    // During a write: the bytes scanned (the kept ones and the new), the
    // first one still needed and the next construct's start.
    std::string_view data_;
    std::size_t from_ = 0;
    std::size_t scan_ = 0;
    TPartial partial_;
    bool decided_ = false;
    bool whole_ = false;
    // The answer without the response element's records.
    std::string envelope_;
    // The names of the open elements, outermost first, up to the records.
    std::vector<std::string> open_;
    // How many elements are open (the records' own elements included).
    std::size_t depth_ = 0;
    // How far the open elements follow QBXML / QBXMLMsgsRs / the response
    // element (the first of each name), and whether each was met already.
    std::size_t onPath_ = 0;
    bool met_[3] = {false, false, false};
    // Inside the response element: its records from from_ to recordsEnd_
    // are complete and not handed out yet.
    bool inRecords_ = false;
    std::size_t recordsEnd_ = 0;
};

} // namespace torvane
