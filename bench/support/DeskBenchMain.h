#pragma once
// The main of a benchmark of the desk's windows: the scheduling module lives
// (the windows read the package only then), and the session names a company
// file that the prepared package answers for.
#include <fstream>
#include <memory>
#include <string>

#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {

inline int RunDeskBenchmarks(int argc, char** argv, const std::string& folderPrefix) {
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    test::TempFolder folder(folderPrefix);
    const std::string file = folder.Path() + "Shop.qbw";
    std::ofstream(file) << "company";
    return RunApplicationBenchmarks(argc, argv, {.FolderPrefix = folderPrefix}, [&file](TApplicationData& data) {
        data.GetSettings()->WriteString("QBFileName", file);
    });
}

} // namespace torvane::bench
