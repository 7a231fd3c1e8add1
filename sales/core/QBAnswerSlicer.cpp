#include "QBAnswerSlicer.h"

#include <algorithm>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// The characters that end an element's name in a tag.
bool EndsName(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TagName(std::string_view tag, std::size_t from) {
    std::size_t end = from;
    while (end < tag.size() && !EndsName(tag[end]))
        ++end;
    return tag.substr(from, end - from);
}

[[noreturn]] void RaiseNoXML(const pugi::xml_parse_result& parsed) {
    throw EIBizQB(qb_codes::kUnreadableAnswer,
                  std::string("The answer of the accounting package is no XML: ") + parsed.description() + ".");
}

// Whether an XML declaration names an encoding other than UTF-8, which the
// answer is then read in as a whole.
bool NamesAnotherEncoding(std::string_view declaration) {
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return false;
    const std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos)
        return false;
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos)
        return false;
    const std::string name(declaration.substr(quote + 1, end - quote - 1));
    return !SameTextAscii(name, "UTF-8") && !SameTextAscii(name, "UTF8");
}

} // namespace

std::size_t TQBAnswerSlicer::TagEnd(std::string_view text, std::size_t from, TPartial& partial) {
    std::size_t at = std::max(from, partial.Read);
    char quote = partial.Quote;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '>') {
            return at;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    partial = {at, quote, 0};
    return std::string_view::npos;
}

std::size_t TQBAnswerSlicer::DeclarationEnd(std::string_view text, std::size_t from, TPartial& partial) {
    std::size_t at = std::max(from, partial.Read);
    char quote = partial.Quote;
    int brackets = partial.Brackets;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return at;
        }
    }
    partial = {at, quote, brackets};
    return std::string_view::npos;
}

std::size_t TQBAnswerSlicer::TextEnd(std::string_view text, std::size_t from, std::string_view close,
                                     TPartial& partial) {
    // The close may have begun in the bytes read already.
    if (partial.Read > from + close.size())
        from = partial.Read - close.size() + 1;
    const std::size_t found = text.find(close, from);
    if (found == std::string_view::npos) {
        partial = {text.size(), 0, 0};
        return found;
    }
    return found + close.size();
}

TQBAnswerSlicer::TQBAnswerSlicer(const std::string& requestName, TReadRecords records, std::size_t sliceBytes)
    : responseName_(QBResponseName(requestName)), records_(std::move(records)), sliceBytes_(sliceBytes) {}

void TQBAnswerSlicer::Write(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (whole_) {
        buffer_.append(bytes);
        return;
    }
    // Bytes scanned where they lie; what is still needed afterwards is kept.
    const bool kept = !buffer_.empty();
    if (kept)
        buffer_.append(bytes);
    data_ = kept ? std::string_view(buffer_) : bytes;
    Scan();
    if (whole_) {
        // Read as a whole from here on: the answer from its first byte.
        std::string all = envelope_ + std::string(data_.substr(from_));
        buffer_ = std::move(all);
        envelope_.clear();
    } else if (kept) {
        buffer_.erase(0, from_);
    } else {
        buffer_.assign(data_.substr(from_));
    }
    scan_ -= from_;
    recordsEnd_ -= from_;
    if (partial_.Read > 0)
        partial_.Read -= from_;
    from_ = 0;
    data_ = {};
}

void TQBAnswerSlicer::Scan() {
    while (scan_ < data_.size()) {
        if (!decided_ && !Decide())
            return;
        // A document type declaration is read as pugixml reads it, whole.
        if (depth_ == 0 && data_.substr(scan_).starts_with("<!") && !data_.substr(scan_).starts_with("<!-") &&
            data_.size() - scan_ >= 3) {
            whole_ = true;
            return;
        }
        std::size_t end = 0;
        std::string_view name;
        const TConstruct construct = Next(end, name);
        if (construct == TConstruct::Incomplete)
            return;
        partial_ = {};
        if (inRecords_)
            InRecords(construct, end);
        else
            InEnvelope(construct, name, end);
        scan_ = end;
    }
}

bool TQBAnswerSlicer::Decide() {
    // Only a UTF-8 answer is cut (a byte '<' is a tag's start there); one in
    // another encoding, or with a byte order mark of one, is read whole.
    const std::string_view start = data_.substr(scan_);
    // Enough for a byte order mark and "<?xml".
    if (start.size() < 8)
        return false;
    if (start[0] == '\0' || start[1] == '\0' || start.starts_with("\xFE\xFF") || start.starts_with("\xFF\xFE")) {
        whole_ = true;
        return false;
    }
    if (!start.starts_with("<?xml") && !start.starts_with("\xEF\xBB\xBF<?xml")) {
        decided_ = true;
        return true;
    }
    const std::size_t end = TextEnd(data_, scan_, "?>", partial_);
    if (end == std::string_view::npos)
        return false;
    partial_ = {};
    whole_ = NamesAnotherEncoding(data_.substr(scan_, end - scan_));
    decided_ = !whole_;
    return decided_;
}

