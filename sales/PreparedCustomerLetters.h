#pragma once
// The customer picker's rows of the large letters, prepared with their layout
// on the worker that read the whole customer list (from the cache it filled,
// which no other thread reads then) and handed to the window's thread with
// that cache. A prepared letter is used while the cache's letter is as it
// was read (its version, TQBCustomerCacheList::LetterVersion); once a
// customer of it is added, saved or read again, or the list is replaced, the
// picker makes the letter's rows from the cache as for a small letter.
#include <cstdint>
#include <map>
#include <stop_token>
#include <string>

#include "sales/PickerLayout.h"

namespace torvane {

class TQBCustomerCacheList;

class TPreparedCustomerLetters {
public:
    // A letter of fewer customers fills the tree in a few milliseconds.
    static constexpr std::size_t kFewestCustomers = 1000;

    // The letters of cache with at least fewest customers, prepared; stops
    // between letters when asked.
    static TPreparedCustomerLetters Prepare(const TQBCustomerCacheList& cache, std::size_t fewest = kFewestCustomers,
                                            const std::stop_token& stop = {});

    // The prepared rows of a letter ("A" to "Z" in any case, or "...") while
    // cache holds that letter as it was prepared; null otherwise.
    const TPreparedPickerRows* Find(const TQBCustomerCacheList& cache, const std::string& letter) const;
    bool Empty() const { return letters_.empty(); }

private:
    struct TLetter {
        std::uint64_t Version = 0;
        TPreparedPickerRows Rows;
    };
    std::map<std::string, TLetter> letters_;
};

} // namespace torvane
