#include "AppFolders.h"

#include <filesystem>

#include "app/core/AppServices.h"
#include "app/core/AppTitles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

void ForceFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a failure leaves the path as it is
}

bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

std::string ForcedSubfolder(const std::string& name) {
    const std::string folder = AppDataFolder() + name + "/";
    if (!FolderExists(folder))
        ForceFolder(folder);
    return folder;
}

} // namespace

std::string AppDataFolder() {
    std::string folder = GetShellFolder(9);
    if (folder.empty())
        folder = GetShellFolder(1);
    if (!folder.empty())
        folder = paths::IncludeTrailingSlash(folder) + paths::kVendorFolder + "/" + ProductTitle() + "/";
    else
        folder = paths::ApplicationDataFolder();
    folder = paths::IncludeTrailingSlash(folder);
    // Caches, structures and downloads: the user's alone, like the settings.
    if (!paths::MakePrivateFolder(folder))
        ForceFolder(folder);
    return folder;
}

std::string AppCacheFolder() { return ForcedSubfolder("Cache"); }

std::string AppPrintingFolder() { return ForcedSubfolder("Printing"); }

std::string CommonFolder(TkbxSettings& settings) {
    const std::string appData = AppDataFolder();
    std::string folder = paths::IncludeTrailingSlash(settings.ReadString("CommonFolder", appData));
    // A folder below the program files folder cannot be written to.
    const std::string programFiles = GetProgramFilesFolder();
    if (IsWinVistaOrLater() && (UpperCaseAscii(folder).find("PROGRAM FILES") != std::string::npos ||
                                (!programFiles.empty() && folder.rfind(programFiles, 0) == 0)))
        folder = appData;
    return folder;
}

std::string InstallsPath(TkbxSettings& settings) {
    // Below the user's documents folder (XDG), which is created with it when
    // missing: the program's own folder is never written to.
    const std::string defaultFolder = paths::IncludeTrailingSlash(GetShellFolder(15)) + "Custom Installs/";
    const std::string folder = paths::IncludeTrailingSlash(settings.ReadString("InstallsPath", defaultFolder));
    if (!FolderExists(folder))
        ForceFolder(folder);
    return folder;
}

std::string AppCommonFolder() {
    TkbxSettings* settings = AppSettings();
    return settings ? CommonFolder(*settings) : std::string();
}

std::string AppInstallsPath() {
    TkbxSettings* settings = AppSettings();
    return settings ? InstallsPath(*settings) : std::string();
}

} // namespace torvane
