/*
 * Prepares picker rows letter by letter and stores each set beside the cache's version of that
 * letter. Find compares that version with the cache's current one, so outdated rows are refused
 * without being removed.
 */
#include "sales/PreparedCustomerLetters.h"

#include "platform/SysUtils.h"
#include "sales/CustomerRows.h"
#include "sales/core/CustomerLetterIndex.h"
#include "sales/core/uQBCustomerCache.h"

namespace torvane {

namespace {

std::string KeyOf(const std::string& letter) {
    return letter == TCustomerLetterIndex::kBeforeA ? letter : UpperCaseAscii(letter);
}

} // namespace

TPreparedCustomerLetters TPreparedCustomerLetters::Prepare(const TQBCustomerCacheList& cache, std::size_t fewest,
                                                           const std::stop_token& stop) {
    TPreparedCustomerLetters prepared;
    std::vector<std::string> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letters.emplace_back(1, letter);
    letters.emplace_back(TCustomerLetterIndex::kBeforeA);
    for (const std::string& letter : letters) {
        // Letters finished before a stop stay in the result; for the others Find answers null.
        if (stop.stop_requested())
            break;
        const std::vector<TQBCustomer*> customers = cache.CustomersOfLetter(letter);
        // The empty test matters when fewest is 0, which would otherwise let letters without
        // customers through.
        if (customers.empty() || customers.size() < fewest)
            continue;
        prepared.letters_[letter] = {cache.LetterVersion(letter), PrepareCustomerRows(customers)};
    }
    return prepared;
}

const TPreparedPickerRows* TPreparedCustomerLetters::Find(const TQBCustomerCacheList& cache,
                                                          const std::string& letter) const {
    const auto found = letters_.find(KeyOf(letter));
    if (found == letters_.end() || found->second.Version != cache.LetterVersion(letter))
        return nullptr;
    // The pointer leads into letters_, so it holds only while this object keeps that entry.
    return &found->second.Rows;
}

} // namespace torvane
