/*
 * Splits vehicle folder names into words to sort them into number groups, and lists the folders on
 * disk that have projects. Words and ParseInteger do the reading for both name functions, so
 * LeadingNumber and StripLeadingNumber agree on what counts as a number; InstallGroupText builds
 * on LeadingNumber.
 */
#include "uInstallTree.h"

#include <charconv>

#include "navigation/client/uInstallProjects.h"
#include "platform/Paths.h"

namespace torvane {

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Takes the word as a whole or not at all: "2004" gives 2004, but "2004x" stops early and gives
// nothing, as does a number too large for 32 bits.
std::optional<std::int32_t> ParseInteger(const std::string& word) {
    const char* begin = word.data();
    const char* end = word.data() + word.size();
    // from_chars accepts a minus but no plus, so a plus is stepped over first.
    if (begin != end && *begin == '+')
        ++begin;
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> LeadingNumber(const std::string& name) {
    const std::vector<std::string> words = Words(name);
    return words.empty() ? std::nullopt : ParseInteger(words.front());
}

std::string StripLeadingNumber(const std::string& name) {
    const std::vector<std::string> words = Words(name);
    if (words.size() < 2 || !ParseInteger(words.front()))
        return name;
    std::string rest = words[1];
    for (std::size_t i = 2; i < words.size(); ++i)
        rest += " " + words[i];
    return rest;
}

std::string InstallGroupText(const std::string& vehicleFolderName) {
    const std::optional<std::int32_t> number = LeadingNumber(vehicleFolderName);
    // Printing the parsed number rather than the word puts "07 Coupe" and "7 Coupe" in one group,
    // "7".
    return number ? std::to_string(*number) : std::string(kOtherInstallsGroup);
}

std::vector<TInstallVehicleFolder> ListInstallVehicleFolders(const std::string& installsFolder) {
    std::vector<TInstallVehicleFolder> folders;
    const std::string base = paths::IncludeTrailingSlash(installsFolder);
    for (const std::string& name : ListSubfolders(base)) {
        TInstallVehicleFolder folder;
        folder.Path = base + name + "/";
        folder.Projects = ListSubfolders(folder.Path);
        if (folder.Projects.empty())
            continue;
        folder.Name = name;
        folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace torvane
