#pragma once
// IInstallCategories: a navigator that lists custom-install project folders.
// The project views look a folder up in GetProjectFolderNodes (paths end in
// "/", compared without case) and select its node. The list stays the
// navigator's.
#include <cstdint>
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

// The custom installs page as the install navigator opens it (the page of
// the page table named kInstallsPageClass).
class IInstallsPage {
public:
    virtual ~IInstallsPage() = default;
    // The vehicle folder's projects, its navigator node selected.
    virtual void ManageInstall(const std::string& vehicleFolder) = 0;
    // The project's pictures.
    virtual void ViewInstall(const std::string& projectFolder) = 0;
    // The vehicle folders whose first word is Number.
    virtual void ShowCategoryInstalls(std::int32_t number) = 0;
    // The vehicle folders whose first word is no number.
    virtual void ShowUncategorizedInstalls() = 0;
};

inline constexpr const char* kInstallsPageClass = "TInstallsPage";

} // namespace torvane
