#pragma once
// The stand-ins' seed folders, found when the program runs, so that no build
// carries the path of the clone it was built in (a second clone then reuses
// the compiler cache). Each folder returned ends in "/".
#include <string>

namespace torvane::server {

// The first existing of: <StagedName>/ beside the running program (the
// programs staged in bin/); $TORVANE_SOURCE_DIR/<SourceFolder>/ (set by ctest;
// the seeds as they are in the clone); bin/<StagedName>/ next to the
// program's folder (a test program under tests/ run by hand). When none
// exists, the first, so that a failure names where the seeds were expected.
// An empty SourceFolder: files made at build time, with no copy in the clone.
std::string FindSeedFolder(const std::string& stagedName, const std::string& sourceFolder);

// The stand-in server's seeds: server-data/, from server/data/.
std::string StandInSeedFolder();

} // namespace torvane::server
