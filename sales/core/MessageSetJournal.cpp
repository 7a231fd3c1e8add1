/*
 * Keeps message sets as text lines in a file that is read whole, changed in memory and written
 * whole again. A method that changes a file holds the journal's lock from its read to its write,
 * while the methods that only read take no lock. Lines that do not parse travel from Read to Write
 * untouched beside the parsed entries. The log, the set-aside file and the unseen file sit next to
 * the journal and are changed under that same lock.
 */
#include "MessageSetJournal.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/mac.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string_view>

#include "platform/Base64.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "utils/LogText.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane {

namespace {

constexpr const char* kWhat = "The journal of accounting changes";
// The forms of a line, so that a later form can be told apart.
constexpr std::string_view kFirstForm = "v1\t";
constexpr std::string_view kLineForm = "v2\t";
// An empty field (the line's blanks are trimmed when read), never base64.
constexpr std::string_view kEmptyField = "-";
constexpr std::size_t kFirstFormFields = 18;
// A line written before the recent adds holds the first 15 fields.
constexpr std::size_t kLineFieldsBeforeSales = 15;
// The two fields added last are SaleKey and SettledAt; Parse pads a 15-field line with empty text
// for them.
constexpr std::size_t kLineFields = 17;
// The newest lines the log of settled entries and the set-aside file keep.
constexpr std::size_t kLogLines = 1000;
// The key of the request digests, this installation's own.
constexpr const char* kDigestKeyFile = "message-sets.key";

// Base64 has no tab in its alphabet, so a tab in a line can only separate fields, whatever the
// value holds.
std::string Field(const std::string& value) { return value.empty() ? std::string(kEmptyField) : Base64Encode(value); }

bool ReadField(const std::string& text, std::string& value) {
    value.clear();
    return text == kEmptyField || Base64Decode(text, value);
}

// The number must fill the whole text: "12x" fails because reading stops before the end, and a
// value too large for 64 bits fails by its error code.
bool ReadNumber(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Packs twice, each candidate's eight fields into one text and then those texts into one.
// ReadCandidates unpacks in reverse and goes by position, so the order of the fields must stay the
// same in both.
std::string CandidatesText(const std::vector<TQBCandidate>& candidates) {
    std::vector<std::string> packed;
    for (const TQBCandidate& c : candidates)
        packed.push_back(
            PackJournalFields({c.Id, c.RefNumber, c.TxnDate, c.Amount, c.Memo, c.TimeCreated, c.Name, c.EditSequence}));
    return PackJournalFields(packed);
}

// Appends as it goes, so a failure midway leaves the candidates read before it in the vector; both
// callers then drop the whole line.
bool ReadCandidates(const std::string& text, std::vector<TQBCandidate>& candidates) {
    std::vector<std::string> packed;
    if (!UnpackJournalFields(text, packed))
        return false;
    for (const std::string& one : packed) {
        std::vector<std::string> v;
        // A candidate written before its edit sequence was kept has 7.
        if (!UnpackJournalFields(one, v) || (v.size() != 7 && v.size() != 8))
            return false;
        // A candidate of seven fields gets an empty eighth here, so the indexes below are valid
        // for both lengths.
        v.resize(8);
        candidates.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return true;
}

// A line of the unseen file: its form, then the settled set's fields.
constexpr std::string_view kUnseenForm = "u1";

std::string UnseenLine(const TSettledMessageSet& settled) {
    // The document is packed as a candidate list of one, which is why ParseUnseen accepts exactly
    // one.
    return PackJournalFields({std::string(kUnseenForm), settled.Id, settled.Target, settled.What, settled.Customer,
                              settled.SentAt, settled.SettledAt, CandidatesText({settled.Document}), settled.Refusal});
}

std::optional<TSettledMessageSet> ParseUnseen(const std::string& line) {
    std::vector<std::string> v;
    std::vector<TQBCandidate> document;
    // The order of these tests matters: the count is checked before v[0] and v[7] are touched.
    if (!UnpackJournalFields(line, v) || v.size() != 9 || v[0] != kUnseenForm || !ReadCandidates(v[7], document) ||
        document.size() != 1)
        return std::nullopt;
    return TSettledMessageSet{v[1], v[2], v[3], v[4], v[5], v[6], document.front(), v[8]};
}

// The line's own check: a damaged field that still decodes is found too.
std::string LineCheck(std::string_view text) { return JournalKey(std::string(text)); }

// The position of a field is the file format, since Parse reads by index. A new field goes at the
// end, with kLineFields raised and the older counts still accepted by Parse.
std::string Line(const TJournalledMessageSet& entry) {
    // The fifth field holds one state word, with Answered winning over Undecided. The fifteenth
    // joins the words of the flags that are set, as in "absent claimed", and is empty when none
    // is.
    const std::vector<std::string> fields = {entry.Id,
                                             entry.Target,
                                             entry.RequestDigest,
                                             entry.RequestName,
                                             entry.Answered    ? "answered"
                                             : entry.Undecided ? "undecided"
                                                               : "open",
                                             entry.Chosen ? "chosen" : "fresh",
                                             entry.AddedKind,
                                             entry.AddedTxnId,
                                             entry.SentAt,
                                             entry.Why,
                                             CandidatesText(entry.Candidates),
                                             entry.SealedRequest,
                                             entry.CustomerName,
                                             QBWriteKeyText(entry.Key),
                                             std::string(entry.UserSaysAbsent ? "absent " : "") +
                                                 (entry.IdRefused ? "refused " : "") +
                                                 (entry.PlainDigest ? "plain " : "") + (entry.Claimed ? "claimed" : ""),
                                             entry.SaleKey,
                                             entry.SettledAt == 0 ? std::string() : std::to_string(entry.SettledAt)};
    std::string line(kLineForm);
    // The first field gets no tab of its own because the form mark already ends in one.
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : "\t") + Field(fields[i]);
    // The check covers the form mark and all the fields, but not the tab in front of it; Parse
    // cuts at the last tab to compare the same stretch of text.
    return line + "\t" + LineCheck(line);
}

// A line of the journal's first form: plain digests, a key of few fields.
std::optional<TJournalledMessageSet> ParseFirstForm(const std::string& line) {
    // Lines of this form carry no check of their own, so only a field that does not decode or a
    // wrong count turns one away.
    std::vector<std::string> fields;
    for (const std::string& text : SplitJournalFields(line.substr(kFirstForm.size()))) {
        std::string field;
        if (!ReadField(text, field))
            return std::nullopt;
        fields.push_back(std::move(field));
    }
    if (fields.size() != kFirstFormFields)
        return std::nullopt;
    // What this form never stored, such as SentAt, SealedRequest and SaleKey, stays at its
    // default.
    TJournalledMessageSet entry;
    // Line writes this flag out as "plain", so the entry is still known to hold an unkeyed digest
    // after it has been rewritten in the second form.
    entry.PlainDigest = true;
    entry.Id = fields[0];
    entry.Target = fields[1];
    entry.RequestDigest = fields[2];
    entry.RequestName = fields[3];
    entry.Answered = fields[4] == "answered";
    entry.Chosen = fields[5] == "chosen";
    entry.AddedKind = fields[6];
    entry.AddedTxnId = fields[7];
    TQBWriteKey& key = entry.Key;
    key.Request = fields[8];
    key.Version = fields[9];
    key.CustomerListID = fields[10];
    key.CustomerFullName = fields[11];
    key.RefNumber = fields[12];
    key.TxnDate = fields[13];
    key.Name = fields[14];
    key.Amount = fields[15];
    key.GuardedChange = fields[16] == "guarded";
    // Its look-up knows no snapshot: what it finds is only named.
    key.NotBefore = fields[17].empty() ? "0000-01-01" : fields[17];
    // The form has no field for the change itself, so a guarded change takes it from the request's
    // name.
    if (key.GuardedChange)
        key.Change = entry.RequestName;
    entry.CustomerName = key.CustomerFullName.empty() ? key.Name : key.CustomerFullName;
    return entry;
}

std::optional<TJournalledMessageSet> Parse(const std::string& line) {
    // Sorted out before the check is looked for, because a line of the first form has none and
    // would fail it.
    if (line.starts_with(kFirstForm))
        return ParseFirstForm(line);
    if (!line.starts_with(kLineForm))
        return std::nullopt;
    // The last tab parts the check from the text it covers. A mismatch returns nothing, and Read
    // then keeps the line among those set aside.
    const std::size_t checkAt = line.rfind('\t');
    if (checkAt == std::string::npos ||
        LineCheck(std::string_view(line).substr(0, checkAt)) != line.substr(checkAt + 1))
        return std::nullopt;
    std::vector<std::string> fields;
    for (const std::string& text : SplitJournalFields(line.substr(kLineForm.size(), checkAt - kLineForm.size()))) {
        std::string field;
        if (!ReadField(text, field))
            return std::nullopt;
        fields.push_back(std::move(field));
    }
    if (fields.size() != kLineFields && fields.size() != kLineFieldsBeforeSales)
        return std::nullopt;
    // On a line of 15 fields this leaves SaleKey empty and SettledAt 0, so Recent never takes it
    // for a recent add.
    fields.resize(kLineFields);
    TJournalledMessageSet entry;
    entry.Id = fields[0];
    entry.Target = fields[1];
    entry.RequestDigest = fields[2];
    entry.RequestName = fields[3];
    entry.Answered = fields[4] == "answered";
    entry.Undecided = fields[4] == "undecided";
    entry.Chosen = fields[5] == "chosen";
    entry.AddedKind = fields[6];
    entry.AddedTxnId = fields[7];
    entry.SentAt = fields[8];
    entry.Why = fields[9];
    entry.SealedRequest = fields[11];
    entry.CustomerName = fields[12];
    // The flags are found as substrings, so no flag word may be contained in another one.
    entry.UserSaysAbsent = fields[14].find("absent") != std::string::npos;
    entry.IdRefused = fields[14].find("refused") != std::string::npos;
    entry.PlainDigest = fields[14].find("plain") != std::string::npos;
    entry.Claimed = fields[14].find("claimed") != std::string::npos;
    entry.SaleKey = fields[15];
    // Line writes a SettledAt of 0 as an empty field, so empty leaves the default of 0, while text
    // that is no number rejects the line.
    if (!fields[16].empty() && !ReadNumber(fields[16], entry.SettledAt))
        return std::nullopt;
    // Target and Id together identify an entry in Find, Put and Remove, so a line lacking either
    // is set aside and not listed.
    if (entry.Id.empty() || entry.Target.empty() || !ReadCandidates(fields[10], entry.Candidates) ||
        !ReadQBWriteKeyText(fields[13], entry.Key))
        return std::nullopt;
    return entry;
}

std::string Hex(const Botan::secure_vector<std::uint8_t>& bytes) { return Botan::hex_encode(bytes); }

// Answered entries, newest first: by when they were settled, and of those
// settled at once, the one later in the file (entries stay where they were
// first put).
std::vector<std::size_t> NewestFirst(const std::vector<TJournalledMessageSet>& entries) {
    std::vector<std::size_t> order;
    // Testing before the decrement gives the body size - 1 down to 0 and runs it not at all for an
    // empty vector, where an ordinary unsigned countdown would wrap.
    for (std::size_t i = entries.size(); i-- > 0;)
        if (entries[i].Answered)
            order.push_back(i);
    // The sort must be stable to keep the reversed file order among equal times: entries 3 and 7
    // settled in the same millisecond come out as 7, 3.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].SettledAt > entries[b].SettledAt; });
    return order;
}

// Settled within the age of a recent add (a clock set back counts as now).
bool Recent(const TJournalledMessageSet& entry, std::int64_t now) {
    // The limit is inclusive, so an age of exactly 86,400,000 ms still counts. An entry with
    // SettledAt 0 is decades old by this sum and does not.
    return !entry.SaleKey.empty() && now - entry.SettledAt <= TMessageSetJournal::kRecentAddAge;
}

// The answered entries the journal keeps. One whose caller chose its id may
// be asked for what it added: kAnsweredKept of those stay, the oldest
// leaving, those whose caller has had the answer first, the others only past
// kUnclaimedKept (a caller may still ask for what another write learnt). An
// add in the books also stays as a recent add, whoever chose its id: among
// the newest kRecentAdds, while recent. What neither keeps leaves.
void PruneAnswered(std::vector<TJournalledMessageSet>& entries, std::int64_t now) {
    // The marks go by position, so the entries must be neither reordered nor erased before the
    // last statement.
    std::vector<bool> kept(entries.size(), false);
    std::size_t recentKept = 0;
    // NewestFirst lists answered entries alone, so open ones use up none of the recent places; the
    // last statement spares them without a mark.
    for (const std::size_t i : NewestFirst(entries))
        if (recentKept < TMessageSetJournal::kRecentAdds && Recent(entries[i], now)) {
            kept[i] = true;
            ++recentKept;
        }
    std::vector<bool> chosenLeaves(entries.size(), false);
    std::size_t chosen =
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.Answered && e.Chosen; });
    // The first pass lets only claimed sets go, down to 256; the second takes any chosen answered
    // set, but only above 4096. Of 300 such sets with 50 claimed, 44 leave; with 10 claimed, those
    // 10 leave and 290 stay.
    for (const bool claimedOnly : {true, false}) {
        const std::size_t bound = claimedOnly ? TMessageSetJournal::kAnsweredKept : TMessageSetJournal::kUnclaimedKept;
        // Walking from the front makes the oldest the one entered first, not the one settled
        // first.
        for (std::size_t i = 0; chosen > bound && i < entries.size(); ++i)
            if (entries[i].Answered && entries[i].Chosen && !chosenLeaves[i] && (entries[i].Claimed || !claimedOnly)) {
                chosenLeaves[i] = true;
                --chosen;
            }
    }
    // This only adds marks, so a chosen set that lost its place above still stays if it was marked
    // as a recent add.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Chosen && !chosenLeaves[i])
            kept[i] = true;
    std::size_t i = 0;
    // The mark is read first so that the counter moves on for open entries too. With the two tests
    // swapped, an open entry would skip the step and shift the marks of those after it.
    std::erase_if(entries, [&](const TJournalledMessageSet& e) { return !kept[i++] && e.Answered; });
}

} // namespace

