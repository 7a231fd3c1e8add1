/*
 * Holds the unread rest of paged query answers in memory: a map by id, a queue of the ids in order
 * of start and a running byte total, which change together under one mutex. KeptRequest measures
 * and copies a query, and Start stores that copy with the remaining keys. For each later page Peek
 * hands out keys without moving the iterator, and Advance, given the same page, moves it once the
 * page is answered. A page whose writing fails can therefore be asked for again.
 */
#include "books/BooksIterators.h"

#include <botan/hex.h>
#include <botan/system_rng.h>

#include <algorithm>

namespace torvane::books {

namespace {

// "{8-4-4-4-12}" hex digits of 128 random bits: no id tells another apart.
std::string NewIteratorId() {
    // Sixteen bytes give 32 hex digits; the cuts at 8, 12, 16 and 20 leave twelve for the last
    // group.
    const std::string hex = Botan::hex_encode(Botan::system_rng().random_vec(16));
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20) + "}";
}

// Counts what pugixml writes, keeping none of it.
class TCountingWriter : public pugi::xml_writer {
public:
    void write(const void*, std::size_t size) override { Size += size; }
    std::size_t Size = 0;
};

} // namespace

std::size_t TBooksIterators::KeptBytes(std::size_t requestSize, std::size_t keys) {
    // A request of 1000 bytes with 500 keys of eight bytes each counts as 5000.
    return requestSize + keys * sizeof(std::int64_t);
}

TBooksIterators::TRequest TBooksIterators::KeptRequest(const pugi::xml_node& request, std::size_t& size) {
    TCountingWriter counted;
    // Measured before the copy is made, so a request past the bound costs no second document; the
    // size is set even when null is returned.
    request.print(counted, "", pugi::format_raw);
    size = counted.Size;
    if (size > kMaxKeptRequestSize)
        return nullptr;
    auto kept = std::make_shared<pugi::xml_document>();
    kept->append_copy(request);
    return kept;
}

void TBooksIterators::Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining) {
    rs.SetAttribute("iteratorRemainingCount", std::to_string(remaining));
    rs.SetAttribute("iteratorID", id);
}

std::map<std::string, TBooksIterators::TKept>::iterator TBooksIterators::Find(const std::string& owner,
                                                                              const std::string& id) {
    // The caller holds mutex_, and must keep holding it while it uses the iterator returned.
    const auto it = kept_.find(id);
    return it != kept_.end() && it->second.Owner == owner ? it : kept_.end();
}

std::map<std::string, TBooksIterators::TKept>::const_iterator TBooksIterators::Find(const std::string& owner,
                                                                                    const std::string& id) const {
    const auto it = kept_.find(id);
    return it != kept_.end() && it->second.Owner == owner ? it : kept_.end();
}

void TBooksIterators::Forget(std::map<std::string, TKept>::iterator it) {
    // The map entry goes last, because the byte count and the id are both read through the
    // iterator that erase invalidates.
    keptBytes_ -= it->second.Bytes;
    order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
    kept_.erase(it);
}

std::string TBooksIterators::OldestOf(const std::string& owner, const std::string& besides) const {
    // New ids are pushed at the back, so the first match is the oldest. Each id in order_ must
    // also be in kept_, or at() throws.
    for (const std::string& id : order_)
        if (id != besides && kept_.at(id).Owner == owner)
            return id;
    return {};
}

void TBooksIterators::Start(const std::string& owner, TRequest request, std::size_t requestSize,
                            std::vector<std::int64_t> keys, TBooksResponse& rs) {
    const std::string id = NewIteratorId();
    // An answer with no rows left still carries an id and a count of 0, but nothing is kept under
    // that id.
    Mark(rs, id, keys.size());
    if (keys.empty())
        return;
    TKept kept{owner, std::move(request), std::move(keys), 0, 0};
    kept.Bytes = KeptBytes(requestSize, kept.Keys.size());
    std::lock_guard lock(mutex_);
    kept_.emplace(id, std::move(kept));
    order_.push_back(id);
    keptBytes_ += kept_.at(id).Bytes;
    // The owner's own bounds take only the owner's iterators.
    for (;;) {
        // Counted afresh after each removal: a ninth iterator makes the count 9, the oldest of the
        // other eight goes, and the next round ends at 8. The new iterator is spared even if it
        // alone passes the byte bound, since OldestOf then returns nothing.
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (const auto& [keptId, other] : kept_)
            if (other.Owner == owner) {
                ++count;
                bytes += other.Bytes;
            }
        if (count <= kMaxIteratorsPerOwner && bytes <= kMaxKeptBytesPerOwner)
            break;
        const std::string oldest = OldestOf(owner, id);
        if (oldest.empty())
            break;
        Forget(kept_.find(oldest));
    }
    // The bounds of all: the owner's oldest first, so one owner's starts end
    // no one else's iterators while it keeps others.
    while (order_.size() > 1 && (order_.size() > kMaxIterators || keptBytes_ > kMaxKeptBytes)) {
        // The new id stands at the back and the queue holds more than one, so front() is never the
        // iterator just started.
        const std::string oldest = OldestOf(owner, id);
        Forget(kept_.find(oldest.empty() ? order_.front() : oldest));
    }
}

std::optional<TBooksIterators::TPage> TBooksIterators::Peek(const std::string& owner, const std::string& id,
                                                            std::size_t page) const {
    std::lock_guard lock(mutex_);
    const auto it = Find(owner, id);
    if (it == kept_.end())
        return std::nullopt;
    const TKept& kept = it->second;
    // Taking the smaller of the page and what is left keeps the end within Keys: with 10 keys,
    // Next at 8 and a page of 5, the end is 10 and nothing remains.
    const std::size_t end = kept.Next + std::min(page, kept.Keys.size() - kept.Next);
    // The page shares ownership of the request and copies its keys, so it stays usable after the
    // lock is released, even if the iterator is forgotten meanwhile.
    return TPage{kept.Request,
                 {kept.Keys.begin() + static_cast<std::ptrdiff_t>(kept.Next),
                  kept.Keys.begin() + static_cast<std::ptrdiff_t>(end)},
                 kept.Next,
                 kept.Keys.size() - end};
}

void TBooksIterators::Advance(const std::string& owner, const std::string& id, const TPage& page, TBooksResponse& rs) {
    // Stands when the iterator is gone or has moved on, so two answers of the same page report the
    // same count.
    std::size_t remaining = page.Remaining;
    {
        std::lock_guard lock(mutex_);
        const auto it = Find(owner, id);
        // Another Continue of the same page moved it on already.
        if (it != kept_.end() && it->second.Next == page.From) {
            TKept& kept = it->second;
            // For a first page of 5 out of 12 keys, Next becomes 5 and 7 remain.
            kept.Next = page.From + page.Keys.size();
            remaining = kept.Keys.size() - kept.Next;
            if (remaining == 0)
                Forget(it);
        }
    }
    Mark(rs, id, remaining);
}

bool TBooksIterators::Stop(const std::string& owner, const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto it = Find(owner, id);
    if (it == kept_.end())
        return false;
    Forget(it);
    return true;
}

} // namespace torvane::books
