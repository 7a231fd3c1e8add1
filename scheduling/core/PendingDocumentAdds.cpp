/*
 * Keeps the document adds in progress in a journal file, one line each, so that an interrupted add
 * can be found again with its message set id. Each change takes the file's lock, reads all the
 * lines, edits the list in memory and writes the whole list back. Ours decides which lines a call
 * may see or change; those of other keys go through the rewrite with their values kept. The last
 * function works apart from the journal and takes a document's id from the package's answer.
 */
#include "scheduling/core/PendingDocumentAdds.h"

#include <algorithm>
#include <charconv>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

namespace {

constexpr char kField = '\t';
constexpr const char* kWhat = "The journal of work orders being added";
// The first field of an entry that names its keys; the file's first version
// wrote the appointment's id and the message set id alone.
constexpr const char* kKeyedEntry = "2";

bool ReadInteger(const std::string& text, std::int32_t& value) {
    // The whole text has to be a number: "12" passes, while "12x", " 12", "+12" and an empty text
    // fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadKind(const std::string& text, TTransactionKind& kind) {
    std::int32_t value = 0;
    // Kinds are stored as their enum numbers. A line with a number outside 0 to 2 is dropped by
    // Lines, so a further kind needs this range widened.
    if (!ReadInteger(text, value) || value < 0 || value > 2)
        return false;
    kind = static_cast<TTransactionKind>(value);
    return true;
}

bool ValidMessageSetId(const std::string& id) { return !id.empty() && id.size() <= kQBMessageSetIdMaxLength; }

bool SameSource(const TTransactionLink& a, const TTransactionLink& b) {
    // Without an id the kind means nothing, so two empty sources are the same whatever their
    // kinds.
    return SameTextAscii(a.TxnId, b.TxnId) && (a.TxnId.empty() || a.Kind == b.Kind);
}

} // namespace

// An entry together with the keys it was stored under, so that Write can put back the lines of
// other servers and companies.
struct TPendingDocumentAdds::TLine {
    std::string Server;
    std::string Company;
    TPendingDocumentAdd Entry;
};

std::string PendingDocumentAddsFile() { return paths::ApplicationConfigFolder() + "work-order-adds.journal"; }

TPendingDocumentAdds::TPendingDocumentAdds() : file_(PendingDocumentAddsFile()) {}

TPendingDocumentAdds::TPendingDocumentAdds(std::string file) : file_(std::move(file)) {}

TPendingDocumentAdds::TPendingDocumentAdds(std::string file, const TPendingDocumentKeys& keys)
    : file_(std::move(file)), server_(JournalKey(keys.Server)), company_(JournalKey(keys.Company)) {}

std::vector<TPendingDocumentAdds::TLine> TPendingDocumentAdds::Lines() const {
    std::vector<TLine> lines;
    for (const std::string& text : ReadJournalLines(file_)) {
        // An entry without a source id ends in an empty field: trimmed, it splits into 8 fields
        // and is padded to 9 below.
        std::vector<std::string> fields = SplitJournalFields(text);
        // The lines come trimmed: a keyed entry's empty last fields are gone.
        if (fields.size() > 2 && fields.size() < 9 && fields[0] == kKeyedEntry)
            fields.resize(9);
        TLine line;
        TPendingDocumentAdd& entry = line.Entry;
        // The count decides before the marker does, since an old line for appointment 2 also
        // starts with "2".
        if (fields.size() == 2) {
            if (!ReadInteger(fields[0], entry.InstallId) || entry.InstallId == 0)
                continue;
            entry.MessageSetId = fields[1];
        } else if (fields.size() == 9 && fields[0] == kKeyedEntry) {
            line.Server = fields[1];
            line.Company = fields[2];
            entry.MessageSetId = fields[4];
            entry.TxnId = fields[6];
            entry.Source.TxnId = fields[8];
            // Here 0 is accepted, unlike in the two-field form, because a document may have no
            // stored appointment.
            if (!ReadInteger(fields[3], entry.InstallId) || entry.InstallId < 0 || !ReadKind(fields[5], entry.Kind) ||
                !ReadKind(fields[7], entry.Source.Kind))
                continue;
        } else {
            continue;
        }
        if (ValidMessageSetId(entry.MessageSetId))
            lines.push_back(std::move(line));
    }
    return lines;
}

void TPendingDocumentAdds::Write(const std::vector<TLine>& lines) const {
    std::vector<std::string> texts;
    for (const TLine& line : lines) {
        const TPendingDocumentAdd& entry = line.Entry;
        // The order of the fields has to match the indices Lines reads, from 1 for the server to 8
        // for the source's id. Old two-field lines are written in this form too, with their keys
        // still empty unless Update filled them.
        std::string text = kKeyedEntry;
        for (const std::string& field : {line.Server, line.Company, std::to_string(entry.InstallId), entry.MessageSetId,
                                         std::to_string(static_cast<int>(entry.Kind)), entry.TxnId,
                                         std::to_string(static_cast<int>(entry.Source.Kind)), entry.Source.TxnId})
            text += kField + field;
        texts.push_back(std::move(text));
    }
    WriteJournalLines(file_, texts, kWhat);
}

