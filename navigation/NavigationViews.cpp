/*
 * Registers five page classes and three navigator frame classes with the shell, then the document
 * paths window host, and last contributes the navigation to the shell.
 */
#include "NavigationViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "navigation/DownloadDialog.h"
#include "navigation/fBrowse.h"
#include "navigation/fInfo.h"
#include "navigation/fInstallCategories.h"
#include "navigation/fInstalls.h"
#include "navigation/fPreview.h"
#include "navigation/fSelect.h"
#include "navigation/fVehicleCategories.h"
#include "navigation/fVehicleFavorites.h"

namespace torvane {

void RegisterNavigationViews() {
    RegisterPageClass(PageClassOf<TSelectPage>());
    RegisterPageClass(PageClassOf<TBrowsePage>());
    RegisterPageClass(PageClassOf<TInfoPage>());
    RegisterPageClass(PageClassOf<TPreviewPage>());
    RegisterPageClass(PageClassOf<TInstallsPage>());
    // Frames are registered by their meta objects; Qt can construct an object from a meta object
    // only through a Q_INVOKABLE constructor.
    RegisterNavigatorFrameClass(&TVehicleCategoriesFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TInstallCategoriesFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TVehicleFavoritesFrame::staticMetaObject);
    RegisterDocumentPathsWindowHost();
    ContributeNavigationToShell();
}

} // namespace torvane
