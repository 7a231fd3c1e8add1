// The custom-install projects on disk: the vehicle folder's name, the
// description files, and the operations that must never replace another
// project's or image's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "guide/core/uInstallProjects.h"
#include "tests/support/TestHome.h"
#include "tests/support/WatchedPipe.h"
#include "utils/SystemErrors.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// Runs the install-project operations on real files and then reads the disk back to see what they
// left there. The fixture gives a test its own home with one vehicle folder in it, and the tests
// build projects, descriptions and images below that folder. Refusals come in different forms: an
// empty string for a vehicle title, EInstallError from creating, adding and renaming, EFOpenError
// from showing a description, and a warning text for a dialog name. After a refused rename or
// image, the tests look at the files again, since a refusal must leave both sides as they were.
class InstallProjectsTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so nothing made on disk by one test is
    // expected by another. The home has to come first because the vehicle folder's path is built
    // from it.
    void SetUp() override {
        home = std::make_unique<TestHome>();
        folder = home->Path() + "Custom Installs/2004 Ford F150/";
        fs::create_directories(folder);
    }
    std::string Read(const std::string& path) { return FileToString(path); }

    std::unique_ptr<TestHome> home;
    // Ends in a slash, so names are appended to it directly; the paths given to RenameEntry are
    // built from it without a slash at their own end.
    std::string folder;
};

// Each character that is not allowed in a name becomes one underscore, so "../x" turns into the
// plain name ".._x" and no longer climbs a level. A title of nothing but dots and blanks is
// refused, since there is no name left to make a folder of.
TEST_F(InstallProjectsTest, VehicleTitlesBecomeOneFolderInsideTheInstallsFolder) {
    struct TCase {
        const char* Title;
        const char* Folder; // empty: refused
    } cases[] = {
        {"2004 Ford F150 Crew Cab Pickup Lariat", "2004 Ford F150 Crew Cab Pickup Lariat"},
        {"2010 Mini Cooper Hatchback S (RIGHT HAND DRIVE)", "2010 Mini Cooper Hatchback S (RIGHT HAND DRIVE)"},
        {"../x", ".._x"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", ""},
        {" . ", ""},
        {"", ""},
    };
    const std::string installs = home->Path() + "Custom Installs/";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const std::string made = VehicleInstallsFolder(installs, c.Title);
        if (*c.Folder == '\0') {
            EXPECT_EQ(made, "");
            continue;
        }
        EXPECT_EQ(made, installs + c.Folder + "/");
        // A match of the text alone would also hold for a name that climbs out, so the path is
        // checked for lying below the installs folder as well.
        EXPECT_TRUE(IsPathInsideFolder(made, installs));
    }
}

TEST_F(InstallProjectsTest, ProjectsKeepTheirDescriptionFileAndAreNeverReplaced) {
    const std::string project = CreateProject(folder, "Dash Kit", "");
    EXPECT_EQ(project, folder + "Dash Kit/");
    // The description file is there even when the project was created with an empty text. The rest
    // of the test reads it, hence the ASSERT.
    ASSERT_TRUE(PathExists(project + "project_description.txt"));
    EXPECT_EQ(Read(project + "project_description.txt"), "");
    EXPECT_EQ(DescriptionToShow(project + "project_description.txt"), "No description available");
    // Blanks, tabs and line ends alone count as no description when shown. Once there is a word
    // among them the text comes back untouched, with its leading space and line end.
    WriteDescription(project + "project_description.txt", " \r\n\t");
    EXPECT_EQ(DescriptionToShow(project + "project_description.txt"), "No description available");
    WriteDescription(project + "project_description.txt", " Amp under seat\r\n");
    EXPECT_EQ(DescriptionToShow(project + "project_description.txt"), " Amp under seat\r\n");

    // The refusal must come before the description is written: the file still holds the text from
    // WriteDescription, not "other".
    EXPECT_THROW(CreateProject(folder, "Dash Kit", "other"), EInstallError);
    EXPECT_EQ(Read(project + "project_description.txt"), " Amp under seat\r\n");

    // Hidden entries and files stay out of the lists.
    fs::create_directories(folder + ".hidden");
    StringToFile(folder + "notes.txt", "x");
    EXPECT_EQ(ListSubfolders(folder), std::vector<std::string>{"Dash Kit"});
    EXPECT_EQ(ListFiles(folder), std::vector<std::string>{"notes.txt"});
}

