// What the vehicle guide adds to the shell: its pages, navigation groups,
// commands and their places.
#include "GuideViews.h"

#include <QAction>

#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "guide/ExternalSelect.h"
#include "guide/fAddFavorite.h"

namespace torvane {

namespace {

void AlwaysEnabled(TMainForm&, QAction& action) { action.setEnabled(true); }

// The favourites: the Favorites menu and the Favorites ribbon group of the
// Installation tab.
void ContributeFavoriteCommands() {
    ContributeCommand({"AddFavoriteAction", "&Add to Favorites...", "", 15, "Favorites", false, false, 120, "",
                       [](TMainForm& form) {
                           ApplicationData->VehicleHistory().AddFavorite(
                               ApplicationData->GetCurrentVehicle()->VehicleID, LoadedVehicleDescription(),
                               [&form](std::string& name) { return AskFavoriteNameInDialog(name, &form); });
                       },
                       [](TMainForm&, QAction& action) {
                           action.setEnabled(ApplicationData && ApplicationData->GetCurrentVehicle()->VehicleID >= 0);
                       }});
    ContributeCommand(
        WebPageCommand({"OrganizeFavoritesAction", "&Organize Favorites...", "", 16, "Favorites", false, false, 130, "",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("FavoritesGroup"); }, AlwaysEnabled}));
    ContributeMenuItem({"Favorites", "AddFavoriteAction", 10});
    ContributeMenuItem({"Favorites", "OrganizeFavoritesAction", 20});
    ContributeRibbonGroup({"InstallationTab", "Favorites", 30, {}});
    ContributeRibbonItem({"Favorites", {"AddFavoriteAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem(
        {"Favorites", {"OrganizeFavoritesAction"}, TRibbonButtonSize::Small, 20, false, "FavoritesPopup"});
}

// The vehicle bar's commands (Go is attached by the bar) and the Select
// Vehicle ribbon group that holds its lists.
void ContributeVehicleSelectCommands() {
    ContributeCommand(
        WebPageCommand({"QuickSearchAction", "Quick Search", "", -1, "Vehicle Select", false, false, 400, "",
                        [](TMainForm& form) { form.PostMessage(WM_SHOWVEHICLEBAR); }, AlwaysEnabled}));
    ContributeCommand(WebPageCommand({"DisplayInfoAction", "Go", "", 42, "Vehicle Select", false, false, 410}));
    ContributeRibbonGroup({"InstallationTab", "Select Vehicle", 10,
                           [](TMainForm& form, TRibbonGroup& group) { form.BuildVehicleSelectRibbonGroup(group); }});
}

} // namespace

void ContributeGuideToShell() {
    ContributePage({FindPageClass("TSelectPage"), "Vehicle Selection", 21, 20});
    ContributePage({FindPageClass("TBrowsePage"), "Vehicle Browse", 22, 30});
    ContributePage({FindPageClass("TInfoPage"), "Vehicle Information", 34, 40});
    ContributePage({FindPageClass("TPreviewPage"), "Document Preview", 47, 70});
    ContributePage({FindPageClass("TInstallsPage"), "Custom Installs", 47, 80});
    ContributePageRole(kPreviewPageRole, "TPreviewPage");
    ContributePageRole(kPendingEditsPageRole, "TInfoPage");
    ContributePageRole(kProductListingPageRole, "TInfoPage");

    ContributeNavigationGroup(
        {"VehiclesGroup", "Vehicles", 34, "TVehicleCategoriesFrame", "VehicleCategoriesFrame", 40});
    ContributeNavigationGroup(
        {"InstallsGroup", "Custom Installs", 40, "TInstallCategoriesFrame", "InstallCategoriesFrame", 70});
    ContributeNavigationGroup(
        {"FavoritesGroup", "Favorite Vehicles", 17, "TVehicleFavoritesFrame", "VehicleFavoritesFrame", 110});

    ContributeCommand(
        WebPageCommand({"SelectVehicleAction", "&Select a Vehicle", "Ctrl+S", 21, "View", false, false, 210, "",
                        [](TMainForm& form) { form.ShowPage(std::string("TSelectPage")); }, AlwaysEnabled},
                       "VEHICLE_SELECTION.INTERNAL"));
    ContributeCommand(WebPageCommand({"BrowseVehiclesAction", "&Vehicles", "Ctrl+B", 22, "View", false, false, 220, "",
                                      [](TMainForm& form) { form.ShowPage(std::string("TBrowsePage")); },
                                      [](TMainForm& form, QAction& action) {
                                          action.setEnabled(true);
                                          if (form.RibbonVisible() && action.text() != "Browse Vehicles")
                                              action.setText("Browse Vehicles");
                                      }}));
    ContributeCommand(
        WebPageCommand({"InstallsAction", "Custom &Installs", "", 40, "View", false, false, 260, "Custom Installs",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("InstallsGroup"); }, AlwaysEnabled}));

    ContributeRibbonItem({"Areas", {"SelectVehicleAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Areas", {"BrowseVehiclesAction"}, TRibbonButtonSize::Small, 20});
    ContributeRibbonItem({"Areas", {"InstallsAction"}, TRibbonButtonSize::Small, 50});
    ContributeRibbonItem({"Installation Areas", {"SelectVehicleAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Installation Areas", {"BrowseVehiclesAction"}, TRibbonButtonSize::Small, 20});
    ContributeTaskLink({"SelectVehicleAction", "Select a Vehicle", 20});
    ContributeTaskLink({"BrowseVehiclesAction", "Browse Vehicles", 30});
    ContributeTaskLink({"InstallsAction", "Custom Installs", 70});
    ContributeShellHook({"NavigationRights", TShellStep::RightsApplied, 0,
                         [](TMainForm& form) { form.FindAction("InstallsAction")->setVisible(true); }});
    ContributeFavoriteCommands();
    ContributeVehicleSelectCommands();
    // Requests of other programs to select a vehicle.
    ContributeShellHook(
        {"ExternalSelect", TShellStep::StartedUp, 0, [](TMainForm& form) { StartExternalSelect(form); }});
}

} // namespace torvane
