// How the vehicle guide's views follow the vehicle selection: the Vehicles
// navigator refills for another vehicle and comes to the front after each
// selection, the favourites navigator shows a new favourite, the vehicle
// bar's make list fills after a new connection.
#include "GuideViews.h"

#include <QComboBox>

#include "app/core/VehicleSelectionListeners.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/fMain.h"
#include "guide/fVehicleCategories.h"

namespace torvane {

namespace {

QWidget* GuideGroupFrame(const char* group) { return MainForm ? MainForm->GroupFrame(group) : nullptr; }

void RebuildGroupTree(const char* group) {
    if (auto* frame = dynamic_cast<ICategoriesFrame*>(GuideGroupFrame(group)))
        frame->RebuildTree();
}

void RebuildVehicleBranches() {
    if (auto* frame = dynamic_cast<TVehicleCategoriesFrame*>(GuideGroupFrame("VehiclesGroup")))
        frame->RebuildVehicleBranches();
}

} // namespace

void ContributeGuideSelectionListener() {
    TVehicleSelectionListener listener;
    listener.Name = "VehicleGuide";
    listener.VehicleChanging = [] { RebuildGroupTree("VehiclesGroup"); };
    listener.VehicleSelected = [] {
        if (MainForm)
            MainForm->SetActiveNavigationGroup("VehiclesGroup");
        RebuildVehicleBranches();
    };
    listener.BranchesChanged = [] { RebuildVehicleBranches(); };
    listener.FavoriteAdded = [](ThvVehicleFavorite&) { RebuildGroupTree("FavoritesGroup"); };
    listener.Reconnected = [] {
        if (!MainForm)
            return;
        if (QComboBox* makes = MainForm->VehicleBarList(TVehicleBarList::Make); makes && makes->count() == 0)
            MainForm->FillMakeCombo();
    };
    ContributeVehicleSelectionListener(std::move(listener));
}

} // namespace torvane
