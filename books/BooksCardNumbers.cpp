/*
 * Converts card numbers and other kept text to sealed strings and back, using one named key for
 * both. Card values that are not sealed pass through the readers unchanged, so rows in clear stay
 * readable until SealClearCardNumbers rewrites them.
 */
#include "BooksCardNumbers.h"

#include <memory>
#include <utility>
#include <vector>

#include "utils/kbxStringCipher.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane::books {

namespace {

constexpr const char* kKeyFile = "books.key";

using TKey = Botan::secure_vector<std::uint8_t>;

std::string Open(const std::string& kept, const TKey& key) {
    if (!IsSealedString(kept))
        return kept;
    std::string number;
    // A failed open gives the empty text, which callers cannot tell from a customer without a
    // card.
    return OpenSealedString(kept, key, number) ? number : std::string();
}

} // namespace

std::string SealCardNumber(const std::string& number) {
    return number.empty() ? std::string() : SealString(number, NamedSecretKey(kKeyFile));
}

std::string OpenCardNumber(const std::string& kept) {
    return IsSealedString(kept) ? Open(kept, NamedSecretKey(kKeyFile)) : kept;
}

// An empty text goes to SealString too, unlike in SealCardNumber.
std::string SealPackageText(const std::string& text) { return SealString(text, NamedSecretKey(kKeyFile)); }

bool OpenPackageText(const std::string& sealed, std::string& text) {
    return OpenSealedString(sealed, NamedSecretKey(kKeyFile), text);
}

void SealClearCardNumbers(server::TServerDatabase& company) {
    std::vector<std::pair<std::string, std::string>> clear;
    {
        // The rows are gathered first, so the updates do not change the table while this query
        // still walks it.
        server::TSqlStatement rows =
            company.Prepare("SELECT list_id, card_number FROM customers WHERE card_number <> ''");
        while (rows.Step())
            if (!IsSealedString(rows.Text(1)))
                clear.emplace_back(rows.Text(0), rows.Text(1));
    }
    if (clear.empty())
        return;
    // The space the clear numbers took is overwritten, and the file holds
    // the sealed ones alone once the log is written back.
    company.ExecuteFixed("PRAGMA secure_delete = ON");
    const TKey key = NamedSecretKey(kKeyFile);
    server::TSqlTransaction transaction(company);
    for (const auto& [listId, number] : clear)
        company.Prepare("UPDATE customers SET card_number = ?1 WHERE list_id = ?2")
            .Bind(1, SealString(number, key))
            .Bind(2, listId)
            .Execute();
    transaction.Commit();
    // SQLite cannot checkpoint inside an open write transaction, so this comes after the commit.
    company.ExecuteFixed("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::function<std::string(const std::string&)> AnsweredCardNumberOpener() {
    // Held by pointer, so the const call can fill it and copies of the function share one key;
    // clear numbers alone cause no read.
    auto key = std::make_shared<TKey>();
    return [key](const std::string& kept) {
        if (!IsSealedString(kept))
            return kept;
        if (key->empty())
            *key = NamedSecretKey(kKeyFile);
        return Open(kept, *key);
    };
}

} // namespace torvane::books
