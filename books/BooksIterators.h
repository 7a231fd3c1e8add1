#pragma once
// Queries answered a page at a time: iterator="Start" with MaxReturned
// answers the first page and keeps, under an iteratorID, the request and the
// keys of the rest of its rows in order (BooksKeyedQueries.h);
// iterator="Continue" with that id answers the next page, whose rows are
// written only then; iterator="Stop" forgets them. Each page says how many
// results remain (iteratorRemainingCount).
//
// The request is kept as a document of its own, parsed once, and only a
// query element of at most kMaxKeptRequestSize bytes is kept.
//
// An id is 128 random bits and belongs to whoever started it (the company
// file and the signed-in user, the owner): another owner's Continue or Stop
// is answered as one of an unknown id. An owner keeps at most
// kMaxIteratorsPerOwner iterators and kMaxKeptBytesPerOwner of requests and
// keys; all owners together at most kMaxIterators and kMaxKeptBytes. A
// newer iterator past a bound pushes out its owner's oldest first, another
// owner's only when its owner keeps no other, and an ended one is forgotten.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "books/BooksResponse.h"

namespace torvane::books {

class TBooksIterators {
public:
    static constexpr std::size_t kMaxIteratorsPerOwner = 8;
    static constexpr std::size_t kMaxIterators = 64;
    static constexpr std::size_t kMaxKeptBytesPerOwner = std::size_t(16) << 20;
    static constexpr std::size_t kMaxKeptBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMaxKeptRequestSize = std::size_t(16) << 10;
    // A request may start this many iterators; each runs its whole query.
    static constexpr int kMaxStartsPerRequest = 4;
    // A request may continue this many; each runs a query of its page.
    static constexpr int kMaxContinuesPerRequest = 16;

    // The query element an iterator keeps, parsed once.
    using TRequest = std::shared_ptr<const pugi::xml_document>;

    // The next page of an iterator: the request that started it (its first
    // child), the keys of the page's rows, where the page starts and how
    // many rows remain after it.
    struct TPage {
        TRequest Request;
        std::vector<std::int64_t> Keys;
        std::size_t From = 0;
        std::size_t Remaining = 0;
    };

    // The query element as an iterator keeps it, with its size written
    // without layout; none when that passes kMaxKeptRequestSize.
    static TRequest KeptRequest(const pugi::xml_node& request, std::size_t& size);
    // The bytes an iterator keeps for a request of that size and those keys.
    static std::size_t KeptBytes(std::size_t requestSize, std::size_t keys);
    // Keeps the request (KeptRequest) and the keys of the rows after the
    // first page for the owner, and marks Rs with the id and the count
    // remaining.
    void Start(const std::string& owner, TRequest request, std::size_t requestSize, std::vector<std::int64_t> keys,
               TBooksResponse& rs);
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
        TRequest Request;
        std::vector<std::int64_t> Keys;
        std::size_t Next = 0;
        std::size_t Bytes = 0;
    };
    static void Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining);
    // The owner's iterator of that id; kept_.end() for an unknown or foreign id.
    std::map<std::string, TKept>::iterator Find(const std::string& owner, const std::string& id);
    std::map<std::string, TKept>::const_iterator Find(const std::string& owner, const std::string& id) const;
    void Forget(std::map<std::string, TKept>::iterator it);
    // The owner's oldest iterator other than the one of that id; none: "".
    std::string OldestOf(const std::string& owner, const std::string& besides) const;

    mutable std::mutex mutex_;
    std::map<std::string, TKept> kept_;
    std::deque<std::string> order_;
    std::size_t keptBytes_ = 0;
};

} // namespace torvane::books
