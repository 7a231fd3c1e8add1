/*
 * Picks the folder seed files are read from by testing a short list of candidates on disk at run
 * time.
 */
#include "SeedFolders.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Paths.h"

namespace torvane::server {

std::string FindSeedFolder(const std::string& stagedName, const std::string& sourceFolder) {
    const std::string programFolder = paths::ExecutableFolder();
    const std::string beside = programFolder + stagedName + "/";
    // The middle slot stays empty, and the loop skips it, unless the environment variable is set
    // and sourceFolder is given.
    std::string candidates[] = {beside, std::string(), programFolder + "../bin/" + stagedName + "/"};
    if (const char* source = std::getenv("TORVANE_SOURCE_DIR"); source && *source && !sourceFolder.empty())
        candidates[1] = paths::IncludeTrailingSlash(source) + sourceFolder + "/";
    for (const std::string& candidate : candidates) {
        // With an error_code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (!candidate.empty() && std::filesystem::is_directory(candidate, ec))
            return candidate;
    }
    return beside;
}

std::string StandInSeedFolder() { return FindSeedFolder("server-data", "server/data"); }

} // namespace torvane::server
