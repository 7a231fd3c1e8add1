#pragma once
// The views that follow the vehicle selection (the vehicle guide's
// navigators and its vehicle bar): the module tells each contributed
// listener, in contribution order, what changed about the selected vehicle
// and the favourites. Every member may be left empty. Contributing a name
// again replaces it.
#include <functional>
#include <string>
#include <vector>

namespace torvane {

class ThvVehicleFavorite;

struct TVehicleSelectionListener {
    std::string Name{};
    // Another vehicle is about to load, before its structures are loaded.
    std::function<void()> VehicleChanging{};
    // A selection ended, also one of the vehicle already loaded.
    std::function<void()> VehicleSelected{};
    // What the loaded vehicle's branches show changed (blank values shown
    // or left out).
    std::function<void()> BranchesChanged{};
    // A vehicle was added to the favourites.
    std::function<void(ThvVehicleFavorite& favorite)> FavoriteAdded{};
    // The connection was made anew (the vehicle lists may have been empty).
    std::function<void()> Reconnected{};
};

void ContributeVehicleSelectionListener(TVehicleSelectionListener listener);
// In contribution order.
std::vector<TVehicleSelectionListener> ContributedVehicleSelectionListeners();

// Runs that member of every listener that has one, in contribution order.
void TellVehicleSelectionListeners(std::function<void()> TVehicleSelectionListener::*event);

} // namespace torvane
