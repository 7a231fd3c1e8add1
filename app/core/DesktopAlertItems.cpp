/*
 * Keeps the contributed alert items in one list for the whole process, keyed by alert number.
 * Readers get a sorted copy, so an item contributed afterwards appears only in the next call's
 * answer.
 */
#include "DesktopAlertItems.h"

#include "utils/ContributionList.h"

namespace torvane {

namespace {

TContributionList<TDesktopAlertItemContribution>& Items() {
    static TContributionList<TDesktopAlertItemContribution> items;
    return items;
}

} // namespace

void ContributeDesktopAlertItem(TDesktopAlertItemContribution item) {
    Items().Put(std::move(item), [](const TDesktopAlertItemContribution& i) { return i.Index; });
}

std::vector<TDesktopAlertItemContribution> ContributedDesktopAlertItems() {
    return Items().Sorted([](const TDesktopAlertItemContribution& a, const TDesktopAlertItemContribution& b) {
        return a.Index < b.Index;
    });
}

} // namespace torvane
