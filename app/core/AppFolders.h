#pragma once
// The program's folders (each ends in "/"); each is created when missing.
#include <string>

namespace torvane {

class TkbxSettings;

// The user's own application data folder.
std::string AppDataFolder();
// "Cache/" and "Printing/" below the application data folder.
std::string AppCacheFolder();
std::string AppPrintingFolder();
// The shared content folder ("CommonFolder" setting; the application data
// folder by default or when it lies below the program files folder).
std::string CommonFolder(TkbxSettings& settings);
// The custom installs folder ("InstallsPath" setting; "Custom Installs/"
// below the user's documents folder by default).
std::string InstallsPath(TkbxSettings& settings);
// The two above with the application data module's settings; empty outside
// the module's lifetime.
std::string AppCommonFolder();
std::string AppInstallsPath();

} // namespace torvane