// A description is shown only from a regular file of a description's size:
// anything else put in an install folder is refused at once with why, never
// waited on (a pipe) or read without end (a device). A link is followed (the
// shop may keep its files elsewhere) and what it leads to checked as any
// file.
TEST_F(InstallProjectsTest, ADescriptionThatIsNoRegularFileOfItsSizeIsRefusedAtOnceWithWhy) {
    const std::string project = CreateProject(folder, "Dash Kit", "");
    const std::string file = project + "dash.jpg.txt";
    const std::string elsewhere = project + "elsewhere";
    // Declared outside the cases so that a pipe made by a Make function is still there while
    // DescriptionToShow runs on it. It is released before the next case starts.
    std::unique_ptr<TWatchedPipe> pipe;
    const struct {
        const char* Case;
        std::function<void()> Make;
        const char* Why;   // empty: shown
        const char* Shown; // what is shown when it is
    } cases[] = {
        {"missing", [] {}, "", "No description available"},
        {"a pipe", [&] { pipe = std::make_unique<TWatchedPipe>(file); }, "It is no regular file.", ""},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "It is no regular file.", ""},
        {"a link to a pipe",
         [&] {
             pipe = std::make_unique<TWatchedPipe>(elsewhere);
             fs::create_symlink(elsewhere, file);
         },
         "It is no regular file.", ""},
        {"a link to a folder", [&] { fs::create_symlink(project, file); }, "It is no regular file.", ""},
        {"a link to a description",
         [&] {
             StringToFile(elsewhere, "Amp under seat");
             fs::create_symlink(elsewhere, file);
         },
         "", "Amp under seat"},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere, file); }, "", "No description available"},
        {"a folder", [&] { fs::create_directory(file); }, "It is no regular file.", ""},
        {"past its size",
         [&] {
             StringToFile(file, "");
             // One byte past the limit is the smallest size that is refused; the check after the
             // loop takes the limit itself, which is still shown whole.
             fs::resize_file(file, kMaxDescriptionBytes + 1);
         },
         "It is larger than 1 MB.", ""},
        {"a link to a file past its size",
         [&] {
             StringToFile(elsewhere, "");
             fs::resize_file(elsewhere, kMaxDescriptionBytes + 1);
             fs::create_symlink(elsewhere, file);
         },
         "It is larger than 1 MB.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Make();
        if (*c.Why == '\0') {
            EXPECT_EQ(DescriptionToShow(file), c.Shown);
        } else {
            // EXPECT_THROW would not let the message be read, and the message matters: it must
            // name the path that was asked for, even when that is a link, and give the reason.
            try {
                DescriptionToShow(file);
                ADD_FAILURE() << "shown";
            } catch (const EFOpenError& error) {
                EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
                EXPECT_NE(std::string(error.what()).find(c.Why), std::string::npos) << error.what();
            }
        }
        pipe.reset();
        // For a link, remove_all removes the link and not what it leads to, so the case that links
        // to the project folder leaves the project standing. A name that does not exist is no
        // error, so the same two calls serve every case.
        fs::remove_all(file);
        fs::remove_all(elsewhere);
    }
    StringToFile(file, std::string(kMaxDescriptionBytes, 'd'));
    EXPECT_EQ(DescriptionToShow(file).size(), kMaxDescriptionBytes);
}

TEST_F(InstallProjectsTest, RenamesChangeCaseThroughATemporaryNameAndRefuseOtherEntries) {
    CreateProject(folder, "Dash Kit", "one");
    CreateProject(folder, "Remote Start", "two");
    RenameEntry(folder + "Dash Kit", folder + "DASH KIT");
    // Still two folders: no temporary name was left behind, and no second folder stands beside the
    // renamed one.
    EXPECT_EQ(ListSubfolders(folder).size(), 2u);
    EXPECT_TRUE(FolderExists(folder + "DASH KIT/"));
    EXPECT_EQ(Read(folder + "DASH KIT/project_description.txt"), "one");

    EXPECT_THROW(RenameEntry(folder + "DASH KIT", folder + "Remote Start"), EInstallError);
    EXPECT_EQ(Read(folder + "Remote Start/project_description.txt"), "two");
    EXPECT_EQ(Read(folder + "DASH KIT/project_description.txt"), "one");
    // An empty folder of the target's name is not silently replaced either.
    fs::create_directories(folder + "Empty");
    // A POSIX rename puts a folder in the place of an empty one without any error, so this refusal
    // cannot be left to the system call.
    EXPECT_THROW(RenameEntry(folder + "DASH KIT", folder + "Empty"), EInstallError);
    EXPECT_TRUE(FolderExists(folder + "DASH KIT/"));
}

