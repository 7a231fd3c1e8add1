/*
 * Scans an installs folder and turns what it finds into the rows of one year group.
 * ReadVehicleFolders does the disk work; InstallRowsOfYear then filters its result in memory, with
 * FirstWordNumber choosing the group and StripFirstWord the shown name. File system failures
 * arrive as error codes: a failed listing ends early with what was gathered so far.
 */
#include "guide/core/uInstallFolders.h"

#include <charconv>
#include <chrono>
#include <filesystem>

#include "utils/Tokenizer.h"

namespace torvane {

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return name.empty() || name.front() == '.';
}

bool HasProjectFolder(const fs::path& folder) {
    std::error_code ec;
    // A successful increment clears ec, so a failed is_directory on one entry does not end the
    // search.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!Hidden(it->path()) && it->is_directory(ec))
            return true;
    return false;
}

std::time_t ModifiedTime(const fs::path& path) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(path, ec);
    // An unreadable time becomes 0, the same value as the default of Modified, and the folder
    // stays listed.
    if (ec)
        return 0;
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
}

} // namespace

std::vector<TVehicleFolder> ReadVehicleFolders(const std::string& installsFolder) {
    std::vector<TVehicleFolder> folders;
    std::error_code ec;
    for (fs::directory_iterator it(installsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code entryError;
        if (Hidden(path) || !it->is_directory(entryError) || !HasProjectFolder(path))
            continue;
        folders.push_back({path.filename().string(), path.string() + "/", ModifiedTime(path)});
    }
    return folders;
}

int FirstWordNumber(const std::string& name) {
    TTokenizer words(name, " ");
    const std::string first = words.NextToken();
    const char* begin = first.data();
    const char* end = begin + first.size();
    // from_chars takes a leading "-" but no "+", so the plus is stepped over first. The whole word
    // must be used up: "2015 Coupe" gives 2015, while "2015a Coupe" stops at the "a" and is
    // uncategorized, as is a number too large for int.
    if (begin != end && *begin == '+')
        ++begin;
    int number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (begin == end || error != std::errc() || stop != end)
        return kUncategorizedYear;
    return number;
}

std::string StripFirstWord(const std::string& name) {
    TTokenizer words(name, " ");
    words.SkipToken();
    if (!words.HasMoreTokens())
        return name;
    std::string rest;
    while (words.HasMoreTokens()) {
        const std::string word = words.NextToken();
        if (word.empty())
            continue;
        if (!rest.empty())
            rest += ' ';
        rest += word;
    }
    return rest;
}

std::vector<TInstallRow> InstallRowsOfYear(const std::vector<TVehicleFolder>& folders, int year) {
    std::vector<TInstallRow> rows;
    for (const TVehicleFolder& folder : folders) {
        if (FirstWordNumber(folder.Name) != year)
            continue;
        // Without a year in front, the first word belongs to the name and has to stay.
        const std::string name = year == kUncategorizedYear ? folder.Name : StripFirstWord(folder.Name);
        rows.push_back({name, folder.Path, folder.Modified});
    }
    return rows;
}

} // namespace torvane
