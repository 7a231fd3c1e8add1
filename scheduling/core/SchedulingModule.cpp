/*
 * Wraps the scheduling factory as a start feature state and finds the module made from it through
 * the application data.
 */
#include "SchedulingModule.h"

#include <utility>

#include "app/core/StartFeatureStates.h"

namespace torvane {

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory) {
    TStartFeatureState state{"SchedulingData", {}};
    // With an empty factory Make stays unset, yet the state is still contributed.
    if (factory)
        state.Make = [factory = std::move(factory)](TApplicationData&) -> std::unique_ptr<TFeatureState> {
            return factory();
        };
    ContributeStartFeatureState(std::move(state));
}

ISchedulingModule* SchedulingModule() {
    return ApplicationData ? ApplicationData->FindFeatureState<ISchedulingModule>() : nullptr;
}

} // namespace torvane
