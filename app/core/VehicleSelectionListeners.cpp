/*
 * Keeps the selection listeners in one list, made on first use, and lets a caller announce an
 * event by naming the member to run.
 */
#include "VehicleSelectionListeners.h"

#include "utils/ContributionList.h"

namespace torvane {

namespace {

TContributionList<TVehicleSelectionListener>& SelectionListeners() {
    static TContributionList<TVehicleSelectionListener> listeners;
    return listeners;
}

} // namespace

void ContributeVehicleSelectionListener(TVehicleSelectionListener listener) {
    SelectionListeners().Put(std::move(listener), [](const TVehicleSelectionListener& l) { return l.Name; });
}

std::vector<TVehicleSelectionListener> ContributedVehicleSelectionListeners() { return SelectionListeners().Items(); }

void TellVehicleSelectionListeners(std::function<void()> TVehicleSelectionListener::*event) {
    // The loop runs over a copy, so a listener contributed during a call is first told at the next
    // event.
    for (const TVehicleSelectionListener& listener : ContributedVehicleSelectionListeners())
        if (listener.*event)
            (listener.*event)();
}

} // namespace torvane