// An image and its description are a pair: the description's name is the image's full name plus
// ".txt", so "Dash" from picked.JPG gives Dash.JPG and Dash.JPG.txt. The operations have to mind
// both names.
TEST_F(InstallProjectsTest, ImagesKeepTheirExtensionAndNeverOverwriteAnotherImage) {
    const std::string project = CreateProject(folder, "Dash Kit", "");
    const std::string source = home->Path() + "picked.JPG";
    StringToFile(source, "picture bytes");
    const std::string dash = AddImage(project, source, "Dash", "left side");
    EXPECT_EQ(dash, project + "Dash.JPG");
    EXPECT_EQ(Read(project + "Dash.JPG.txt"), "left side");

    // The same full name, or a description left without its image, is refused.
    EXPECT_THROW(AddImage(project, source, "Dash", "other"), EInstallError);
    // There is no Orphan.JPG, so a check for the image alone would let the new description replace
    // this one.
    StringToFile(project + "Orphan.JPG.txt", "kept");
    EXPECT_THROW(AddImage(project, source, "Orphan", "other"), EInstallError);
    EXPECT_EQ(Read(project + "Orphan.JPG.txt"), "kept");
    EXPECT_EQ(Read(project + "Dash.JPG.txt"), "left side");

    // Takes the old name with its extension and the new one without, and returns a file name where
    // AddImage returns a full path. The old description is gone afterwards, so a caller that wants
    // to keep its text needs it in hand before the call.
    EXPECT_EQ(RenameImage(project, "Dash.JPG", "Panel"), "Panel.JPG");
    EXPECT_TRUE(PathExists(project + "Panel.JPG"));
    EXPECT_FALSE(PathExists(project + "Dash.JPG"));
    EXPECT_FALSE(PathExists(project + "Dash.JPG.txt")); // the caller writes the new one

    AddImage(project, source, "Other", "");
    EXPECT_THROW(RenameImage(project, "Panel.JPG", "Other"), EInstallError);
    EXPECT_THROW(RenameImage(project, "Panel.JPG", "Orphan"), EInstallError);
    EXPECT_EQ(Read(project + "Other.JPG"), "picture bytes");
    EXPECT_TRUE(PathExists(project + "Panel.JPG"));

    RemoveImage(project + "Other.JPG");
    EXPECT_FALSE(PathExists(project + "Other.JPG"));
    EXPECT_FALSE(PathExists(project + "Other.JPG.txt"));
}

TEST_F(InstallProjectsTest, FailuresOfTheFileSystemReachTheCaller) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    CreateProject(folder, "Dash Kit", "");
    ::chmod(folder.c_str(), 0555);
    // Without write permission on the vehicle folder no entry can be added or renamed in it. The
    // system's failure arrives as EInstallError, the same type as a refusal.
    EXPECT_THROW(CreateProject(folder, "New", ""), EInstallError);
    EXPECT_THROW(RenameEntry(folder + "Dash Kit", folder + "Renamed"), EInstallError);
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(FolderExists(folder + "Dash Kit/"));
}

// The picture dialog opens where the user keeps pictures, never in the
// program's folder.
TEST_F(InstallProjectsTest, ThePictureDialogOpensInTheUsersOwnFolders) {
    const std::string pictures = home->Path() + "Pictures/";
    const std::string documents = home->Path() + "Documents/";
    // The fallbacks are added from the last to the first: home alone, then Documents, then
    // Pictures, each taking over from the one before. A folder passed in wins over them only if it
    // exists.
    EXPECT_EQ(PictureDialogFolder(""), home->Path());
    fs::create_directories(documents);
    EXPECT_EQ(PictureDialogFolder(""), documents);
    fs::create_directories(pictures);
    EXPECT_EQ(PictureDialogFolder(""), pictures);
    EXPECT_EQ(PictureDialogFolder(folder), folder);
    EXPECT_EQ(PictureDialogFolder(home->Path() + "gone/"), pictures);
}

// The second argument is the name the entry has now, empty for a new one. That is why " dash kit "
// passes for the entry "Dash Kit": trimmed and compared without case, it meets only itself. An
// empty result means the name can be used.
TEST_F(InstallProjectsTest, DialogNamesAreCheckedAgainstTheFolder) {
    CreateProject(folder, "Dash Kit", "");
    struct TCase {
        const char* Current;
        const char* Name;
        const char* Warning;
    } cases[] = {
        {"", "  ", "Please specify a valid name."},
        {"", ".hidden", "A name cannot contain any of the following characters: \\/:*?\"<>|"},
        {"", "a:b", "A name cannot contain any of the following characters: \\/:*?\"<>|"},
        {"", "Dash Kit", "'Dash Kit' already exists. Please specify another name."},
        {"Dash Kit", " dash kit ", ""},
        {"", "New One", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CheckDescriptionName(folder, c.Current, c.Name), c.Warning);
    }
}

} // namespace
} // namespace torvane::test
