#pragma once
// Where the user's files live. TORVANE_HOME, when set, replaces the home folder
// and the XDG variables are ignored, so tests never touch a real user's files.
// Every folder returned ends in "/".
#include <string>

namespace torvane::paths {

inline constexpr const char* kVendorFolder = "Brenmoor, Inc.";
inline constexpr const char* kProductFolder = "Torvane";

std::string HomeFolder();
std::string ConfigHome();              // $XDG_CONFIG_HOME or ~/.config/
std::string DataHome();                // $XDG_DATA_HOME or ~/.local/share/
std::string ApplicationDataFolder();   // DataHome() + "Brenmoor, Inc./Torvane/"
std::string ApplicationConfigFolder(); // ConfigHome() + "Brenmoor, Inc./Torvane/"
// The XDG user folders: the entries XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR and
// XDG_PICTURES_DIR of user-dirs.dirs in the configuration home ("$HOME/..."
// or an absolute path), else ~/Documents/, ~/Desktop/ and ~/Pictures/. None
// is created here.
std::string DocumentsFolder();
std::string DesktopFolder();
std::string PicturesFolder();
std::string MenuFolder();       // DataHome() + "applications/"
std::string AutostartFolder();  // ConfigHome() + "autostart/"
std::string ExecutableFolder(); // folder of the running program
std::string RegistryFile();     // ApplicationConfigFolder() + "registry.sqlite"

// Creates ApplicationConfigFolder() when missing. Every folder it creates is
// the user's alone (0700), and the vendor and product folders are tightened
// to 0700 when they exist with access for others: the settings store and the
// key of the stored passwords live there. Answers the empty text, or why a
// folder could not be created ("Cannot create the folder \"...\": Permission
// denied").
std::string MakeApplicationConfigFolder();

// Creates Folder and what is missing above it, each new one the user's
// alone (0700), and tightens Folder itself to 0700 when it is the user's and
// open to others: the program's data (caches, structures) is nobody else's.
// False when Folder does not exist afterwards.
bool MakePrivateFolder(const std::string& folder);

// Takes group and other access away from an existing database file of the
// user's and from its write-ahead log and shared-memory file (SQLite gives
// new ones the database's own mode): files older versions left open.
void TightenDatabaseFiles(const std::string& path);

// Appends "/" unless the text is empty or already ends in one.
std::string IncludeTrailingSlash(const std::string& folder);

} // namespace torvane::paths
