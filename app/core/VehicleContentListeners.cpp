#include "VehicleContentListeners.h"

#include <algorithm>

namespace torvane {

namespace {

std::vector<TVehicleContentListener>& Listeners() {
    static std::vector<TVehicleContentListener> listeners;
    return listeners;
}

} // namespace

void ContributeVehicleContentListener(TVehicleContentListener listener) {
    auto& listeners = Listeners();
    const auto same =
        std::find_if(listeners.begin(), listeners.end(),
                     [&listener](const TVehicleContentListener& known) { return known.Name == listener.Name; });
    if (same != listeners.end())
        *same = std::move(listener);
    else
        listeners.push_back(std::move(listener));
}

std::vector<TVehicleContentListener> ContributedVehicleContentListeners() { return Listeners(); }

} // namespace torvane
