#pragma once
// IInstallCategories: a navigator that lists custom-install project folders.
// The project views look a folder up in GetProjectFolderNodes (paths end in
// "/", compared without case) and select its node; the installs page does
// the same with a vehicle folder in GetVehicleFolderNodes. The lists stay
// the navigator's.
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace torvane {

struct TProjectFolderNode {
    std::string Path;
    QTreeWidgetItem* Node = nullptr;
};
using TProjectFolderNodes = std::vector<TProjectFolderNode>;

class IInstallCategories {
public:
    virtual ~IInstallCategories() = default;
    virtual TProjectFolderNodes& GetProjectFolderNodes() = 0;
    // The vehicle folders the navigator shows with their nodes; null when it
    // keeps no such list.
    virtual TProjectFolderNodes* GetVehicleFolderNodes() { return nullptr; }
};

// Selects the node listed for Folder (compared without case) in its tree;
// false when the list holds no such folder or its node is in no tree.
bool SelectFolderNode(const TProjectFolderNodes& nodes, const std::string& folder);

} // namespace torvane
