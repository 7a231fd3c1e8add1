#pragma once
// The features that keep part of the loaded content (the forum's topic list,
// the catalogue's manufacturer maps): loading a vehicle hands each one the
// vehicle service's answer while it is merged, in the same call that fills
// the core's own structures, and loading the structures (once per run) hands
// each one the structure answer. A listener that raises fails the load as
// the core's own merge does.
// Contributing a name again replaces it.
#include <functional>
#include <string>
#include <vector>

namespace torvane {

class hvVehicle2;
class hvVehicleResult12;
class hvStructureResult4;

struct TVehicleContentListener {
    std::string Name{};
    // The current vehicle (already assigned from the answer) and the answer.
    std::function<void(hvVehicle2& vehicle, hvVehicleResult12& values)> ContentReceived{};
    // The answer of the structure load.
    std::function<void(hvStructureResult4& structures)> StructuresReceived{};
};

void ContributeVehicleContentListener(TVehicleContentListener listener);
// In contribution order.
std::vector<TVehicleContentListener> ContributedVehicleContentListeners();

} // namespace torvane
