#pragma once
// IInstallCategories: a navigator that lists custom-install project folders.
// The project views look a folder up in GetProjectFolderNodes (paths end in
// "/", compared without case) and select its node. The list stays the
// navigator's.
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
};

} // namespace torvane
