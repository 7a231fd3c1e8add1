#include "DesktopAlertItems.h"

#include <algorithm>

namespace torvane {

namespace {

std::vector<TDesktopAlertItemContribution>& Items() {
    static std::vector<TDesktopAlertItemContribution> items;
    return items;
}

} // namespace

void ContributeDesktopAlertItem(TDesktopAlertItemContribution item) {
    auto& items = Items();
    const auto same = std::find_if(items.begin(), items.end(), [&item](const TDesktopAlertItemContribution& known) {
        return known.Index == item.Index;
    });
    if (same != items.end())
        *same = std::move(item);
    else
        items.push_back(std::move(item));
}

std::vector<TDesktopAlertItemContribution> ContributedDesktopAlertItems() {
    std::vector<TDesktopAlertItemContribution> sorted = Items();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TDesktopAlertItemContribution& a, const TDesktopAlertItemContribution& b) {
                         return a.Index < b.Index;
                     });
    return sorted;
}

} // namespace torvane
