// How the vehicle guide's views follow the vehicle selection: the Vehicles
// navigator refills for another vehicle and comes to the front after each
// selection, the favourites navigator shows a new favourite.
#include "GuideViews.h"

#include "app/core/VehicleSelectionListeners.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "guide/fVehicleCategories.h"

namespace torvane {

namespace {

void RebuildGroupTree(const char* group) {
    if (auto* frame = dynamic_cast<ICategoriesFrame*>(ShellGroupFrame(group)))
        frame->RebuildTree();
}

void RebuildVehicleBranches() {
    if (auto* frame = dynamic_cast<TVehicleCategoriesFrame*>(ShellGroupFrame("VehiclesGroup")))
        frame->RebuildVehicleBranches();
}

} // namespace

void ContributeGuideSelectionListener() {
    TVehicleSelectionListener listener;
    listener.Name = "VehicleGuide";
    listener.VehicleChanging = [] { RebuildGroupTree("VehiclesGroup"); };
    listener.VehicleSelected = [] {
        SetActiveShellGroup("VehiclesGroup");
        RebuildVehicleBranches();
    };
    listener.BranchesChanged = [] { RebuildVehicleBranches(); };
    listener.FavoriteAdded = [](ThvVehicleFavorite&) { RebuildGroupTree("FavoritesGroup"); };
    ContributeVehicleSelectionListener(std::move(listener));
}

} // namespace torvane
