// The installs page's reading of the installs folder: which vehicle folders
// count, the year groups and "Other", the names shown; and project folders
// built from a tree node's text, which never leave the vehicle folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "guide/core/uInstallFolders.h"
#include "guide/core/uInstallProjects.h"
#include "tests/support/TestHome.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::vector<TInstallRow>& rows) {
    std::vector<std::string> names;
    for (const TInstallRow& row : rows)
        names.push_back(row.Name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(InstallFolders, VehicleFoldersCountWithAProjectAndGroupByTheirFirstWord) {
    TestHome home;
    const std::string installs = home.Path() + "Custom Installs/";
    struct TFolder {
        const char* Name;
        bool Project; // a project folder inside
    } folders[] = {
        {"2004 Ford   F150  Lariat", true}, // runs of spaces
        {"2004 Honda Civic", false},        // no project: never listed
        {"2004", true},                     // one word
        {"2007 Ford Mustang", true},
        {"Shop Demo", true}, // no year
        {"-1 Mystery Van", true},
        {"Bench", true}, // one word, no year
        {"2004x Typo", true},
        {".2004 Hidden", true}, // dot folder
    };
    for (const TFolder& f : folders) {
        fs::create_directories(installs + f.Name);
        if (f.Project)
            fs::create_directories(installs + f.Name + "/Dash Kit");
    }
    // A vehicle folder whose only sub-folder is a dot folder has no project.
    fs::create_directories(installs + "2004 Toyota Tacoma/.thumbnails");
    // Plain files are no vehicle folders, nor projects.
    std::ofstream(installs + "2004 Notes.txt") << "x";
    fs::create_directories(installs + "2004 Mazda Miata");
    std::ofstream(installs + "2004 Mazda Miata/photo.jpg") << "x";

    const std::vector<TVehicleFolder> counted = ReadVehicleFolders(installs);
    EXPECT_EQ(counted.size(), 7u);
    for (const TVehicleFolder& folder : counted) {
        EXPECT_EQ(folder.Path, installs + folder.Name + "/");
        EXPECT_GT(folder.Modified, 0);
    }

    EXPECT_EQ(Names(InstallRowsOfYear(counted, 2004)), (std::vector<std::string>{"2004", "Ford F150 Lariat"}));
    EXPECT_EQ(Names(InstallRowsOfYear(counted, 2007)), (std::vector<std::string>{"Ford Mustang"}));
    EXPECT_EQ(Names(InstallRowsOfYear(counted, kUncategorizedYear)),
              (std::vector<std::string>{"-1 Mystery Van", "2004x Typo", "Bench", "Shop Demo"}));
    EXPECT_TRUE(InstallRowsOfYear(counted, 1999).empty());
    for (const TInstallRow& row : InstallRowsOfYear(counted, 2004))
        EXPECT_TRUE(row.Folder == installs + "2004/" || row.Folder == installs + "2004 Ford   F150  Lariat/");

    // An empty or missing installs folder lists nothing.
    EXPECT_TRUE(ReadVehicleFolders(home.Path() + "missing/").empty());
}

TEST(InstallFolders, FirstWordsAndTheNamesShown) {
    struct TCase {
        const char* Name;
        int Number;
        const char* Stripped;
    } cases[] = {
        {"2004 Ford F150", 2004, "Ford F150"},
        {"2004   Ford    F150  ", 2004, "Ford F150"},
        {"2004", 2004, "2004"},
        {"-1 Van", -1, "Van"},
        {"+7 Up", 7, "Up"},
        {"Shop Demo", kUncategorizedYear, "Demo"},
        {"2004x Typo", kUncategorizedYear, "Typo"},
        {"99999999999 Big", kUncategorizedYear, "Big"},
        {"", kUncategorizedYear, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FirstWordNumber(c.Name), c.Number);
        EXPECT_EQ(StripFirstWord(c.Name), c.Stripped);
    }
}

TEST(InstallFolders, ANodesTextBecomesOneProjectFolderOrNothing) {
    TestHome home;
    const std::string vehicle = home.Path() + "Custom Installs/2004 Ford F150/";
    fs::create_directories(vehicle);
    struct TCase {
        const char* Text;
        bool Allowed;
    } cases[] = {
        {"Dash Kit", true},   {"..hidden", true}, {"", false},     {".", false},    {"..", false},
        {"../../etc", false}, {"a/b", false},     {"a\\b", false}, {"/tmp", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string folder = ProjectInstallsFolder(vehicle, c.Text);
        if (!c.Allowed) {
            EXPECT_EQ(folder, "");
            continue;
        }
        EXPECT_EQ(folder, vehicle + c.Text + "/");
        EXPECT_TRUE(IsPathInsideFolder(folder, vehicle));
    }
    EXPECT_EQ(ProjectInstallsFolder("", "Dash Kit"), "");
}

} // namespace
} // namespace torvane::test
