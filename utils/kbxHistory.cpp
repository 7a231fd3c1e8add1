#include "kbxHistory.h"

#include "platform/SysUtils.h"
#include "utils/OwnedItems.h"

namespace torvane {

THistoryItem* TkbxHistory::Add() {
    // Entries after the current one are dropped; an index the caller set out
    // of range keeps the list within bounds.
    const std::int32_t keep = itemIndex_ < 0 ? 0 : itemIndex_ + 1;
    if (keep < Count())
        items_.resize(static_cast<size_t>(keep));
    items_.push_back(std::make_unique<THistoryItem>());
    itemIndex_ = Count() - 1;
    return items_.back().get();
}

bool TkbxHistory::CanGoBack() const { return !items_.empty() && itemIndex_ > 0; }

bool TkbxHistory::CanGoForward() const { return !items_.empty() && itemIndex_ < Count() - 1; }

std::int32_t TkbxHistory::GoBack() {
    if (items_.empty())
        itemIndex_ = -1;
    else if (itemIndex_ > 0)
        --itemIndex_;
    return itemIndex_;
}

std::int32_t TkbxHistory::GoForward() {
    if (items_.empty())
        itemIndex_ = -1;
    else if (itemIndex_ < Count() - 1)
        ++itemIndex_;
    return itemIndex_;
}

THistoryItem* TkbxHistory::Items(std::int32_t index) const { return OwnedItemAt(items_, index); }

} // namespace torvane
