#pragma once
// How the custom install navigator groups the project folders on disk: a
// vehicle folder whose first word is a number (the model year of a folder
// named after the vehicle's title) goes below that number's group, every
// other vehicle folder below "Other". Words are separated by runs of spaces.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

inline constexpr const char* kOtherInstallsGroup = "Other";

// The first word of Name read as a decimal integer; empty when it is none.
std::optional<std::int32_t> LeadingNumber(const std::string& name);
// The words after a leading number joined by single spaces; Name unchanged
// when it has no leading number or nothing follows it.
std::string StripLeadingNumber(const std::string& name);
// The text of the group a vehicle folder belongs to: the number in decimal,
// or "Other".
std::string InstallGroupText(const std::string& vehicleFolderName);

struct TInstallVehicleFolder {
    // The folder's full path, ending in "/".
    std::string Path;
    std::string Name;
    // Its project folders' names, in listing order.
    std::vector<std::string> Projects;
};

// The vehicle folders of the installs folder that hold at least one
// project, in listing order.
std::vector<TInstallVehicleFolder> ListInstallVehicleFolders(const std::string& installsFolder);

} // namespace torvane
