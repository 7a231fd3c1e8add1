#include "PostStartChecks.h"

#include <algorithm>

namespace torvane {

namespace {

std::vector<TPostStartCheck>& Checks() {
    static std::vector<TPostStartCheck> checks;
    return checks;
}

} // namespace

void ContributePostStartCheck(TPostStartCheck check) {
    auto& checks = Checks();
    const auto same = std::find_if(checks.begin(), checks.end(),
                                   [&check](const TPostStartCheck& known) { return known.Name == check.Name; });
    if (same != checks.end())
        *same = std::move(check);
    else
        checks.push_back(std::move(check));
}

std::vector<TPostStartCheck> ContributedPostStartChecks() {
    std::vector<TPostStartCheck> sorted = Checks();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TPostStartCheck& a, const TPostStartCheck& b) { return a.Order < b.Order; });
    return sorted;
}

} // namespace torvane
