// Where the stand-ins' seeds are looked up: beside the program, in the clone
// that ctest names, or staged in bin/ next to a test program's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/Paths.h"
#include "server/SeedFolders.h"
#include "tests/support/TestHome.h"

namespace torvane::server {
namespace {

namespace fs = std::filesystem;

// Sets TORVANE_SOURCE_DIR while alive and restores it after.
class SourceDirScope {
public:
    explicit SourceDirScope(const std::string& value) {
        if (const char* old = std::getenv("TORVANE_SOURCE_DIR")) {
            had_ = true;
            old_ = old;
        }
        setenv("TORVANE_SOURCE_DIR", value.c_str(), 1);
    }
    ~SourceDirScope() {
        if (had_)
            setenv("TORVANE_SOURCE_DIR", old_.c_str(), 1);
        else
            unsetenv("TORVANE_SOURCE_DIR");
    }
    SourceDirScope(const SourceDirScope&) = delete;
    SourceDirScope& operator=(const SourceDirScope&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

enum class Place { Beside, Source, StagedBin };

struct LookupCase {
    const char* what;
    bool beside, source, stagedBin;
    Place expected;
};

TEST(SeedFoldersTest, TheFirstExistingPlaceWinsAndAMissingSeedNamesTheProgramsFolder) {
    // A name of this process alone: the folders beside the program are shared
    // by the test programs running at the same time.
    const std::string name = "seed-lookup-" + std::to_string(getpid());
    const std::string programFolder = paths::ExecutableFolder();
    const std::string clone = test::MakeTempFolder();
    const std::string beside = programFolder + name + "/";
    const std::string source = clone + "seeds/" + name + "/";
    const std::string stagedBin = programFolder + "../bin/" + name + "/";
    SourceDirScope scope(clone);

    const LookupCase cases[] = {
        {"all three", true, true, true, Place::Beside},
        {"the clone and bin/", false, true, true, Place::Source},
        {"bin/ alone", false, false, true, Place::StagedBin},
        {"none", false, false, false, Place::Beside},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [wanted, folder] :
             {std::pair{c.beside, beside}, std::pair{c.source, source}, std::pair{c.stagedBin, stagedBin}}) {
            std::error_code ec;
            if (wanted)
                fs::create_directories(folder, ec);
            else
                fs::remove_all(folder, ec);
            ASSERT_EQ(fs::is_directory(folder), wanted) << folder;
        }
        const std::string expected = c.expected == Place::Beside   ? beside
                                     : c.expected == Place::Source ? source
                                                                   : stagedBin;
        EXPECT_EQ(FindSeedFolder(name, "seeds/" + name), expected);
    }
    // Files made at build time have no copy in the clone: never the clone's root.
    EXPECT_EQ(FindSeedFolder(name, ""), beside);
    std::error_code ec;
    fs::remove_all(beside, ec);
    fs::remove_all(stagedBin, ec);
    fs::remove_all(clone, ec);
}

TEST(SeedFoldersTest, TheStandInServersSeedsAreFound) {
    EXPECT_TRUE(fs::exists(StandInSeedFolder() + "70-scheduling.sql")) << StandInSeedFolder();
}

} // namespace
} // namespace torvane::server
