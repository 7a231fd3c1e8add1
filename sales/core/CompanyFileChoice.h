#pragma once
// Choosing the accounting package's company file, as the set-up wizard and
// the company-file options page do: the package must be installed; while no
// existing file is chosen it must be running (the user may have it started);
// the file dialog opens on the chosen file's folder with it preselected,
// else in the package's own folder.
#include <functional>
#include <string>

namespace torvane {

// The company-file label's text while none is chosen.
inline constexpr const char* kNoCompanyFileText = "<No Company File Specified>";
// The file dialog's title, filter and default extension.
inline constexpr const char* kCompanyFileDialogTitle = "Open";
inline constexpr const char* kCompanyFileFilter = "QuickBooks Company Files (*.qbw)";
inline constexpr const char* kCompanyFileExtension = "qbw";

// What the choice asks of the package and of the user.
struct TCompanyFileChoiceSteps {
    std::function<bool()> PackageInstalled;
    std::function<bool()> PackageRunning;
    // Starts the package, not waiting for it.
    std::function<void()> LaunchPackage;
    std::function<void(const std::string& text)> Warn;
    // True: the user answered Yes.
    std::function<bool(const std::string& question)> Confirm;
    // The file dialog, opened in folder with file preselected (either may be
    // empty); answers the chosen path or empty.
    std::function<std::string(const std::string& folder, const std::string& file)> ChooseFile;
};

// Current: the file chosen so far (any text); packageFolder: where the
// package keeps its files (used when it is a folder). Answers the chosen
// file, empty when the user chose none.
std::string ChooseCompanyFile(const TCompanyFileChoiceSteps& steps, const std::string& current,
                              const std::string& packageFolder);

// Whether a text names an existing regular file.
bool IsExistingCompanyFile(const std::string& name);

} // namespace torvane