// A line lacking either key belongs to every reader, and an object without a server key sees every
// line.
bool TPendingDocumentAdds::Ours(const TLine& line) const {
    // An entry without keys could only have been written for the server and
    // company the program used then, which the reader takes to be its own.
    if (line.Server.empty() || line.Company.empty() || server_.empty())
        return true;
    return line.Server == server_ && line.Company == company_;
}

// File order is age order, because Begin appends at the end.
std::vector<TPendingDocumentAdd> TPendingDocumentAdds::All() const {
    std::vector<TPendingDocumentAdd> entries;
    for (TLine& line : Lines())
        if (Ours(line))
            entries.push_back(std::move(line.Entry));
    return entries;
}

std::optional<TPendingDocumentAdd> TPendingDocumentAdds::Find(std::int32_t installId) const {
    for (TPendingDocumentAdd& entry : All())
        if (entry.InstallId == installId)
            return std::move(entry);
    return std::nullopt;
}

TPendingDocumentAdd TPendingDocumentAdds::Begin(std::int32_t installId) {
    return Begin(installId, TTransactionKind::WorkOrder, {});
}

TPendingDocumentAdd TPendingDocumentAdds::Begin(std::int32_t installId, TTransactionKind kind,
                                                const TTransactionLink& source) {
    // Taken before the read and held past the write. Otherwise two programs could start from the
    // same list, and the later write would lose the other's entry.
    const TJournalLock lock(file_, kWhat);
    std::vector<TLine> lines = Lines();
    // Kind and source count as well as the appointment, which may have several entries at once. A
    // match is returned with its old message set id and nothing is written.
    for (const TLine& line : lines)
        if (Ours(line) && line.Entry.InstallId == installId && line.Entry.Kind == kind &&
            SameSource(line.Entry.Source, source))
            return line.Entry;
    TLine added;
    added.Server = server_;
    added.Company = company_;
    added.Entry.InstallId = installId;
    added.Entry.MessageSetId = NewQBMessageSetID();
    added.Entry.Kind = kind;
    added.Entry.Source = source;
    lines.push_back(added);
    // Written before the entry is returned, so the caller never gets a message set id that the
    // file does not hold.
    Write(lines);
    return added.Entry;
}

void TPendingDocumentAdds::Update(const TPendingDocumentAdd& entry) {
    const TJournalLock lock(file_, kWhat);
    std::vector<TLine> lines = Lines();
    for (TLine& line : lines)
        if (Ours(line) && line.Entry.MessageSetId == entry.MessageSetId) {
            // The entry is replaced as a whole, so the caller has to pass all its fields, not just
            // the changed one. When no line has the message set id, the file stays as it is.
            line.Entry = entry;
            // An entry of the first version takes the reader's keys.
            if (line.Server.empty() || line.Company.empty()) {
                line.Server = server_;
                line.Company = company_;
            }
            Write(lines);
            return;
        }
}

// Takes out entries of every kind and source. With 0 it would take those of all documents without
// an appointment; the overload below removes a single one.
void TPendingDocumentAdds::Remove(std::int32_t installId) {
    const TJournalLock lock(file_, kWhat);
    std::vector<TLine> lines = Lines();
    if (std::erase_if(lines, [&](const TLine& line) { return Ours(line) && line.Entry.InstallId == installId; }) > 0)
        Write(lines);
}

void TPendingDocumentAdds::Remove(const TPendingDocumentAdd& entry) {
    const TJournalLock lock(file_, kWhat);
    std::vector<TLine> lines = Lines();
    if (std::erase_if(
            lines, [&](const TLine& line) { return Ours(line) && line.Entry.MessageSetId == entry.MessageSetId; }) > 0)
        Write(lines);
}

std::string AnsweredDocumentTxnId(const std::string& answer) {
    pugi::xml_document parsed;
    // The nodes are handles into parsed, which therefore has to live as long as they are used.
    const pugi::xml_node messages = ParseQBXMLResponse(answer, parsed);
    for (pugi::xml_node response = messages.first_child(); response; response = response.next_sibling()) {
        // Only errors are passed over; a response with a warning is still searched.
        if (SameTextAscii(response.attribute("statusSeverity").value(), "Error"))
            continue;
        // The id is looked for directly under each returned record, so ids nested deeper, as in
        // its lines, are not taken for the document's.
        for (pugi::xml_node ret = response.first_child(); ret; ret = ret.next_sibling())
            if (const pugi::xml_node txnId = ret.child("TxnID"))
                return txnId.text().get();
    }
    return {};
}

} // namespace torvane
