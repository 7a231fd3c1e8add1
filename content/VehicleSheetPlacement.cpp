#include "VehicleSheetPlacement.h"

#include <QVariant>
#include <QWidget>

#include "app/shell/NavigatorFrames.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fBase.h"

namespace torvane {

bool IsVehicleSheetShown(const QWidget* sheetFrame, int sheetIndex) {
    if (!sheetFrame)
        return false;
    TBasePage* page = ActiveShellPage();
    if (!page || !page->isAncestorOf(sheetFrame))
        return false;
    // The page control may be a tab widget or a stacked widget: both name
    // their shown sheet "currentIndex".
    const QWidget* pageControl = page->findChild<QWidget*>(QStringLiteral("PageControl"));
    return pageControl && pageControl->property("currentIndex").toInt() == sheetIndex;
}

bool OpenInVehicleNavigator(const void* category) { return OpenNavigatorNode("VehiclesGroup", NodeData(category)); }

} // namespace torvane
