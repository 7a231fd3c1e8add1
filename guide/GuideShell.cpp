// What the vehicle guide adds to the shell: its pages, navigation groups,
// commands and their places.
#include "GuideViews.h"

#include <QAction>

#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"

namespace torvane {

void ContributeNavigationToShell() {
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

    const auto always = [](TMainForm&, QAction& action) { action.setEnabled(true); };
    ContributeCommand(
        WebPageCommand({"SelectVehicleAction", "&Select a Vehicle", "Ctrl+S", 21, "View", false, false, 210, "",
                        [](TMainForm& form) { form.ShowPage(std::string("TSelectPage")); }, always},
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
                        [](TMainForm& form) { form.SetActiveNavigationGroup("InstallsGroup"); }, always}));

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
}

} // namespace torvane
