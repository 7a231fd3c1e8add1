/*
 * Stores the answers of message sets in the company file, so that a set sent again under the same
 * owner and id can be answered without running twice. Keep writes the sealed answer and trims the
 * owner's older ones; KeepChecksum must follow it, as it only updates a row that exists. On a
 * repeat, Find looks the row up and compares checksums, and AnswerAgain turns the result into the
 * stored answer, an error answer or nothing. The table and its checksum column may both be absent,
 * so reads test for them first.
 */
#include "BooksMessageSets.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <pugixml.hpp>

#include <memory>

#include "books/BooksCardNumbers.h"
#include "books/BooksStatus.h"
#include "books/BooksXmlWriter.h"
#include "sales/core/QBMessageSets.h"

namespace torvane::books {

namespace {

// A missing attribute gives an empty string while an empty one throws, so an empty result reliably
// means that no id was sent. The length is counted in bytes, and an id of exactly the maximum is
// accepted.
std::string IdOf(const pugi::xml_node& messages, const char* name) {
    const pugi::xml_attribute id = messages.attribute(name);
    if (!id)
        return {};
    const std::string value = id.value();
    if (value.empty())
        throw EBooksStatus(qb_codes::kNotQBXML, std::string("The ") + name + " of the message set is empty.");
    if (value.size() > kQBMessageSetIdMaxLength)
        throw EBooksStatus(kQBMessageSetIdTooLong, std::string("The ") + name + " of the message set is longer than " +
                                                       std::to_string(kQBMessageSetIdMaxLength) + " characters.");
    return value;
}

// An answer past the kept bound is not kept, so the set that made it cannot
// commit: an owner's newest answer counts toward the owner's bytes as well.
void CheckKeptAnswerSize(const std::string& answer) {
    if (answer.size() > TBooksMessageSets::kMaxKeptAnswerSize)
        throw EBooksStatus(qb_codes::kAnswerTooLarge,
                           "The answer of the message set is larger than the package keeps.");
}

} // namespace

TMessageSetIds TBooksMessageSets::Read(const pugi::xml_node& messages) {
    // Braces evaluate left to right, so when both ids are bad the error names the new one.
    return {IdOf(messages, kQBNewMessageSetID), IdOf(messages, kQBOldMessageSetID)};
}

bool TBooksMessageSets::Kept(const pugi::xml_node& messages, const TMessageSetIds& ids) {
    return !ids.New.empty() && QBMessageSetWrites(messages);
}

void TBooksMessageSets::Prepare(server::TServerDatabase& company) {
    // The kept column is a running number that orders the answers by age, not a flag. The checksum
    // column is not part of this table; KeepChecksum adds it.
    company.ExecuteFixed("CREATE TABLE IF NOT EXISTS message_sets (owner TEXT NOT NULL, id TEXT NOT NULL, "
                         "answer TEXT NOT NULL, kept INTEGER NOT NULL, PRIMARY KEY (owner, id))");
}

std::optional<std::string> TBooksMessageSets::Answer(server::TServerDatabase& company, const std::string& owner,
                                                     const std::string& id) {
    server::TSqlStatement table =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'message_sets'");
    const bool kept = table.Step();
    // Ends the schema query before the next statement runs, so it does not stay open as a read on
    // the database.
    table.Reset();
    if (!kept)
        return std::nullopt;
    server::TSqlStatement find = company.Prepare("SELECT answer FROM message_sets WHERE owner = ?1 AND id = ?2");
    find.Bind(1, owner).Bind(2, id);
    std::string answer;
    // One that no longer opens is as good as dropped: a set sent again
    // under its id is refused when kept (the id is taken), never run twice.
    if (!find.Step() || !OpenPackageText(find.Text(0), answer))
        return std::nullopt;
    return answer;
}

void TBooksMessageSets::Keep(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                             const std::string& answer) {
    // Checked first, so an answer that is too large throws before the table or a row is touched.
    CheckKeptAnswerSize(answer);
    Prepare(company);
    // The number is one above the highest of all owners, or 1 in an empty table, so a later answer
    // always ranks as newer. A plain INSERT lets the primary key reject an id already taken
    // instead of overwriting its answer.
    company
        .Prepare("INSERT INTO message_sets (owner, id, answer, kept) VALUES (?1, ?2, ?3, "
                 "(SELECT COALESCE(max(kept), 0) + 1 FROM message_sets))")
        .Bind(1, owner)
        .Bind(2, id)
        .Bind(3, SealPackageText(answer))
        .Execute();
    // Newest first: the count and the bytes of the owner's answers up to each.
    company
        .Prepare("DELETE FROM message_sets WHERE owner = ?1 AND kept IN (SELECT kept FROM (SELECT kept, "
                 "row_number() OVER newest AS n, sum(length(CAST(answer AS BLOB))) OVER newest AS bytes FROM "
                 "message_sets WHERE owner = ?1 WINDOW newest AS (ORDER BY kept DESC)) WHERE n > 1 AND (n > ?2 OR "
                 "bytes > ?3))")
        .Bind(1, owner)
        .Bind(2, static_cast<std::int64_t>(kKeptPerOwner))
        .Bind(3, static_cast<std::int64_t>(kKeptBytesPerOwner))
        .Execute();
}

namespace {

bool HasChecksums(server::TServerDatabase& company) {
    server::TSqlStatement column =
        company.Prepare("SELECT 1 FROM pragma_table_info('message_sets') WHERE name = 'checksum'");
    return column.Step();
}

} // namespace

// Taken over the request's exact bytes, so even a changed blank makes it another request. Find
// compares the hex as text, so its letter case must stay the same as in the stored rows.
std::string TBooksMessageSets::Checksum(const std::string& request) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(request);
    return Botan::hex_encode(hash->final());
}

