#include "books/BooksIterators.h"

#include <botan/hex.h>
#include <botan/system_rng.h>

#include <algorithm>

namespace torvane::books {

namespace {

// "{8-4-4-4-12}" hex digits of 128 random bits: no id tells another apart.
std::string NewIteratorId() {
    const std::string hex = Botan::hex_encode(Botan::system_rng().random_vec(16));
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20) + "}";
}

} // namespace

std::size_t TBooksIterators::KeptBytes(const std::string& request, std::size_t keys) {
    return request.size() + keys * sizeof(std::int64_t);
}

void TBooksIterators::Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining) {
    rs.SetAttribute("iteratorRemainingCount", std::to_string(remaining));
    rs.SetAttribute("iteratorID", id);
}

std::map<std::string, TBooksIterators::TKept>::iterator TBooksIterators::Find(const std::string& owner,
                                                                              const std::string& id) {
    const auto it = kept_.find(id);
    return it != kept_.end() && it->second.Owner == owner ? it : kept_.end();
}

std::map<std::string, TBooksIterators::TKept>::const_iterator TBooksIterators::Find(const std::string& owner,
                                                                                    const std::string& id) const {
    const auto it = kept_.find(id);
    return it != kept_.end() && it->second.Owner == owner ? it : kept_.end();
}

void TBooksIterators::Forget(std::map<std::string, TKept>::iterator it) {
    keptBytes_ -= it->second.Bytes;
    order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
    kept_.erase(it);
}

void TBooksIterators::Start(const std::string& owner, std::string request, std::vector<std::int64_t> keys,
                            TBooksResponse& rs) {
    const std::string id = NewIteratorId();
    Mark(rs, id, keys.size());
    if (keys.empty())
        return;
    TKept kept{owner, std::move(request), std::move(keys), 0, 0};
    kept.Bytes = KeptBytes(kept.Request, kept.Keys.size());
    std::lock_guard lock(mutex_);
    keptBytes_ += kept.Bytes;
    kept_.emplace(id, std::move(kept));
    order_.push_back(id);
    while (order_.size() > 1 && (order_.size() > kMaxIterators || keptBytes_ > kMaxKeptBytes))
        Forget(kept_.find(order_.front()));
}

std::optional<TBooksIterators::TPage> TBooksIterators::Peek(const std::string& owner, const std::string& id,
                                                            std::size_t page) const {
    std::lock_guard lock(mutex_);
    const auto it = Find(owner, id);
    if (it == kept_.end())
        return std::nullopt;
    const TKept& kept = it->second;
    const std::size_t end = kept.Next + std::min(page, kept.Keys.size() - kept.Next);
    return TPage{kept.Request,
                 {kept.Keys.begin() + static_cast<std::ptrdiff_t>(kept.Next),
                  kept.Keys.begin() + static_cast<std::ptrdiff_t>(end)},
                 kept.Next,
                 kept.Keys.size() - end};
}

void TBooksIterators::Advance(const std::string& owner, const std::string& id, const TPage& page, TBooksResponse& rs) {
    std::size_t remaining = page.Remaining;
    {
        std::lock_guard lock(mutex_);
        const auto it = Find(owner, id);
        // Another Continue of the same page moved it on already.
        if (it != kept_.end() && it->second.Next == page.From) {
            TKept& kept = it->second;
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
