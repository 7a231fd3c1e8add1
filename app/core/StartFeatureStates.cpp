/*
 * Holds the contributed factories by name in one process-wide list. Nothing is made here: callers
 * get a copy of the entries and run the factories themselves.
 */
#include "StartFeatureStates.h"

#include <utility>

#include "utils/ContributionList.h"

namespace torvane {

namespace {

TContributionList<TStartFeatureState>& States() {
    static TContributionList<TStartFeatureState> states;
    return states;
}

} // namespace

void ContributeStartFeatureState(TStartFeatureState state) {
    States().Put(std::move(state), [](const TStartFeatureState& s) { return s.Name; });
}

std::vector<TStartFeatureState> ContributedStartFeatureStates() { return States().Items(); }

} // namespace torvane