TQBAnswerSlicer::TConstruct TQBAnswerSlicer::Next(std::size_t& end, std::string_view& name) {
    const std::string_view text = data_;
    const std::size_t at = scan_;
    if (text[at] != '<') {
        end = text.find('<', at);
        if (end == std::string_view::npos)
            end = text.size();
        return TConstruct::Text;
    }
    const std::string_view rest = text.substr(at);
    const auto upTo = [&](std::string_view close, std::size_t from) {
        end = TextEnd(text, at + from, close, partial_);
        return end == std::string_view::npos ? TConstruct::Incomplete : TConstruct::Other;
    };
    if (rest.size() < 2)
        return TConstruct::Incomplete;
    if (rest[1] == '?')
        return upTo("?>", 2);
    if (rest[1] == '!') {
        if (rest.starts_with("<!--"))
            return upTo("-->", 4);
        if (rest.size() < 9)
            return TConstruct::Incomplete;
        if (rest.starts_with("<![CDATA["))
            return upTo("]]>", 9);
        const std::size_t close = DeclarationEnd(text, at + 2, partial_);
        if (close == std::string_view::npos)
            return TConstruct::Incomplete;
        end = close + 1;
        return TConstruct::Other;
    }
    const std::size_t close = TagEnd(text, at + 1, partial_);
    if (close == std::string_view::npos)
        return TConstruct::Incomplete;
    end = close + 1;
    if (rest[1] == '/') {
        name = TagName(text, at + 2);
        return TConstruct::EndTag;
    }
    name = TagName(text, at + 1);
    return text[close - 1] == '/' ? TConstruct::EmptyTag : TConstruct::StartTag;
}

void TQBAnswerSlicer::InEnvelope(TConstruct construct, std::string_view name, std::size_t end) {
    static const char* const kPath[] = {"QBXML", "QBXMLMsgsRs", nullptr};
    const auto onPath = [&] {
        if (onPath_ != depth_ || onPath_ >= 3 || met_[onPath_])
            return false;
        const std::string wanted = onPath_ < 2 ? kPath[onPath_] : responseName_;
        return SameTextAscii(std::string(name), wanted);
    };
    envelope_.append(data_.substr(scan_, end - scan_));
    from_ = end;
    switch (construct) {
    case TConstruct::StartTag: {
        const bool next = onPath();
        open_.emplace_back(name);
        ++depth_;
        if (!next)
            break;
        met_[onPath_++] = true;
        if (onPath_ < 3)
            break;
        // The response element's start: its statuses, and those before it,
        // are known before any record is read.
        CheckStatuses(false);
        inRecords_ = true;
        recordsEnd_ = end;
        break;
    }
    case TConstruct::EmptyTag:
        if (onPath())
            met_[onPath_] = true;
        break;
    case TConstruct::EndTag:
        // An end tag without a start is left to the envelope's reading.
        if (depth_ == 0)
            break;
        --depth_;
        open_.pop_back();
        if (onPath_ > depth_)
            onPath_ = depth_;
        break;
    default:
        break;
    }
}

void TQBAnswerSlicer::InRecords(TConstruct construct, std::size_t end) {
    switch (construct) {
    case TConstruct::StartTag:
        ++depth_;
        break;
    case TConstruct::EmptyTag:
        if (depth_ == 3)
            RecordEnds(end);
        break;
    case TConstruct::EndTag:
        if (depth_ == 3) {
            // The response element ends: its last records (with what
            // follows them), then the envelope again from its end tag.
            HandOut(scan_);
            inRecords_ = false;
            from_ = scan_;
            InEnvelope(construct, TagName(data_, scan_ + 2), end);
            return;
        }
        if (--depth_ == 3)
            RecordEnds(end);
        break;
    default:
        break;
    }
}

void TQBAnswerSlicer::RecordEnds(std::size_t end) {
    recordsEnd_ = end;
    if (recordsEnd_ - from_ >= sliceBytes_)
        HandOut(recordsEnd_);
}

void TQBAnswerSlicer::HandOut(std::size_t end) {
    if (end <= from_)
        return;
    pugi::xml_document slice;
    const std::string_view records = data_.substr(from_, end - from_);
    // Read whole, the answer would end at a byte 0 (pugixml reads up to
    // the first), its response element left open; a slice would end there
    // without a word.
    if (records.find('\0') != std::string_view::npos) {
        pugi::xml_parse_result cut;
        cut.status = pugi::status_end_element_mismatch;
        RaiseNoXML(cut);
    }
    const pugi::xml_parse_result parsed =
        slice.load_buffer(records.data(), records.size(), pugi::parse_default | pugi::parse_fragment);
    if (!parsed)
        RaiseNoXML(parsed);
    from_ = end;
    records_(slice);
}

void TQBAnswerSlicer::CheckStatuses(bool complete) {
    std::string text;
    const std::string* read = &envelope_;
    if (!complete) {
        text = envelope_;
        for (auto name = open_.rbegin(); name != open_.rend(); ++name)
            text += "</" + *name + ">";
        read = &text;
    }
    pugi::xml_document document;
    CheckQBXMLStatus(ParseQBXMLResponse(*read, document));
}

const std::string& TQBAnswerSlicer::Finish() {
    if (whole_ || !decided_) {
        // Read as the kit reads a whole answer.
        envelope_ = std::move(buffer_);
        buffer_.clear();
        pugi::xml_document document;
        const pugi::xml_node messages = ParseQBXMLResponse(envelope_, document);
        CheckQBXMLStatus(messages);
        if (const pugi::xml_node response = ChildNoCase(messages, responseName_))
            records_(response);
        return envelope_;
    }
    // Whatever is left (a construct cut off, records of a response element
    // that never ended) makes the envelope what pugixml refuses.
    envelope_ += buffer_;
    buffer_.clear();
    CheckStatuses(true);
    return envelope_;
}

} // namespace torvane
