/*
 * Collects checks by name in one process-wide list and hands out a sorted copy, so a caller's loop
 * runs over its own vector.
 */
#include "PostStartChecks.h"

#include "utils/ContributionList.h"

namespace torvane {

namespace {

TContributionList<TPostStartCheck>& Checks() {
    static TContributionList<TPostStartCheck> checks;
    return checks;
}

} // namespace

void ContributePostStartCheck(TPostStartCheck check) {
    Checks().Put(std::move(check), [](const TPostStartCheck& c) { return c.Name; });
}

std::vector<TPostStartCheck> ContributedPostStartChecks() { return Checks().Sorted(TByOrder{}); }

} // namespace torvane
