#pragma once
// Queries answered a page at a time: iterator="Start" with MaxReturned
// answers the first page and keeps, under an iteratorID, the request and the
// keys of the rest of its rows in order (BooksKeyedQueries.h);
// iterator="Continue" with that id answers the next page, whose rows are
// written only then; iterator="Stop" forgets them. Each page says how many
// results remain (iteratorRemainingCount).
//
// An id is 128 random bits and belongs to whoever started it (the company
// file and the signed-in user, the owner): another owner's Continue or Stop
// is answered as one of an unknown id. At most kMaxIterators are kept, and
// at most kMaxKeptBytes of requests and keys among them; a newer one pushes
// the oldest out, and so does an ended one.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "books/BooksResponse.h"

namespace torvane::books {

class TBooksIterators {
public:
    static constexpr std::size_t kMaxIterators = 16;
    static constexpr std::size_t kMaxKeptBytes = std::size_t(64) << 20;
    // A request may start this many iterators; each runs its whole query.
    static constexpr int kMaxStartsPerRequest = 4;

    // The next page of an iterator: the request that started it, the keys
    // of the page's rows, where the page starts and how many rows remain
    // after it.
    struct TPage {
        std::string Request;
        std::vector<std::int64_t> Keys;
        std::size_t From = 0;
        std::size_t Remaining = 0;
    };

    // The bytes an iterator keeps for that request text and those keys.
    static std::size_t KeptBytes(const std::string& request, std::size_t keys);
    // Keeps the request text (the query element) and the keys of the rows
    // after the first page for the owner, and marks Rs with the id and the
    // count remaining.
    void Start(const std::string& owner, std::string request, std::vector<std::int64_t> keys, TBooksResponse& rs);
    // The next Page keys of the owner's iterator, left kept; nothing when the
    // owner keeps no iterator of that id.
    std::optional<TPage> Peek(const std::string& owner, const std::string& id, std::size_t page) const;
    // Moves the owner's iterator past the page Peek gave (once that page was
    // answered) and marks Rs with the id and the count remaining; an
    // iterator at its end is forgotten.
    void Advance(const std::string& owner, const std::string& id, const TPage& page, TBooksResponse& rs);
    // Forgets the owner's iterator; false when the owner keeps none of that id.
    bool Stop(const std::string& owner, const std::string& id);

private:
    struct TKept {
        std::string Owner;
        std::string Request;
        std::vector<std::int64_t> Keys;
        std::size_t Next = 0;
        std::size_t Bytes = 0;
    };
    static void Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining);
    // The owner's iterator of that id; kept_.end() for an unknown or foreign id.
    std::map<std::string, TKept>::iterator Find(const std::string& owner, const std::string& id);
    std::map<std::string, TKept>::const_iterator Find(const std::string& owner, const std::string& id) const;
    void Forget(std::map<std::string, TKept>::iterator it);

    mutable std::mutex mutex_;
    std::map<std::string, TKept> kept_;
    std::deque<std::string> order_;
    std::size_t keptBytes_ = 0;
};

} // namespace torvane::books
