// Choosing the company file: what is asked of the package and the user, and
// where the file dialog opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sales/core/CompanyFileChoice.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

// Runs ChooseCompanyFile through a table of situations, with every outside step replaced by a
// lambda that counts its calls or records its arguments. Each row gives the state of the package,
// the user's answer, the current file and the package folder, then the calls expected from them.
// The files and folders are real ones in a temporary folder, because the choice depends on what
// exists on disk.
TEST(CompanyFileChoiceTest, AsksThePackageAndTheUserOnlyWhatTheStepNeeds) {
    const TempFolder home("torvane-company-file-");
    const std::string folder = home.Path() + "Package";
    std::filesystem::create_directory(folder);
    const std::string file = home.Path() + "Shop.qbw";
    std::ofstream(file) << "company";
    // Never created on disk: the dialog's answer is expected back as it is, whether or not the
    // file exists.
    const std::string chosenFile = home.Path() + "Other.qbw";

    struct Case {
        const char* name;
        bool installed;
        bool running;
        bool yes;
        std::string current;
        std::string packageFolder;
        // What happened.
        int warnings;
        int questions;
        int launches;
        bool dialog;
        std::string dialogFolder;
        std::string dialogFile;
    };
    // The flags that should not matter are set to tempt a wrong step. The first row is running
    // with a yes, yet gets one warning and nothing else; the second is not running, yet an
    // existing file opens the dialog without a question. In the launched row the running step
    // still answers false after the launch, and the dialog must open all the same. In the last row
    // neither file nor folder exists, so the dialog gets two empty strings.
    const Case cases[] = {
        {"not installed", false, true, true, file, folder, 1, 0, 0, false, "", ""},
        {"existing file", true, false, false, file, folder, 0, 0, 0, true,
         home.Path().substr(0, home.Path().size() - 1), file},
        {"first time, running", true, true, false, kNoCompanyFileText, folder, 0, 0, 0, true, folder, ""},
        {"first time, launched", true, false, true, "", folder, 0, 1, 1, true, folder, ""},
        {"first time, declined", true, false, false, "", folder, 0, 1, 0, false, "", ""},
        {"no package folder", true, true, false, home.Path() + "gone.qbw", home.Path() + "gone", 0, 0, 0, true, "", ""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each row starts from zero; the lambdas below hold
        // references to them.
        int warnings = 0;
        int questions = 0;
        int launches = 0;
        bool dialog = false;
        std::string dialogFolder;
        std::string dialogFile;
        // Filled by position: installed, running, launch, warn, ask, show dialog.
        const TCompanyFileChoiceSteps steps{[&] { return c.installed; },
                                            [&] { return c.running; },
                                            [&] { ++launches; },
                                            [&](const std::string& text) {
                                                ++warnings;
                                                EXPECT_NE(text.find("was not detected"), std::string::npos);
                                            },
                                            [&](const std::string& question) {
                                                ++questions;
                                                EXPECT_NE(question.find("must be running"), std::string::npos);
                                                return c.yes;
                                            },
                                            [&](const std::string& folderShown, const std::string& fileShown) {
                                                dialog = true;
                                                dialogFolder = folderShown;
                                                dialogFile = fileShown;
                                                return chosenFile;
                                            }};
        const std::string chosen = ChooseCompanyFile(steps, c.current, c.packageFolder);
        EXPECT_EQ(warnings, c.warnings) << c.name;
        EXPECT_EQ(questions, c.questions) << c.name;
        EXPECT_EQ(launches, c.launches) << c.name;
        EXPECT_EQ(dialog, c.dialog) << c.name;
        EXPECT_EQ(dialogFolder, c.dialogFolder) << c.name;
        EXPECT_EQ(dialogFile, c.dialogFile) << c.name;
        // Without a dialog the result is empty, even where a current file was passed in, as in the
        // first row.
        EXPECT_EQ(chosen, c.dialog ? chosenFile : std::string()) << c.name;
    }
    EXPECT_TRUE(IsExistingCompanyFile(file));
    // Existing is not enough: a folder does not count as a company file.
    EXPECT_FALSE(IsExistingCompanyFile(folder));
    EXPECT_FALSE(IsExistingCompanyFile(""));
}

} // namespace
} // namespace torvane::test