// One reading of the file, split into lines that parsed and lines that did not. Each kind keeps
// its own order, but how the two were interleaved is lost.
struct TMessageSetJournal::TContents {
    std::vector<TJournalledMessageSet> Entries;
    std::vector<std::string> SetAside;
};

std::string MessageSetJournalFile() { return paths::ApplicationConfigFolder() + "message-sets.journal"; }

std::string MessageSetTargetDigest(const std::string& target) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(target);
    // Entries store this digest as their Target, so leaving out the zero byte would cut the stored
    // ones off from their target.
    hash->update(static_cast<std::uint8_t>(0));
    return Hex(hash->final());
}

std::string MessageSetSaleDigest(const std::string& target, const TQBWriteKey& key) {
    const std::string sale = QBSaleContentText(key);
    // The "sale" prefix keeps this digest apart from that of a request with the same text, as both
    // are made with the same key.
    return sale.empty() ? std::string() : MessageSetRequestDigest(target, "sale\n" + sale);
}

std::string PlainMessageSetRequestDigest(const std::string& target, const std::string& request) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(target);
    // The zero byte marks where the target ends: without it, target "ab" with request "c" would
    // hash the same as "a" with "bc".
    hash->update(static_cast<std::uint8_t>(0));
    hash->update(request);
    return Hex(hash->final());
}

