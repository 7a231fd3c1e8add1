/*
 * Turns a navigator node into a folder below the installs folder and hands it to the base class:
 * the root node leads to the vehicle's project list, another node to the one project its text
 * names. A folder that comes out empty or outside the installs folder ends the call before the
 * view changes.
 */
#include "guide/fInstallsInfo.h"

#include <QTreeWidgetItem>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/shell/ShellServices.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fVehicleCategories.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TInstallsInfoFrame::TInstallsInfoFrame(QWidget* owner) : TInstallsBase(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("InstallsInfoFrame");
}

// A node set beforehand wins; otherwise the Vehicles frame is looked up at each call. With null as
// the answer, ShowVehicleInstalls takes its node for a project.
QTreeWidgetItem* TInstallsInfoFrame::InstallsRootNode() const {
    if (FRootNode)
        return FRootNode;
    auto* vehicles = qobject_cast<TVehicleCategoriesFrame*>(ShellGroupFrame("VehiclesGroup"));
    return vehicles ? vehicles->InstallsNode : nullptr;
}

bool TInstallsInfoFrame::ShowVehicleInstalls(QTreeWidgetItem* Node) {
    // No installs without the application data module's settings.
    if (!Node || !AppSettings())
        return false;
    const std::string installs = AppInstallsPath();
    std::string title = AppVehicleTitle();
    const std::string vehicleFolder = VehicleInstallsFolder(installs, title);
    if (vehicleFolder.empty() || !IsPathInsideFolder(vehicleFolder, installs))
        return false;
    if (Node == InstallsRootNode()) {
        ShowProjects(vehicleFolder);
        return true;
    }
    const std::string project = ProjectInstallsFolder(vehicleFolder, S(Node->text(0)));
    if (project.empty() || !IsPathInsideFolder(project, installs))
        return false;
    ShowProject(project);
    return true;
}

} // namespace torvane
