#include "BooksMessageSets.h"

#include <pugixml.hpp>

#include "books/BooksCardNumbers.h"
#include "books/BooksStatus.h"
#include "books/BooksXmlWriter.h"
#include "sales/core/QBMessageSets.h"

namespace torvane::books {

namespace {

std::string IdOf(const pugi::xml_node& messages, const char* name) {
    const pugi::xml_attribute id = messages.attribute(name);
    if (!id)
        return {};
    const std::string value = id.value();
    if (value.empty() || value.size() > kQBMessageSetIdMaxLength)
        throw EBooksStatus(qb_codes::kNotQBXML, std::string("The ") + name + " of the message set must have 1 to " +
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
    return {IdOf(messages, kQBNewMessageSetID), IdOf(messages, kQBOldMessageSetID)};
}

bool TBooksMessageSets::Kept(const pugi::xml_node& messages, const TMessageSetIds& ids) {
    return !ids.New.empty() && QBMessageSetWrites(messages);
}

void TBooksMessageSets::Prepare(server::TServerDatabase& company) {
    company.ExecuteFixed("CREATE TABLE IF NOT EXISTS message_sets (owner TEXT NOT NULL, id TEXT NOT NULL, "
                         "answer TEXT NOT NULL, kept INTEGER NOT NULL, PRIMARY KEY (owner, id))");
}

std::optional<std::string> TBooksMessageSets::Answer(server::TServerDatabase& company, const std::string& owner,
                                                     const std::string& id) {
    server::TSqlStatement table =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'message_sets'");
    const bool kept = table.Step();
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
    CheckKeptAnswerSize(answer);
    Prepare(company);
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