std::string MessageSetRequestDigest(const std::string& target, const std::string& request) {
    const std::unique_ptr<Botan::MessageAuthenticationCode> mac =
        Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    // The stored RequestDigest and SaleKey values depend on this key; under another one, the same
    // request or sale would no longer match them.
    mac->set_key(NamedSecretKey(kDigestKeyFile));
    mac->update(target);
    mac->update(static_cast<std::uint8_t>(0));
    mac->update(request);
    return Hex(mac->final());
}

std::string MessageSetTimeNow() { return LocalTimeNowText("%Y-%m-%d %H:%M"); }

// Taken from the system clock because the value is stored and compared after a restart, which a
// steady clock's reading would not survive.
std::int64_t MessageSetClockNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TMessageSetJournal::TMessageSetJournal() : file_(MessageSetJournalFile()) {}

TMessageSetJournal::TMessageSetJournal(std::string file) : file_(std::move(file)) {}

// Cuts the name at its last ".journal" and adds the new ending, so "message-sets.journal" gives
// "message-sets.log"; a name without it just gets the ending. The set-aside and unseen files are
// named the same way.
std::string TMessageSetJournal::LogFile() const {
    const std::size_t dot = file_.rfind(".journal");
    return (dot == std::string::npos ? file_ : file_.substr(0, dot)) + ".log";
}

