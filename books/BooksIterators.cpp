#include "books/BooksIterators.h"

#include <botan/hex.h>
#include <botan/system_rng.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace torvane::books {

namespace {

// "{8-4-4-4-12}" hex digits of 128 random bits: no id tells another apart.
std::string NewIteratorId() {
    const std::string hex = Botan::hex_encode(Botan::system_rng().random_vec(16));
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20) + "}";
}

} // namespace

void TBooksIterators::Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining) {
    rs.SetAttribute("iteratorRemainingCount", std::to_string(remaining));
    rs.SetAttribute("iteratorID", id);
}

std::map<std::string, TBooksIterators::TKept>::iterator TBooksIterators::Find(const std::string& owner,
                                                                              const std::string& id) {
    const auto it = kept_.find(id);
    return it != kept_.end() && it->second.Owner == owner ? it : kept_.end();
}

void TBooksIterators::Forget(std::map<std::string, TKept>::iterator it) {
    keptBytes_ -= it->second.Bytes;
    order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
    kept_.erase(it);
}

std::size_t TBooksIterators::Start(const std::string& owner, TBooksResponse& rs, std::size_t page) {
    std::vector<std::string> taken = rs.TakeResultsAfter(page);
    TKept kept{owner, {}, 0};
    for (std::string& text : taken) {
        kept.Bytes += text.size();
        kept.Results.push_back(std::move(text));
    }
    taken = {};
    const std::string id = NewIteratorId();
    Mark(rs, id, kept.Results.size());
    if (kept.Results.empty())
        return 0;
    const std::size_t bytes = kept.Bytes;
    std::lock_guard lock(mutex_);
    keptBytes_ += bytes;
    kept_.emplace(id, std::move(kept));
    order_.push_back(id);
    while (order_.size() > 1 && (order_.size() > kMaxIterators || keptBytes_ > kMaxKeptBytes))
        Forget(kept_.find(order_.front()));
    return bytes;
}

bool TBooksIterators::Continue(const std::string& owner, const std::string& id, TBooksResponse& rs, std::size_t page) {
    std::deque<std::string> next;
    std::size_t remaining = 0;
    {
        std::lock_guard lock(mutex_);
        const auto it = Find(owner, id);
        if (it == kept_.end())
            return false;
        TKept& kept = it->second;
        while (!kept.Results.empty() && next.size() < page) {
            kept.Bytes -= kept.Results.front().size();
            keptBytes_ -= kept.Results.front().size();
            next.push_back(std::move(kept.Results.front()));
            kept.Results.pop_front();
        }
        remaining = kept.Results.size();
        if (kept.Results.empty())
            Forget(it);
    }
    for (const std::string& text : next)
        rs.AppendResult(text);
    Mark(rs, id, remaining);
    return true;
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
