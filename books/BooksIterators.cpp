#include "books/BooksIterators.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane::books {

void TBooksIterators::Mark(TBooksResponse& rs, const std::string& id, std::size_t remaining) {
    rs.SetAttribute("iteratorRemainingCount", std::to_string(remaining));
    rs.SetAttribute("iteratorID", id);
}

void TBooksIterators::Start(TBooksResponse& rs, std::size_t page) {
    std::vector<std::string> taken = rs.TakeResultsAfter(page);
    std::deque<std::string> rest(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    std::lock_guard lock(mutex_);
    const auto n = static_cast<unsigned long long>(++made_);
    const std::string id = Format("{%08llX-B00C-4000-8000-%012llX}", n, n);
    Mark(rs, id, rest.size());
    if (rest.empty())
        return;
    kept_[id] = std::move(rest);
    order_.push_back(id);
    while (order_.size() > kMaxIterators) {
        kept_.erase(order_.front());
        order_.pop_front();
    }
}

bool TBooksIterators::Continue(const std::string& id, TBooksResponse& rs, std::size_t page) {
    std::deque<std::string> next;
    std::size_t remaining = 0;
    {
        std::lock_guard lock(mutex_);
        const auto it = kept_.find(id);
        if (it == kept_.end())
            return false;
        std::deque<std::string>& rest = it->second;
        while (!rest.empty() && next.size() < page) {
            next.push_back(std::move(rest.front()));
            rest.pop_front();
        }
        remaining = rest.size();
        if (rest.empty()) {
            kept_.erase(it);
            order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
        }
    }
    for (const std::string& text : next)
        rs.AppendResult(text);
    Mark(rs, id, remaining);
    return true;
}

void TBooksIterators::Stop(const std::string& id) {
    std::lock_guard lock(mutex_);
    kept_.erase(id);
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

} // namespace torvane::books