std::string TMessageSetJournal::SetAsideFile() const {
    const std::size_t dot = file_.rfind(".journal");
    return (dot == std::string::npos ? file_ : file_.substr(0, dot)) + ".set-aside";
}

std::string TMessageSetJournal::UnseenFile() const {
    const std::size_t dot = file_.rfind(".journal");
    return (dot == std::string::npos ? file_ : file_.substr(0, dot)) + ".unseen";
}

void TMessageSetJournal::PutUnseen(const TSettledMessageSet& settled) {
    // The lock is taken on the journal's name although another file is changed, so that one lock
    // serves them all.
    const TJournalLock lock(file_, kWhat);
    std::vector<std::string> lines = ReadJournalLines(UnseenFile(), kWhat);
    std::erase_if(lines, [&](const std::string& line) {
        const std::optional<TSettledMessageSet> one = ParseUnseen(line);
        return one && one->Target == settled.Target && one->Id == settled.Id;
    });
    // A set put again loses its old line above and goes to the end, so it counts as the newest
    // when the cap is applied.
    lines.push_back(UnseenLine(settled));
    // The oldest lines leave from the front: of 1,003 lines, the first 3 go.
    if (lines.size() > kLogLines)
        lines.erase(lines.begin(), lines.end() - kLogLines);
    WriteJournalLines(UnseenFile(), lines, kWhat);
}

