/*
 * Keeps the contributed listeners in one function-local list, made on first use, so that a
 * contribution made during static initialisation finds it ready; readers get a copy.
 */
#include "VehicleContentListeners.h"

#include "utils/ContributionList.h"

namespace torvane {

namespace {

TContributionList<TVehicleContentListener>& Listeners() {
    static TContributionList<TVehicleContentListener> listeners;
    return listeners;
}

} // namespace

void ContributeVehicleContentListener(TVehicleContentListener listener) {
    Listeners().Put(std::move(listener), [](const TVehicleContentListener& l) { return l.Name; });
}

std::vector<TVehicleContentListener> ContributedVehicleContentListeners() { return Listeners().Items(); }

} // namespace torvane
