/*
 * Finds the package's program by walking registry keys. GetQuickBooksExecutablePath ranks the
 * version keys by number and has FindQuickBooksExecutable search each candidate depth first, until
 * a path passes IsPackageProgram. Keys are passed with a trailing backslash, because sub-key names
 * are appended directly.
 */
#include "uQBPackage.h"

#include <charconv>
#include <filesystem>

#include "platform/Registry.h"
#include "platform/SysUtils.h"

namespace torvane {

namespace {

bool IsPackageProgram(const std::string& fileName) {
    if (fileName.empty())
        return false;
    // With an error code the check answers false for an unreachable path instead of raising.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        return false;
    return LowerCaseAscii(std::filesystem::path(fileName).filename().string()) == LowerCaseAscii(kQuickBooksProgram);
}

// A version key's name as a number; 0 when it is none.
double VersionNumber(const std::string& name) {
    double value = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data(), end, value);
    // The whole name must be a number: "12.0" gives 12, while "12.0a" stops early and gives 0.
    if (error != std::errc() || last != end)
        return 0;
    return value;
}

} // namespace

std::string FindQuickBooksExecutable(const std::string& key) {
    std::vector<std::string> subKeys;
    {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKeyReadOnly(key))
            return {};
        std::string path;
        // A "path" of another type counts as none, and the search goes on in the sub-keys.
        if (registry.GetDataType("path") == TRegDataType::rdString)
            path = registry.ReadString("path");
        if (IsPackageProgram(path))
            return path;
        subKeys = registry.GetKeyNames();
    }
    for (const std::string& name : subKeys) {
        std::string found = FindQuickBooksExecutable(key + name + "\\");
        if (!found.empty())
            return found;
    }
    return {};
}

std::string GetQuickBooksExecutablePath() {
    std::vector<std::string> versions;
    {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKeyReadOnly(kQuickBooksVersionsKey))
            return {};
        versions = registry.GetKeyNames();
    }
    double best = 0;
    std::string bestName;
    for (const std::string& name : versions) {
        const double number = VersionNumber(name);
        // Names compare as numbers, and a version without a program is passed over: with "7", "10"
        // and "9", where "10" leads to none, 9 wins.
        if (number > best && !FindQuickBooksExecutable(std::string(kQuickBooksVersionsKey) + name + "\\").empty()) {
            best = number;
            bestName = name;
        }
    }
    if (bestName.empty())
        return {};
    return FindQuickBooksExecutable(std::string(kQuickBooksVersionsKey) + bestName + "\\");
}

} // namespace torvane
