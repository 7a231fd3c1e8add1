#pragma once
// The checks a feature adds to those the application data module runs after
// the main window's first activation (TPostStartRound::Run): each runs once,
// in Order after the module's own, and a check that raises ends the round
// as the module's own checks do. Contributing a name again replaces it.
#include <functional>
#include <string>
#include <vector>

namespace torvane {

struct TPostStartCheck {
    std::string Name{};
    int Order = 0;
    std::function<void()> Run{};
};

void ContributePostStartCheck(TPostStartCheck check);
// Sorted by Order, ties in contribution order.
std::vector<TPostStartCheck> ContributedPostStartChecks();

} // namespace torvane
