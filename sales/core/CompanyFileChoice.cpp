/*
 * Walks the user through picking a company file, asking the package and the user through the
 * callbacks in steps. The checks go from installed to running to the file dialog, and a refusal at
 * one of them answers an empty string without opening the dialog.
 */
#include "CompanyFileChoice.h"

#include <filesystem>

namespace torvane {

namespace {

bool IsFolder(const std::string& name) {
    // With the error code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code error;
    return !name.empty() && std::filesystem::is_directory(name, error);
}

} // namespace

bool IsExistingCompanyFile(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

std::string ChooseCompanyFile(const TCompanyFileChoiceSteps& steps, const std::string& current,
                              const std::string& packageFolder) {
    if (!steps.PackageInstalled()) {
        steps.Warn("An installation of QuickBooks was not detected. Contact your program vendor if you feel you've "
                   "reached this message in error.");
        return std::string();
    }
    const bool chosen = IsExistingCompanyFile(current);
    // An existing file skips the running check, so PackageRunning is not even called then.
    if (!chosen && !steps.PackageRunning()) {
        if (!steps.Confirm("QuickBooks must be running the first time the company file is setup. Would you like to "
                           "launch QuickBooks now? Note: you must have the company file you would like to share open "
                           "in QuickBooks before selecting the company file here."))
            return std::string();
        steps.LaunchPackage();
    }
    if (chosen)
        return steps.ChooseFile(std::filesystem::path(current).parent_path().string(), current);
    return steps.ChooseFile(IsFolder(packageFolder) ? packageFolder : std::string(), std::string());
}

} // namespace torvane
