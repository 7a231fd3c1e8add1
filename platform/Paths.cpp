/*
 * Works out the folders the program uses from the environment, the account's own entry and the
 * desktop's folder list, and makes or tightens those that hold private data. The home folder is
 * the base: the configuration and data homes build on it, and the vendor and product folders on
 * those. Results are not kept, so a change of the environment shows in the next call. Asking for a
 * folder does not create it; that is left to the two functions that make folders.
 */
#include "Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileRead.h"

namespace torvane::paths {
namespace {

// The desktop's list of user folders holds a dozen lines.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool HomeOverridden() { return !Env("TORVANE_HOME").empty(); }

// One entry of the user-dirs.dirs file (lines KEY="$HOME/Folder" or
// KEY="/absolute/folder"); Fallback below home when the entry is missing,
// relative, or names home itself (which the format takes as "none").
std::string UserFolder(const std::string& key, const std::string& fallback) {
    // The desktop's own file, a link to it followed as the desktop does; a
    // file that is no regular one of a sane size counts as none.
    const TFileRead file = ReadFileWithin(ConfigHome() + "user-dirs.dirs", kMaxUserDirsBytes, TFileLinks::Followed);
    // A list that could not be read has empty Bytes, so the loop ends at once and the fallback is
    // used.
    std::istringstream lines(file.Bytes);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // The "=" is compared along with the key, so a longer key that begins the same does not
        // match.
        if (start == std::string::npos || line[start] == '#' || line.compare(start, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(start + key.size() + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string folder;
        // With home "/home/u/", "$HOME/Papers" loses its first six characters and becomes
        // "/home/u/Papers". An absolute folder is passed over under TORVANE_HOME, as it would lead
        // out of the replaced home.
        if (value.rfind("$HOME/", 0) == 0)
            folder = HomeFolder() + value.substr(6);
        else if (!value.empty() && value.front() == '/' && !HomeOverridden())
            folder = value;
        folder = IncludeTrailingSlash(folder);
        // An entry turned down here does not end the search: a later line with the same key may
        // still be taken.
        if (!folder.empty() && folder != HomeFolder() && folder.find("/../") == std::string::npos)
            return folder;
    }
    return HomeFolder() + fallback;
}

} // namespace

std::string IncludeTrailingSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string HomeFolder() {
    std::string home = Env("TORVANE_HOME");
    if (home.empty())
        home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()))
            home = pw->pw_dir;
    }
    return IncludeTrailingSlash(home);
}

std::string ConfigHome() {
    if (!HomeOverridden()) {
        const std::string xdg = Env("XDG_CONFIG_HOME");
        if (!xdg.empty())
            return IncludeTrailingSlash(xdg);
    }
    return HomeFolder() + ".config/";
}

std::string DataHome() {
    if (!HomeOverridden()) {
        const std::string xdg = Env("XDG_DATA_HOME");
        if (!xdg.empty())
            return IncludeTrailingSlash(xdg);
    }
    return HomeFolder() + ".local/share/";
}

std::string ApplicationDataFolder() { return DataHome() + kVendorFolder + "/" + kProductFolder + "/"; }

std::string ApplicationConfigFolder() { return ConfigHome() + kVendorFolder + "/" + kProductFolder + "/"; }

std::string DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents/"); }
std::string DesktopFolder() { return UserFolder("XDG_DESKTOP_DIR", "Desktop/"); }
std::string PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures/"); }
std::string MenuFolder() { return DataHome() + "applications/"; }
std::string AutostartFolder() { return ConfigHome() + "autostart/"; }

// The link names the running binary whatever the working directory is; the answer is empty when it
// cannot be read.
std::string ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    return IncludeTrailingSlash(exe.parent_path().string());
}

std::string MakeApplicationConfigFolder() {
    const std::string target = ApplicationConfigFolder();
    // Walks down the path, creating what is missing.
    for (size_t slash = target.find('/', 1); slash != std::string::npos; slash = target.find('/', slash + 1)) {
        // The search starts past the root's slash, and the target's closing slash makes the last
        // folder count too: "/a/b/" gives "/a", then "/a/b".
        const std::string folder = target.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return "Cannot create the folder \"" + folder + "\": " + std::strerror(errno);
    }
    const std::string vendor = ConfigHome() + kVendorFolder;
    // Only these two are tightened; the configuration home above them is shared with other
    // programs.
    for (const std::string& folder : {vendor, vendor + "/" + kProductFolder}) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
            ::chmod(folder.c_str(), 0700); // a read-only file system keeps its modes; the store then says so
    }
    return std::string();
}

bool MakePrivateFolder(const std::string& folder) {
    const std::string target = IncludeTrailingSlash(folder);
    for (size_t slash = target.find('/', 1); slash != std::string::npos; slash = target.find('/', slash + 1))
        ::mkdir(target.substr(0, slash).c_str(), 0700); // an existing one stays as it is
    // The mkdir results were ignored, so this look at the folder alone decides the answer.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
        ::chmod(folder.c_str(), 0700);
    return true;
}

void TightenDatabaseFiles(const std::string& path) {
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        // Only the owner's bits are kept, none added: 0644 becomes 0600 and 0444 becomes 0400. A
        // journal file that does not exist fails the stat and is passed over.
        if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 &&
            info.st_uid == ::geteuid())
            ::chmod(file.c_str(), info.st_mode & 0700);
    }
}

std::string RegistryFile() { return ApplicationConfigFolder() + "registry.sqlite"; }

} // namespace torvane::paths
