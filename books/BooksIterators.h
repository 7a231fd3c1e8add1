#pragma once
// Queries answered a page at a time: iterator="Start" with MaxReturned
// answers the first page and keeps the rest of the results (as text) under
// an iteratorID; iterator="Continue" with that id answers the next page;
// iterator="Stop" forgets them. Each page says how many results remain
// (iteratorRemainingCount).
//
// An id is 128 random bits and belongs to whoever started it (the company
// file and the signed-in user, the owner): another owner's Continue or Stop
// is answered as one of an unknown id. At most kMaxIterators are kept, and
// at most kMaxKeptBytes of results among them; a newer one pushes the oldest
// out, and so does an ended one.
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "books/BooksResponse.h"

namespace torvane::books {

class TBooksIterators {
public:
    static constexpr std::size_t kMaxIterators = 16;
    static constexpr std::size_t kMaxKeptBytes = std::size_t(64) << 20;
    // A request may start this many iterators; each runs its whole query.
    static constexpr int kMaxStartsPerRequest = 4;

    // Keeps the results of Rs past the first Page (removed from Rs) for the
    // owner and marks Rs with the id and the count remaining. Returns the
    // bytes kept.
    std::size_t Start(const std::string& owner, TBooksResponse& rs, std::size_t page);
    // Moves the next Page kept results of the owner's iterator into Rs;
    // false when the owner keeps no iterator of that id.
    bool Continue(const std::string& owner, const std::string& id, TBooksResponse& rs, std::size_t page);
    // Forgets the owner's iterator; false when the owner keeps none of that id.
    bool Stop(const std::string& owner, const std::string& id);

private:
    struct TKept {
        std::string Owner;
        std::deque<std::string> Results;
        std::size_t Bytes = 0;
    };
    void Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining);
    // The owner's iterator of that id; kept_.end() for an unknown or foreign id.
    std::map<std::string, TKept>::iterator Find(const std::string& owner, const std::string& id);
    void Forget(std::map<std::string, TKept>::iterator it);

    std::mutex mutex_;
    std::map<std::string, TKept> kept_;
    std::deque<std::string> order_;
    std::size_t keptBytes_ = 0;
};

} // namespace torvane::books