std::vector<TSettledMessageSet> TMessageSetJournal::Unseen(const std::string& target) const {
    std::vector<TSettledMessageSet> unseen;
    for (const std::string& line : ReadJournalLines(UnseenFile(), kWhat))
        if (std::optional<TSettledMessageSet> one = ParseUnseen(line); one && one->Target == target)
            unseen.push_back(std::move(*one));
    return unseen;
}

void TMessageSetJournal::MarkSeen(const std::string& target, const std::vector<std::string>& ids) {
    const TJournalLock lock(file_, kWhat);
    std::vector<std::string> lines = ReadJournalLines(UnseenFile(), kWhat);
    const std::size_t before = lines.size();
    std::erase_if(lines, [&](const std::string& line) {
        const std::optional<TSettledMessageSet> one = ParseUnseen(line);
        return one && one->Target == target && std::find(ids.begin(), ids.end(), one->Id) != ids.end();
    });
    // The file is written only if a line left it, so ids that are not listed cost no rewrite.
    if (lines.size() != before)
        WriteJournalLines(UnseenFile(), lines, kWhat);
}

// A method that goes on to Write must hold the lock before it calls this; otherwise a change made
// by another process in between would be overwritten.
TMessageSetJournal::TContents TMessageSetJournal::Read() const {
    TContents contents;
    for (const std::string& line : ReadJournalLines(file_, kWhat)) {
        if (std::optional<TJournalledMessageSet> entry = Parse(line))
            contents.Entries.push_back(std::move(*entry));
        else
            contents.SetAside.push_back(line);
    }
    return contents;
}

// Entries are written in the current form whatever form they were read in, so the first change to
// an old journal converts each line that parsed.
void TMessageSetJournal::Write(const TContents& contents) const {
    // Lines it cannot read stay as they are, first.
    std::vector<std::string> lines = contents.SetAside;
    lines.reserve(lines.size() + contents.Entries.size());
    for (const TJournalledMessageSet& entry : contents.Entries)
        lines.push_back(Line(entry));
    WriteJournalLines(file_, lines, kWhat);
}

std::vector<TJournalledMessageSet> TMessageSetJournal::Entries() const { return Read().Entries; }

std::vector<std::string> TMessageSetJournal::SetAside() const { return Read().SetAside; }

std::vector<TJournalledMessageSet> TMessageSetJournal::Unanswered(const std::string& target) const {
    std::vector<TJournalledMessageSet> entries = Entries();
    // Only Answered is tested, so an undecided set still counts as unanswered.
    std::erase_if(entries, [&](const TJournalledMessageSet& e) { return e.Answered || e.Target != target; });
    return entries;
}

std::vector<TJournalledMessageSet> TMessageSetJournal::RecentAdds(const std::string& target, const std::string& saleKey,
                                                                  std::int64_t now) const {
    std::vector<TJournalledMessageSet> recent;
    if (saleKey.empty())
        return recent;
    // The sale first: whatever else was saved since, every add of it the
    // journal keeps counts.
    std::vector<TJournalledMessageSet> entries = Entries();
    // The age is tested again here because only Put prunes, so the file may hold adds that have
    // grown too old since then.
    for (const std::size_t i : NewestFirst(entries))
        if (entries[i].Target == target && entries[i].SaleKey == saleKey && Recent(entries[i], now))
            recent.push_back(std::move(entries[i]));
    return recent;
}

