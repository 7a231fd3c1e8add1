/*
 * Keeps the change counter that tells category indexes when to rebuild, and moves a list position
 * from one id to another.
 */
#include "guide/core/hvStructureSupport.h"

#include <atomic>

#include "platform/SysUtils.h"

namespace torvane::structures_detail {

namespace {
// Starts at 1 because a new index holds 0 as its build count, so its first look-up builds it.
std::atomic<std::uint64_t> treeGeneration{1};
}

std::uint64_t TreeGeneration() { return treeGeneration.load(std::memory_order_relaxed); }

void TouchTree() { treeGeneration.fetch_add(1, std::memory_order_relaxed); }

void TIdPositions::Changed(std::int32_t oldId, std::int32_t newId, int position) {
    auto old = positions_.find(oldId);
    if (old != positions_.end()) {
        auto& list = old->second;
        auto it = std::lower_bound(list.begin(), list.end(), position);
        if (it != list.end() && *it == position)
            list.erase(it);
        // First() calls front() on whatever list it finds, so an empty one must go.
        if (list.empty())
            positions_.erase(old);
    }
    auto& list = positions_[newId];
    list.insert(std::lower_bound(list.begin(), list.end(), position), position);
}

} // namespace torvane::structures_detail
