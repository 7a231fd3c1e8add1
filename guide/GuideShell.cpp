// What the vehicle guide adds to the shell: its pages, navigation groups,
// commands and their places.
#include "GuideViews.h"

#include <QAction>
#include <QMenu>

#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "guide/ExternalSelect.h"
#include "guide/core/hvVehicleFavorites.h"
#include "guide/fAddFavorite.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Shared update step for commands that depend on no state: it turns the action on each time it
// runs.
void AlwaysEnabled(TMainForm&, QAction& action) { action.setEnabled(true); }

// The drop-down of the Favorites ribbon button, built each time it drops
// down: the Favorites menu's commands and an entry per favourite vehicle,
// which the Favorites menu then lists too.
void FillFavoritesPopup(TMainForm& form, QMenu& popup) {
    // The entries belong to the Favorites menu and the popup borrows them. The FavoriteEntry
    // property marks what an earlier fill added, so a refill takes out those entries and leaves
    // the contributed commands where they are.
    QMenu* favorites = form.FavoritesMenu();
    // QMenu::clear deletes only actions the menu itself owns. Those shown here have the Favorites
    // menu as their parent, so they outlive the clearing.
    popup.clear();
    // actions() answers a list of its own, so taking entries out of the menu and deleting them
    // does not upset the loop.
    for (QAction* action : favorites->actions())
        if (action->property("FavoriteEntry").toBool()) {
            favorites->removeAction(action);
            delete action;
        }
    // Without ApplicationData, or with a null or empty list, the popup ends up with the Favorites
    // menu's commands alone.
    if (ApplicationData) {
        ThvVehicleFavoriteList* list = ApplicationData->VehicleHistory().GetFavorites();
        for (std::int32_t i = 0; list && i < list->Count(); ++i) {
            // The separator comes with the first favourite, so an empty list leaves none dangling.
            // It carries the mark as well, or each refill would leave one more behind.
            if (i == 0)
                favorites->addSeparator()->setProperty("FavoriteEntry", true);
            ThvVehicleFavorite* favorite = list->GetItem(i);
            // Qt takes a single ampersand in an action's text as the mark of a shortcut letter, so
            // the name goes through DoubleAmpersands first.
            auto* action = new QAction(Q(DoubleAmpersands(favorite->Name())), favorites);
            action->setIcon(form.ImageIcon(kHistoryImage));
            action->setData(favorite->VehicleId());
            action->setProperty("FavoriteEntry", true);
            // The handler captures the id by value: it runs long after this loop, when the
            // favourite behind the pointer may be gone.
            const std::int32_t id = favorite->VehicleId();
            QObject::connect(action, &QAction::triggered, favorites, Guarded([id] { SelectVehicleFromCommand(id); }));
            favorites->addAction(action);
        }
    }
    // The popup shows the very same QAction objects as the Favorites menu, so their state and
    // handlers need no second copy.
    popup.addActions(favorites->actions());
}

// The favourites: the Favorites menu and the Favorites ribbon group of the
// Installation tab.
void ContributeFavoriteCommands() {
    // The name is asked for through a callback that AddFavorite receives, with the main window
    // handed to the dialog. The handler uses ApplicationData and the current vehicle unchecked and
    // relies on the update step below, which keeps the command off without ApplicationData or with
    // a negative vehicle id.
    ContributeCommand({"AddFavoriteAction", "&Add to Favorites...", "", 15, "Favorites", false, false, 120, "",
                       [](TMainForm& form) {
                           ApplicationData->VehicleHistory().AddFavorite(
                               ApplicationData->GetCurrentVehicle()->VehicleID, LoadedVehicleDescription(),
                               [&form](std::string& name) { return AskFavoriteNameInDialog(name, &form); });
                       },
                       [](TMainForm&, QAction& action) {
                           action.setEnabled(ApplicationData && ApplicationData->GetCurrentVehicle()->VehicleID >= 0);
                       }});
    // This command opens no page: it brings the FavoritesGroup navigation group to the front, so
    // the string must match the group's name in ContributeGuideToShell.
    ContributeCommand(
        WebPageCommand({"OrganizeFavoritesAction", "&Organize Favorites...", "", 16, "Favorites", false, false, 130, "",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("FavoritesGroup"); }, AlwaysEnabled}));
    ContributeMenuItem({"Favorites", "AddFavoriteAction", 10});
    ContributeMenuItem({"Favorites", "OrganizeFavoritesAction", 20});
    ContributeRibbonGroup({"InstallationTab", "Favorites", 30, {}});
    ContributeRibbonItem({"Favorites", {"AddFavoriteAction"}, TRibbonButtonSize::Small, 10});
    // The last field names the drop-down menu. The hook below finds the menu by that same object
    // name, so the two strings change together.
    ContributeRibbonItem(
        {"Favorites", {"OrganizeFavoritesAction"}, TRibbonButtonSize::Small, 20, false, "FavoritesPopup"});
    ContributeShellHook({"FavoritesPopup", TShellStep::WindowBuilt, 0, [](TMainForm& form) {
                             // Only direct children of the main window are searched. Without such
                             // a menu the hook does nothing and the button's drop-down is not
                             // filled here.
                             auto* popup = form.findChild<QMenu*>("FavoritesPopup", Qt::FindDirectChildrenOnly);
                             if (!popup)
                                 return;
                             TMainForm* window = &form;
                             // The popup is the connection's context, so the connection ends with
                             // it. Filling at aboutToShow means the entries reflect the favourites
                             // at the moment of opening.
                             QObject::connect(popup, &QMenu::aboutToShow, popup,
                                              Guarded([window, popup] { FillFavoritesPopup(*window, *popup); }));
                         }});
    // The favourite vehicles navigator shows the stored favourites.
    ContributeShellHook({"FavoritesTree", TShellStep::BeforeHomePage, 0, [](TMainForm& form) {
                             // The cast gives null when the group has no frame or one of another
                             // kind, and the rebuild is then skipped.
                             if (auto* favorites = dynamic_cast<ICategoriesFrame*>(form.GroupFrame("FavoritesGroup")))
                                 favorites->RebuildTree();
                         }});
}

} // namespace