std::optional<TJournalledMessageSet> TMessageSetJournal::Find(const std::string& target, const std::string& id) const {
    // The vector returned by Entries lives until the loop ends, so the match can be moved out of
    // it.
    for (TJournalledMessageSet& entry : Entries())
        if (entry.Target == target && entry.Id == id)
            return std::move(entry);
    return std::nullopt;
}

void TMessageSetJournal::Put(const TJournalledMessageSet& entry) {
    const TJournalLock lock(file_, kWhat);
    TContents contents = Read();
    std::vector<TJournalledMessageSet>& entries = contents.Entries;
    // Replaced where it is, so the entries stay in the order first sent.
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const TJournalledMessageSet& e) {
        return e.Target == entry.Target && e.Id == entry.Id;
    });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    // Pruning comes after the entry is in place, so the entry is judged as well: an answered one
    // that is neither chosen nor a recent add leaves in the same call.
    PruneAnswered(entries, MessageSetClockNow());
    Write(contents);
}

void TMessageSetJournal::Remove(const std::string& target, const std::string& id) {
    const TJournalLock lock(file_, kWhat);
    TContents contents = Read();
    const std::size_t before = contents.Entries.size();
    std::erase_if(contents.Entries, [&](const TJournalledMessageSet& e) { return e.Target == target && e.Id == id; });
    // Removing a set that is not there changes nothing and is no error.
    if (contents.Entries.size() != before)
        Write(contents);
}

void TMessageSetJournal::Settle(const TJournalledMessageSet& entry, const std::string& outcome) {
    // Logged first: an entry never leaves without its outcome.
    LogOutcome(entry, outcome);
    // Logging and removing take the lock one after the other, not together. If the logging throws,
    // this line is not reached and the entry stays.
    Remove(entry.Target, entry.Id);
}

void TMessageSetJournal::LogOutcome(const TJournalledMessageSet& entry, const std::string& outcome) {
    const TQBWriteKey& key = entry.Key;
    // A set without a customer name is logged under its customer's ListID.
    Log({QBWriteWhat(key), entry.Id, entry.CustomerName.empty() ? key.CustomerListID : entry.CustomerName, key.TxnDate,
         key.Amount, "sent " + entry.SentAt, outcome});
}

void TMessageSetJournal::SettleSetAside(const std::string& line, const std::string& outcome) {
    const TJournalLock lock(file_, kWhat);
    TContents contents = Read();
    const auto it = std::find(contents.SetAside.begin(), contents.SetAside.end(), line);
    // The line is looked up by its full text, so one already settled elsewhere ends here without a
    // second log entry. Of two identical lines, one call takes out the first.
    if (it == contents.SetAside.end())
        return;
    // Kept as it was, where no journal reads it again.
    std::vector<std::string> kept = ReadJournalLines(SetAsideFile(), kWhat);
    kept.push_back(line);
    if (kept.size() > kLogLines)
        kept.erase(kept.begin(), kept.end() - kLogLines);
    // The copy is written before the line leaves the journal, so a failure between the two writes
    // leaves it in both files and not in neither.
    WriteJournalLines(SetAsideFile(), kept, kWhat);
    contents.SetAside.erase(it);
    Write(contents);
    // Calls AppendLog and not Log, because the lock that Log would take is already held here.
    AppendLog({"unreadable entry", outcome});
}

void TMessageSetJournal::Log(const std::vector<std::string>& fields) const {
    const TJournalLock lock(file_, kWhat);
    AppendLog(fields);
}

void TMessageSetJournal::AppendLog(const std::vector<std::string>& fields) const {
    // One entry one line, whatever a name holds.
    std::string text = MessageSetTimeNow();
    for (const std::string& field : fields)
        text += "\t" + EscapeForLog(field);
    std::vector<std::string> log = ReadJournalLines(LogFile(), kWhat);
    log.push_back(text);
    // The cap also bounds the cost of an entry, since the whole log is read and rewritten for each
    // line added.
    if (log.size() > kLogLines)
        log.erase(log.begin(), log.end() - kLogLines);
    WriteJournalLines(LogFile(), log, kWhat);
}

} // namespace torvane
