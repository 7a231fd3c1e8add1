/*
 * Makes the guide's page and navigator frame classes known to the shell, then contributes the
 * commands, listener and vehicle bar that build on them.
 */
#include "GuideViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "guide/DownloadDialog.h"
#include "guide/fBrowse.h"
#include "guide/fInfo.h"
#include "guide/fInstallCategories.h"
#include "guide/fInstalls.h"
#include "guide/fPreview.h"
#include "guide/fSelect.h"
#include "guide/fVehicleCategories.h"
#include "guide/fVehicleFavorites.h"

namespace torvane {

void RegisterGuideViews() {
    RegisterPageClass(PageClassOf<TSelectPage>());
    RegisterPageClass(PageClassOf<TBrowsePage>());
    RegisterPageClass(PageClassOf<TInfoPage>());
    RegisterPageClass(PageClassOf<TPreviewPage>());
    RegisterPageClass(PageClassOf<TInstallsPage>());
    RegisterNavigatorFrameClass(&TVehicleCategoriesFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TInstallCategoriesFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TVehicleFavoritesFrame::staticMetaObject);
    RegisterDocumentPathsWindowHost();
    // Comes after the page classes are registered, since it asks for them by name through
    // FindPageClass.
    ContributeGuideToShell();
    ContributeGuideSelectionListener();
    ContributeVehicleBar();
}

} // namespace torvane