TKeptMessageSet TBooksMessageSets::Find(server::TServerDatabase& company, const std::string& owner,
                                        const std::string& id, const std::string& checksum) {
    server::TSqlStatement table =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'message_sets'");
    const bool kept = table.Step();
    table.Reset();
    if (!kept)
        return {};
    const bool checked = HasChecksums(company);
    // Selecting NULL in place of a missing column keeps index 1 valid below, whichever form the
    // table has.
    server::TSqlStatement find = company.Prepare(std::string("SELECT answer, ") + (checked ? "checksum" : "NULL") +
                                                 " FROM message_sets WHERE owner = ?1 AND id = ?2");
    find.Bind(1, owner).Bind(2, id);
    if (!find.Step())
        return {};
    TKeptMessageSet set;
    const std::string keptChecksum = find.IsNull(1) ? std::string() : find.Text(1);
    // Only two known checksums can disagree: a row stored without one, or a caller that passes
    // none, is matched by owner and id alone. This comes before the answer is opened, so another
    // request never receives the stored text.
    if (!checksum.empty() && !keptChecksum.empty() && keptChecksum != checksum) {
        set.State = TKeptMessageSet::OtherRequest;
        return set;
    }
    set.State = OpenPackageText(find.Text(0), set.Answer) ? TKeptMessageSet::Kept : TKeptMessageSet::Unopenable;
    return set;
}

// An empty optional means that nothing is kept under the id. The other states all give an answer
// to send back, so the set must not be run for them.
std::optional<std::string> TBooksMessageSets::AnswerAgain(server::TServerDatabase& company, const std::string& owner,
                                                          const std::string& id, const std::string& checksum) {
    const TKeptMessageSet kept = Find(company, owner, id, checksum);
    switch (kept.State) {
    case TKeptMessageSet::Kept:
        return kept.Answer;
    case TKeptMessageSet::Unopenable:
        // Never run again: its id is taken.
        return MessageSetStatusAnswer(kQBMessageSetNoStoredResponse,
                                      "The message set " + id + " ran, but its stored response cannot be read.");
    case TKeptMessageSet::OtherRequest:
        return MessageSetStatusAnswer(kQBMessageSetChecksumFailed,
                                      "The message set " + id + " is kept for another request (invalid checksum).");
    case TKeptMessageSet::None:
        break;
    }
    return std::nullopt;
}

void TBooksMessageSets::KeepChecksum(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                                     const std::string& checksum) {
    // Added at the first use; rows already there hold NULL, which Find reads as having no checksum
    // to compare.
    if (!HasChecksums(company))
        company.ExecuteFixed("ALTER TABLE message_sets ADD COLUMN checksum TEXT");
    company.Prepare("UPDATE message_sets SET checksum = ?3 WHERE owner = ?1 AND id = ?2")
        .Bind(1, owner)
        .Bind(2, id)
        .Bind(3, checksum)
        .Execute();
}

// The code is written twice, as the message set's own status and as statusCode, so a reader of
// either attribute sees the error.
std::string MessageSetStatusAnswer(int code, const std::string& message) {
    std::string text = "<?xml version=\"1.0\" ?>";
    TXmlWriter out(text);
    out.Start("QBXML");
    out.Start("QBXMLMsgsRs");
    out.Attribute(kQBMessageSetStatusCode, std::to_string(code));
    out.Attribute("statusCode", std::to_string(code));
    out.Attribute("statusSeverity", "Error");
    out.Attribute("statusMessage", message);
    out.EndTo(0);
    return text;
}

// Carries the message set status alone, without the severity and message that
// MessageSetStatusAnswer adds.
std::string UnknownMessageSetAnswer() {
    std::string text = "<?xml version=\"1.0\" ?>";
    TXmlWriter out(text);
    out.Start("QBXML");
    out.Start("QBXMLMsgsRs");
    out.Attribute(kQBMessageSetStatusCode, std::to_string(kQBMessageSetUnknown));
    out.EndTo(0);
    return text;
}

} // namespace torvane::books
