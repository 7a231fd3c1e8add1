#pragma once
// The feature states the application data module makes while it is created
// (before the Internet check) rather than on first use, for a feature whose
// module lives for the whole run: the scheduling desk's. They are freed right
// after the log-off, before the other feature states (the desk's module goes
// before the accounting session it uses). A feature contributes one from its
// registration; contributing a name again replaces it, and an entry without
// a factory makes nothing (a test's way to withdraw one).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class TApplicationData;
class TFeatureState;

struct TStartFeatureState {
    std::string Name{};
    // Receives the module being created; a null answer makes nothing.
    std::function<std::unique_ptr<TFeatureState>(TApplicationData& owner)> Make{};
};

void ContributeStartFeatureState(TStartFeatureState state);
// In contribution order, which is the order they are made in.
std::vector<TStartFeatureState> ContributedStartFeatureStates();

} // namespace torvane
