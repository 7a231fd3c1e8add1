#include "MessageSetJournal.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/Base64.h"
#include "platform/Paths.h"
#include "sales/core/JournalFile.h"

namespace torvane {

namespace {

constexpr const char* kWhat = "The journal of accounting changes";
// The form of a line, so that a later form can be told apart.
constexpr std::string_view kLineForm = "v1\t";
// An empty field (the line's blanks are trimmed when read), never base64.
constexpr std::string_view kEmptyField = "-";

// One lock for every journal of this process: each change is a read and a
// whole write.
std::mutex& JournalMutex() {
    static std::mutex mutex;
    return mutex;
}

// Fields are base64, so names with blanks or tabs travel unchanged.
std::vector<std::string> Fields(const TJournalledMessageSet& entry) {
    const TQBWriteKey& key = entry.Key;
    return {entry.Id,
            entry.Target,
            entry.RequestDigest,
            entry.RequestName,
            entry.Answered ? "answered" : "unanswered",
            entry.Chosen ? "chosen" : "fresh",
            entry.AddedKind,
            entry.AddedTxnId,
            key.Request,
            key.Version,
            key.CustomerListID,
            key.CustomerFullName,
            key.RefNumber,
            key.TxnDate,
            key.Name,
            key.Amount,
            key.GuardedChange ? "guarded" : "",
            key.NotBefore};
}

std::string Line(const TJournalledMessageSet& entry) {
    std::string line;
    for (const std::string& field : Fields(entry))
        line += (line.empty() ? "" : "\t") + (field.empty() ? std::string(kEmptyField) : Base64Encode(field));
    return std::string(kLineForm) + line;
}

std::optional<TJournalledMessageSet> Parse(const std::string& line) {
    if (!line.starts_with(kLineForm))
        return std::nullopt;
    std::vector<std::string> fields{std::string()};
    for (const std::string& text : SplitJournalFields(line.substr(kLineForm.size()))) {
        std::string field;
        if (text != kEmptyField && !Base64Decode(text, field))
            return std::nullopt;
        fields.push_back(std::move(field));
    }
    if (fields.size() != 19)
        return std::nullopt;
    TJournalledMessageSet entry;
    entry.Id = fields[1];
    entry.Target = fields[2];
    entry.RequestDigest = fields[3];
    entry.RequestName = fields[4];
    entry.Answered = fields[5] == "answered";
    entry.Chosen = fields[6] == "chosen";
    entry.AddedKind = fields[7];
    entry.AddedTxnId = fields[8];
    TQBWriteKey& key = entry.Key;
    key.Request = fields[9];
    key.Version = fields[10];
    key.CustomerListID = fields[11];
    key.CustomerFullName = fields[12];
    key.RefNumber = fields[13];
    key.TxnDate = fields[14];
    key.Name = fields[15];
    key.Amount = fields[16];
    key.GuardedChange = fields[17] == "guarded";
    key.NotBefore = fields[18];
    return entry;
}

std::vector<TJournalledMessageSet> ReadEntries(const std::string& file) {
    std::vector<TJournalledMessageSet> entries;
    for (const std::string& line : ReadJournalLines(file))
        if (std::optional<TJournalledMessageSet> entry = Parse(line))
            entries.push_back(std::move(*entry));
    return entries;
}

} // namespace

std::string MessageSetJournalFile() { return paths::ApplicationConfigFolder() + "message-sets.journal"; }

TMessageSetJournal::TMessageSetJournal() : file_(MessageSetJournalFile()) {}

TMessageSetJournal::TMessageSetJournal(std::string file) : file_(std::move(file)) {}

std::vector<TJournalledMessageSet> TMessageSetJournal::Entries() const {
    std::lock_guard lock(JournalMutex());
    return ReadEntries(file_);
}

std::vector<TJournalledMessageSet> TMessageSetJournal::Unanswered(const std::string& target) const {
    std::vector<TJournalledMessageSet> entries = Entries();
    std::erase_if(entries, [&](const TJournalledMessageSet& e) { return e.Answered || e.Target != target; });
    return entries;
}

std::optional<TJournalledMessageSet> TMessageSetJournal::Find(const std::string& target, const std::string& id) const {
    for (TJournalledMessageSet& entry : Entries())
        if (entry.Target == target && entry.Id == id)
            return std::move(entry);
    return std::nullopt;
}

void TMessageSetJournal::Put(const TJournalledMessageSet& entry) {
    std::lock_guard lock(JournalMutex());
    std::vector<TJournalledMessageSet> entries = ReadEntries(file_);
    std::erase_if(entries,
                  [&](const TJournalledMessageSet& e) { return e.Target == entry.Target && e.Id == entry.Id; });
    entries.push_back(entry);
    // Answered sets stay only as many as kAnsweredKept, the oldest leaving.
    std::size_t answered = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.Answered; });
    for (auto it = entries.begin(); answered > kAnsweredKept && it != entries.end();) {
        if (it->Answered) {
            it = entries.erase(it);
            --answered;
        } else {
            ++it;
        }
    }
    Write(entries);
}

void TMessageSetJournal::Remove(const std::string& target, const std::string& id) {
    std::lock_guard lock(JournalMutex());
    std::vector<TJournalledMessageSet> entries = ReadEntries(file_);
    const std::size_t before = entries.size();
    std::erase_if(entries, [&](const TJournalledMessageSet& e) { return e.Target == target && e.Id == id; });
    if (entries.size() != before)
        Write(entries);
}

void TMessageSetJournal::Write(const std::vector<TJournalledMessageSet>& entries) const {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const TJournalledMessageSet& entry : entries)
        lines.push_back(Line(entry));
    WriteJournalLines(file_, lines, kWhat);
}

} // namespace torvane