// Pages are looked up by class name here, so RegisterGuideViews registers the page classes before
// it makes this call.
void ContributeGuideToShell() {
    ContributePage({FindPageClass("TSelectPage"), "Vehicle Selection", 21, 20});
    ContributePage({FindPageClass("TBrowsePage"), "Vehicle Browse", 22, 30});
    ContributePage({FindPageClass("TInfoPage"), "Vehicle Information", 34, 40});
    ContributePage({FindPageClass("TPreviewPage"), "Document Preview", 47, 70});
    ContributePage({FindPageClass("TInstallsPage"), "Custom Installs", 47, 80});
    // Roles let a page be reached by its purpose; TInfoPage fills two of the three.
    ContributePageRole(kPreviewPageRole, "TPreviewPage");
    ContributePageRole(kPendingEditsPageRole, "TInfoPage");
    ContributePageRole(kProductListingPageRole, "TInfoPage");

    // The first string of a group is its key: SetActiveNavigationGroup and GroupFrame are called
    // with InstallsGroup and FavoritesGroup, so renaming one here means changing those calls too.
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
                                          // With the ribbon visible the command reads "Browse
                                          // Vehicles" in place of the menu's "&Vehicles". The
                                          // comparison avoids setting the same text again at later
                                          // updates.
                                          if (form.RibbonVisible() && action.text() != "Browse Vehicles")
                                              action.setText("Browse Vehicles");
                                      }}));
    ContributeCommand(
        WebPageCommand({"InstallsAction", "Custom &Installs", "", 40, "View", false, false, 260, "Custom Installs",
                        [](TMainForm& form) { form.SetActiveNavigationGroup("InstallsGroup"); }, AlwaysEnabled}));

    ContributeRibbonItem({"Areas", {"SelectVehicleAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Areas", {"BrowseVehiclesAction"}, TRibbonButtonSize::Small, 20});
    ContributeRibbonItem({"Areas", {"InstallsAction"}, TRibbonButtonSize::Small, 50});
    // This second group repeats two of the three commands placed in Areas; InstallsAction is left
    // out of it.
    ContributeRibbonItem({"Installation Areas", {"SelectVehicleAction"}, TRibbonButtonSize::Small, 10});
    ContributeRibbonItem({"Installation Areas", {"BrowseVehiclesAction"}, TRibbonButtonSize::Small, 20});
    ContributeTaskLink({"SelectVehicleAction", "Select a Vehicle", 20});
    ContributeTaskLink({"BrowseVehiclesAction", "Browse Vehicles", 30});
    ContributeTaskLink({"InstallsAction", "Custom Installs", 70});
    // Runs at the step where rights are applied and makes InstallsAction visible whatever its
    // state was. The result of FindAction is used unchecked, so the command must stay contributed
    // under this name.
    ContributeShellHook({"NavigationRights", TShellStep::RightsApplied, 0,
                         [](TMainForm& form) { form.FindAction("InstallsAction")->setVisible(true); }});
    ContributeFavoriteCommands();
    // Requests of other programs to select a vehicle, served once the
    // command line's vehicles were shown.
    ContributeShellHook(
        {"ExternalSelect", TShellStep::StartedUp, 10, [](TMainForm& form) { StartExternalSelect(form); }});
}

} // namespace torvane
