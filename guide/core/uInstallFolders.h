#pragma once
// The vehicle folders of the installs folder as the installs page lists them:
// grouped by the first word of their name (the model year of a vehicle
// title), a name whose first word is no whole number ("Shop Demo") falling
// under "Other". A vehicle folder counts only with a project folder inside;
// names beginning with "." and entries that are no folders are skipped.
#include <ctime>
#include <string>
#include <vector>

namespace torvane {

// One counted vehicle folder.
struct TVehicleFolder {
    std::string Name;
    std::string Path; // full path ending in "/"
    std::time_t Modified = 0;
};

// One row of the page's grid.
struct TInstallRow {
    std::string Name;
    std::string Folder; // full path ending in "/"
    std::time_t Modified = 0;
};

// The number a year group and "Other" stand for.
inline constexpr int kUncategorizedYear = -1;

// The counted vehicle folders of the installs folder, in the order the file
// system lists them; nothing for a folder that does not exist.
std::vector<TVehicleFolder> ReadVehicleFolders(const std::string& installsFolder);

// The name's first word (words separated by runs of spaces) as a whole
// number; kUncategorizedYear when it is none.
int FirstWordNumber(const std::string& name);

// The words after the first, joined by single spaces; a one-word name
// unchanged.
std::string StripFirstWord(const std::string& name);

// The rows of one year group, named without the year; for
// kUncategorizedYear the folders whose first word is no number (or "-1"),
// under their whole names.
std::vector<TInstallRow> InstallRowsOfYear(const std::vector<TVehicleFolder>& folders, int year);

} // namespace torvane
