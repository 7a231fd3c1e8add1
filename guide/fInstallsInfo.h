#pragma once
// TInstallsInfoFrame: the custom-install sheet of the vehicle information
// page, a project view (TInstallsBase) over the current vehicle's folder.
// The Vehicles navigator's "Custom Installs" node manages that folder's
// projects; a node below it shows the project it names.
//
// The folder is built from the vehicle's title and the node's text: each
// becomes one folder name, and a folder that would not lie in the installs
// folder is never shown.
#include <string>

#include "guide/fInstallsBase.h"

class QTreeWidgetItem;

namespace torvane {

class TInstallsInfoFrame : public TInstallsBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24;
    Q_INVOKABLE explicit TInstallsInfoFrame(QWidget* owner = nullptr);

    // Node: the Vehicles navigator's selected node; false when nothing was
    // shown (no vehicle folder, or a node that names no usable project).
    bool ShowVehicleInstalls(QTreeWidgetItem* Node);

    // The "Custom Installs" node compared with (the main window's Vehicles
    // navigator's unless set).
    void SetInstallsRootNode(QTreeWidgetItem* node) { FRootNode = node; }

private:
    QTreeWidgetItem* InstallsRootNode() const;

    QTreeWidgetItem* FRootNode = nullptr;
};

} // namespace torvane
