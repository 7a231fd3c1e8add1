#pragma once
// Queries answered a page at a time: iterator="Start" with MaxReturned
// answers the first page and keeps the rest of the results (as text) under
// an iteratorID; iterator="Continue" with that id answers the next page;
// iterator="Stop" forgets them. Each page says how many results remain
// (iteratorRemainingCount). At most kMaxIterators are kept; a newer one
// pushes the oldest out, and so does an ended one.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "books/BooksResponse.h"

namespace torvane::books {

class TBooksIterators {
public:
    static constexpr std::size_t kMaxIterators = 16;

    // Keeps the results of Rs past the first Page (removed from Rs) and
    // marks Rs with the id and the count remaining.
    void Start(TBooksResponse& rs, std::size_t page);
    // Moves the next Page kept results of the iterator into Rs; false when
    // no iterator of that id is kept.
    bool Continue(const std::string& id, TBooksResponse& rs, std::size_t page);
    void Stop(const std::string& id);

private:
    void Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining);

    std::mutex mutex_;
    std::uint64_t made_ = 0;
    std::map<std::string, std::deque<std::string>> kept_;
    std::deque<std::string> order_;
};

} // namespace torvane::books
