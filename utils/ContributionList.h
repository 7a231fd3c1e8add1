#pragma once
// The list behind each kind of contribution a feature makes at start: in
// contribution order, where a contribution with a known key replaces the
// earlier one in place (a feature registered twice, or a test replacing a
// real contribution, never doubles an entry).
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace torvane {

template <class T> class TContributionList {
public:
    // `key` maps an entry to what identifies it (a name, an index).
    template <class TKey> void Put(T item, TKey key) {
        const auto same =
            std::find_if(items_.begin(), items_.end(), [&](const T& known) { return key(known) == key(item); });
        if (same != items_.end())
            *same = std::move(item);
        else
            items_.push_back(std::move(item));
    }

    const std::vector<T>& Items() const { return items_; }

    // The entries `pass` accepts, stably sorted by `before` (ties keep
    // contribution order).
    template <class TBefore, class TPass> std::vector<T> Sorted(TBefore before, TPass pass) const {
        std::vector<T> sorted;
        std::copy_if(items_.begin(), items_.end(), std::back_inserter(sorted), pass);
        std::stable_sort(sorted.begin(), sorted.end(), before);
        return sorted;
    }
    template <class TBefore> std::vector<T> Sorted(TBefore before) const {
        return Sorted(before, [](const T&) { return true; });
    }

private:
    std::vector<T> items_;
};

// Orders contributions by their `Order` field.
struct TByOrder {
    template <class T> bool operator()(const T& a, const T& b) const { return a.Order < b.Order; }
};

} // namespace torvane
