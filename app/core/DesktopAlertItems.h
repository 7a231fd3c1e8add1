#pragma once
// The desktop alert's items a feature adds to the application data module's
// own (3 updates, 5 large fonts, 6 outdated system, 9 structure cache): each
// keyed by its alert number, with its entry and the action of a click on it.
// The module sets the items up when it is created, so features contribute
// theirs before (from their Register... function). Contributing a number
// again replaces it.
#include <functional>
#include <vector>

#include "app/core/ApplicationUi.h"

namespace torvane {

struct TDesktopAlertItemContribution {
    int Index = 0;
    // The entry, asked when the module sets the alert up (texts may name the
    // product's title).
    std::function<TDesktopAlertEntry()> Entry{};
    // The click on the shown item; none: the click does nothing.
    std::function<void()> Click{};
};

void ContributeDesktopAlertItem(TDesktopAlertItemContribution item);
// Sorted by alert number.
std::vector<TDesktopAlertItemContribution> ContributedDesktopAlertItems();

} // namespace torvane
