// The desktop integration page: shortcut presence from the XDG folders, the
// ".desktop" files it writes and deletes, the missing Quick Launch bar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <filesystem>

#include "OptionsFixture.h"
#include "app/core/dmApplication.h"
#include "app/options/fIntegrationOptions.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"

namespace fs = std::filesystem;

namespace torvane::test {
namespace {

// Checks the integration page by what its saves leave on disk. Each page test first puts the
// folders and files it needs in place and only then builds the page, because the boxes are
// expected to show right after construction what is already there. The test then flips boxes,
// calls SaveOptions and looks at the same paths again. The last test uses neither page nor server:
// it hands a link to DesktopEntryText and checks the escaping in the returned text.
class IntegrationOptionsTest : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        Data();
    }
    // Makes the parent folders first, so a path several levels deep can be given in a fresh home.
    // The single header line is enough content, because the tests that call this look only at
    // whether a file is there.
    static void Touch(const std::string& fileName) {
        fs::create_directories(fs::path(fileName).parent_path());
        StringToFile(fileName, "[Desktop Entry]\n");
    }
    static bool Exists(const std::string& path) { return fs::exists(path); }
};

TEST_F(IntegrationOptionsTest, CheckedBoxesBecomeDesktopFilesInTheUsersFolders) {
    // The desktop folder has to exist for the desktop file to be written; the system-wide test
    // below relies on the opposite case, where a checked box writes nothing.
    fs::create_directories(GetShellFolder(5)); // a desktop
    TIntegrationOptionsFrame page(nullptr);
    SaveWidgetShot(page, "options-integration-page");
    EXPECT_EQ(page.IntegrationPanel()->Text().toStdString(),
              "Use the controls below to customize how Torvane integrates with the desktop, including desktop and "
              "applications menu shortcuts.");
    EXPECT_EQ(page.StartMenuCheckBox()->text().toStdString(), "Shortcut in the applications menu");
    EXPECT_EQ(page.StartupCheckBox()->text().toStdString(), "Start when I log in");
    // No Quick Launch bar here: the box is not offered.
    EXPECT_FALSE(page.QuickLaunchCheckBox()->isEnabled());
    // isHidden() reports a widget that was hidden itself, whereas isVisible() would also be false
    // just because the page's window is not on screen.
    EXPECT_TRUE(page.QuickLaunchCheckBox()->isHidden());
    EXPECT_FALSE(page.QuickLaunchCheckBox()->isChecked());
    for (QCheckBox* box : {page.DesktopCheckBox(), page.StartMenuCheckBox(), page.StartupCheckBox()}) {
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_FALSE(page.IsModified());

    page.DesktopCheckBox()->setChecked(true);
    page.StartMenuCheckBox()->setChecked(true);
    page.StartupCheckBox()->setChecked(true);
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.SaveOptions());

    // File names are appended directly, so GetShellFolder has to return paths ending in a slash.
    // The menu file sits two folders deeper, under maker and title, which is why clearing its box
    // later has folders to tidy up as well.
    const std::string desktop = GetShellFolder(5) + "Torvane.desktop";
    const std::string menu = GetShellFolder(17) + "Quillmark, Inc./Torvane/Torvane.desktop";
    const std::string startup = GetShellFolder(21) + "Torvane.desktop";
    for (const std::string& file : {desktop, menu, startup}) {
        // A missing file ends the test here, since the text checks that follow would only repeat
        // the same failure.
        ASSERT_TRUE(Exists(file)) << file;
        const std::string text = FileToString(file);
        // Both lines are searched as one string, which pins them to this order; the values below
        // may stand anywhere in the text.
        EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
        EXPECT_NE(text.find("Name=Torvane\n"), std::string::npos);
        EXPECT_NE(text.find("Comment=Quillmark, Inc. Torvane\n"), std::string::npos);
        EXPECT_NE(text.find("Exec=\"" + GetProgramFileName() + "\"\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Path=" + GetProgramFolder() + "\n"), std::string::npos);
    }
    // Permissions are a bit mask: the owner's execute bit is cut out and must not be empty. Only
    // the desktop file is held to this.
    EXPECT_NE(fs::status(desktop).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(page.QuickLaunchFile(), "");
    // The boxes stay checked and the page holds no change any more.
    EXPECT_TRUE(page.StartupCheckBox()->isChecked());
    EXPECT_FALSE(page.IsModified());

    // Cleared: the user's files go; the menu's title folder goes once empty,
    // the maker's folder stays.
    page.DesktopCheckBox()->setChecked(false);
    page.StartMenuCheckBox()->setChecked(false);
    page.StartupCheckBox()->setChecked(false);
    page.SaveOptions();
    EXPECT_FALSE(Exists(desktop));
    EXPECT_FALSE(Exists(startup));
    EXPECT_FALSE(Exists(menu));
    EXPECT_FALSE(Exists(GetShellFolder(17) + "Quillmark, Inc./Torvane"));
    EXPECT_TRUE(Exists(GetShellFolder(17) + "Quillmark, Inc."));
}

TEST_F(IntegrationOptionsTest, SystemWideShortcutsCountButAreNeverTouched) {
    const std::string commonMenu = GetShellFolder(31) + "Quillmark, Inc./Torvane/Torvane.desktop";
    const std::string commonStartup = GetShellFolder(33) + "Torvane.desktop";
    Touch(commonMenu);
    Touch(commonStartup);
    TIntegrationOptionsFrame page(nullptr);
    EXPECT_TRUE(page.StartMenuCheckBox()->isChecked());
    EXPECT_TRUE(page.StartupCheckBox()->isChecked());
    EXPECT_FALSE(page.DesktopCheckBox()->isChecked()); // no desktop folder at all

    // Checked and present system-wide: no user file is made.
    page.SaveOptions();
    EXPECT_FALSE(Exists(GetShellFolder(17) + "Quillmark, Inc./Torvane/Torvane.desktop"));
    EXPECT_FALSE(Exists(GetShellFolder(21) + "Torvane.desktop"));

    // Cleared: only the user's file is ever deleted.
    page.StartMenuCheckBox()->setChecked(false);
    page.StartupCheckBox()->setChecked(false);
    // Clearing a box counts as a change even though the save has no user's file to delete here.
    EXPECT_TRUE(page.IsModified());
    page.SaveOptions();
    EXPECT_TRUE(Exists(commonMenu));
    EXPECT_TRUE(Exists(commonStartup));

    // Without a desktop folder a checked Desktop box writes nothing.
    page.DesktopCheckBox()->setChecked(true);
    page.SaveOptions();
    EXPECT_FALSE(Exists(GetShellFolder(5) + "Torvane.desktop"));
}

TEST_F(IntegrationOptionsTest, TheMenuFolderStaysWhileItHoldsOtherFiles) {
    const std::string folder = GetShellFolder(17) + "Quillmark, Inc./Torvane/";
    Touch(folder + "Torvane.desktop");
    // The second file keeps the title folder from becoming empty, the reverse of the first test,
    // where that folder disappeared together with its only file.
    Touch(folder + "Torvane Server.desktop");
    TIntegrationOptionsFrame page(nullptr);
    EXPECT_TRUE(page.StartMenuCheckBox()->isChecked());
    page.StartMenuCheckBox()->setChecked(false);
    page.SaveOptions();
    EXPECT_FALSE(Exists(folder + "Torvane.desktop"));
    EXPECT_TRUE(Exists(folder + "Torvane Server.desktop"));
}

TEST(DesktopEntryTest, ExecAndValuesAreEscaped) {
    TShellLink link;
    link.Target = "/opt/My \"Apps\"/$HOME/50%/back\\slash/torvane";
    link.WorkingFolder = "/opt/My \"Apps\"/";
    link.Name = "Torvane";
    link.Description = "Quillmark, Inc. Torvane";
    // Traced for the target: a quote becomes \" as an argument and \\" as a string value, and a
    // dollar sign becomes \\$ in the same way. The one backslash in back\slash is doubled twice
    // and ends up as four, while 50% becomes 50%% and is not touched by the second step.
    const std::string text = DesktopEntryText(link);
    // Quoted argument: \" \$ \\ escaped, % doubled; then the string value's
    // own escaping doubles every backslash.
    EXPECT_NE(text.find("Exec=\"/opt/My \\\\\"Apps\\\\\"/\\\\$HOME/50%%/back\\\\\\\\slash/torvane\"\n"),
              std::string::npos)
        << text;
    // Path is a plain string value and not a quoted argument, so its quotes stay bare; it holds no
    // backslash that would be doubled.
    EXPECT_NE(text.find("Path=/opt/My \"Apps\"/\n"), std::string::npos);
    EXPECT_NE(text.find("Terminal=false\n"), std::string::npos);
}

} // namespace
} // namespace torvane::test
