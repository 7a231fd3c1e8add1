/*
 * Runs the file, folder, trash, process and version helpers against the real file system and real
 * child processes. Tests that write files first create a TestHome, and the shell folders and the
 * trash then resolve below its path. The local Write and Read use plain streams, so preparing and
 * checking files does not rest on the functions being tested. Many checks are tables of cases, and
 * in the file operations table each row builds on the ones before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestHome.h"
#include "utils/SystemErrors.h"
#include "utils/kbxMiscFuncs.h"

using namespace torvane;
namespace fs = std::filesystem;

namespace {

// Creates missing parent folders, which StringToFile does not do.
void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, so comparing with "" does not prove that
// the file exists.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(kbxShell, ShellFoldersMapToTheHomeFolders) {
    test::TestHome home;
    const std::string h = home.Path();
    // Several numbers may share one folder, as 1 and 9 do, and a number without a folder here
    // gives an empty string. Each folder ends in a slash so that a file name can be appended
    // directly. The system-wide folders 27, 31 and 33 also move below the test home, while 24 and
    // 25 are fixed paths.
    const struct {
        int index;
        std::string folder;
    } cases[] = {
        {1, h + ".local/share/"},
        {9, h + ".local/share/"},
        {2, h + ".cache/"},
        {5, h + "Desktop/"},
        {15, h + "Documents/"},
        {17, h + ".local/share/applications/"},
        {20, h + ".local/share/applications/"},
        {21, h + ".config/autostart/"},
        {12, h + "Pictures/"},
        {27, h + "usr/local/share/"},
        {31, h + "usr/local/share/applications/"},
        {33, h + "etc/xdg/autostart/"},
        {24, "/usr/"},
        {25, "/usr/lib/"},
        {0, ""},
        {23, ""},
        {29, ""},
        {37, ""},
        {38, ""},
        {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetShellFolder(static_cast<std::uint8_t>(c.index)), c.folder) << c.index;

    // The lookup only names a folder and does not create it, so it exists only after the line
    // below. A number without a folder, such as 38, counts as not existing.
    EXPECT_FALSE(ShellFolderExists(15));
    fs::create_directories(h + "Documents");
    EXPECT_TRUE(ShellFolderExists(15));
    EXPECT_FALSE(ShellFolderExists(38));
}

TEST(kbxShell, ProgramAndSystemFolders) {
    EXPECT_EQ(GetSystemFolder(), "/usr/lib/");
    EXPECT_EQ(GetWindowsFolder(), "/usr/");
    EXPECT_EQ(GetProgramFilesFolder(), "/opt/");
    EXPECT_EQ(GetTempFolder().back(), '/');
    EXPECT_TRUE(fs::is_directory(GetTempFolder()));
    const std::string program = GetProgramFileName();
    // On Linux this link points to the file of the running program.
    EXPECT_EQ(program, fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(GetProgramFolder(), fs::path(program).parent_path().string() + "/");
}

TEST(kbxShell, FileToStringAndBack) {
    test::TestHome home;
    const std::string file = home.Path() + "data.bin";
    // The length is given because the literal holds a NUL, where the string would otherwise end
    // after "a". The CR LF and the byte 0xFF show that nothing is converted on the way.
    const std::string bytes("a\0b\r\n\xFF", 6);
    StringToFile(file, bytes);
    EXPECT_EQ(FileToString(file), bytes);
    EXPECT_EQ(GetFileSizeByName(file), 6);
    StringToFile(file, "");
    EXPECT_EQ(Read(file), "");
    // A missing file and a folder both read as empty without an error. Only a file that exists but
    // cannot be opened raises one, as further below.
    EXPECT_EQ(FileToString(home.Path() + "missing"), "");
    EXPECT_EQ(FileToString(home.Path()), ""); // a folder is not a file

    try {
        StringToFile(home.Path() + "no/such/folder/x", "x");
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + home.Path() + "no/such/folder/x\". No such file or directory");
    }
    // Root may read a file whatever its mode, so the case makes sense only for an ordinary user.
    if (geteuid() != 0) {
        const std::string locked = home.Path() + "locked";
        Write(locked, "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_THROW(FileToString(locked), EFOpenError);
        // The file holds one byte, yet its size is given as 0 because it cannot be opened.
        EXPECT_EQ(GetFileSizeByName(locked), 0);
    }
}

TEST(kbxShell, PathsOutsideTheirBaseFolderAreRefused) {
    test::TestHome home;
    const std::string base = home.Path() + "Projects/";
    fs::create_directories(base + "inner");
    Write(home.Path() + "outside.txt", "keep");
    // A link inside the base that leads to its parent folder, so a path can leave the base without
    // any "..".
    fs::create_symlink(home.Path(), base + "link");

    // The path is judged after ".." and links are resolved: inner/../b.txt stays inside,
    // link/outside.txt does not. Parts that do not exist yet are allowed. ProjectsX shows that
    // whole folder names are compared, since as plain text it begins like the base.
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {base + "a.txt", true},
        {base + "inner/../b.txt", true},
        {base + "inner/new/deeper.txt", true},
        {base + "../outside.txt", false},
        {base + "inner/../../outside.txt", false},
        {base + "link/outside.txt", false}, // through a link
        {base, false},                      // the base itself
        {base + ".", false},
        {home.Path() + "ProjectsX/a.txt", false}, // a sibling with a common prefix
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path, base), c.inside) << c.path;

    EXPECT_THROW(StringToFile(base + "../outside.txt", "lost", base), EFCreateError);
    EXPECT_THROW(FileToString(base + "link/outside.txt", base), EFOpenError);
    // Refusal takes different forms: reading and writing raise an error, ForceDeleteFile returns
    // false, and DeleteFolder returns without doing anything.
    EXPECT_FALSE(ForceDeleteFile(base + "../outside.txt", base));
    DeleteFolder(base + "link/", base);
    // Both ends of an operation are checked. Here the source lies outside the base, and in the
    // next call the target does.
    EXPECT_FALSE(ShellFileOperation(nullptr, base + "../outside.txt", base + "x", kShellCopy, base));
    EXPECT_FALSE(ShellFileOperation(nullptr, base + "inner", base + "../moved", kShellMove, base));
    EXPECT_EQ(Read(home.Path() + "outside.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(base + "inner"));

    // The same calls succeed within the base, so the refusals above come from the paths and not
    // from passing a base.
    StringToFile(base + "inner/ok.txt", "ok", base);
    EXPECT_EQ(FileToString(base + "inner/ok.txt", base), "ok");
    EXPECT_TRUE(ForceDeleteFile(base + "inner/ok.txt", base));
}

TEST(kbxShell, FileSizesAreSixtyFourBit) {
    test::TestHome home;
    const std::string file = home.Path() + "sparse.bin";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // 5368709123 bytes, more than 32 bits can hold. Cut to 32 bits it would come out as
    // 1073741827.
    const std::int64_t size = 5LL * 1024 * 1024 * 1024 + 3;
    // Sets the length without writing the data, so the test does not have to write 5 GiB.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    EXPECT_EQ(GetFileSizeByName(file), size);
    EXPECT_EQ(GetFileSizeByName(home.Path() + "missing"), 0);
}

TEST(kbxShell, FileDatesAreLocalToTwoSeconds) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 4 is May. The -1 below lets mktime work out
    // whether daylight saving applies.
    local.tm_year = 2009 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 14;
    local.tm_hour = 10;
    local.tm_min = 15;
    local.tm_sec = 33;
    local.tm_isdst = -1;
    const TDateTime value = FileTimeToLocalDateTime(std::mktime(&local));
    EXPECT_EQ(std::floor(value), 39947); // 14 May 2009
    // The whole part of the value counts days and the fraction is the time of day. Seconds go down
    // to an even number, so 10:15:33 becomes 10:15:32, or 36932 seconds.
    EXPECT_NEAR((value - 39947) * 86400, 10 * 3600 + 15 * 60 + 32, 1e-3);

    local.tm_year = 1975 - 1900;
    // A date as early as 1975 cannot be held in this form and gives 0, the same value as a missing
    // file below.
    EXPECT_EQ(FileTimeToLocalDateTime(std::mktime(&local)), 0);

    test::TestHome home;
    EXPECT_EQ(GetFileCreationDate(home.Path() + "missing"), 0);
    const std::string file = home.Path() + "new.txt";
    // Taken through the same conversion as the file's date, so both are rounded alike. The three
    // seconds allowed cover one step of two seconds and a short delay.
    const TDateTime before = FileTimeToLocalDateTime(std::time(nullptr));
    Write(file, "x");
    const TDateTime created = GetFileCreationDate(file);
    EXPECT_NEAR(created, before, 3.0 / 86400);
}

TEST(kbxShell, FileTypeNamesGoByTheName) {
    EXPECT_EQ(GetFileTypeName(""), "");
    EXPECT_EQ(GetFileTypeName("notes.txt"), "TXT File");
    // The type is the text after the last dot in upper case. The file need not exist, and a name
    // without a dot is just "File".
    EXPECT_EQ(GetFileTypeName("/missing/folder/Report.Pdf"), "PDF File");
    EXPECT_EQ(GetFileTypeName("README"), "File");
    EXPECT_EQ(GetFileTypeName("archive.tar.gz"), "GZ File");
}

TEST(kbxShell, ValidFileNames) {
    // A leading dot or blank, control characters and the characters reserved in paths or patterns
    // make a name invalid. Bytes from 0x80 up are judged as UTF-8 characters where they form one:
    // C3 80 is a letter and passes although it contains 0x80, while U+0080 itself and a lone byte
    // 0x80 do not.
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"", false},
        {"report.txt", true},
        {"a b.c d", true},
        {".hidden", false},
        {" lead", false},
        {"a:b", false},
        {":a", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\"b", false},
        {"a*b", false},
        {"a?b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"tab\tname", false},
        {"\x1F", false},
        {std::string("a\0b", 3), false},    // NUL would cut the name short
        {"caf\xC3\xA9", true},              // é
        {"\xC3\x80pfel", true},             // À: its second byte is 0x80
        {"\xC3\x90\xC3\x9D\xC3\x9E", true}, // Ð Ý Þ
        {"x\xC2\x80", false},               // U+0080
        {"x\xC2\x9D", false},               // U+009D
        {"x\x80", false},                   // a stray byte 0x80
        {"x\x8D", false},
        {"x\xA0", true},          // a stray byte not in the list
        {"\xE2\x82\xAC 5", true}, // €
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

TEST(kbxShell, ForceDeleteFile) {
    test::TestHome home;
    const std::string file = home.Path() + "readonly.txt";
    Write(file, "x");
    ::chmod(file.c_str(), 0444);
    // The read-only mode set above does not stop the deletion. The second call returns false
    // because nothing is left, and a folder is refused and stays.
    EXPECT_TRUE(ForceDeleteFile(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(ForceDeleteFile(file));
    fs::create_directories(home.Path() + "folder");
    EXPECT_FALSE(ForceDeleteFile(home.Path() + "folder"));
    EXPECT_TRUE(fs::exists(home.Path() + "folder"));
}

TEST(kbxShell, FolderEntries) {
    test::TestHome home;
    const std::string folder = home.Path() + "f/";
    // A folder that does not exist has 0 entries and counts as empty, so a result of "empty" does
    // not prove that it is there.
    EXPECT_EQ(CountFolderEntries(folder), 0);
    EXPECT_TRUE(IsFolderEmpty(folder));
    fs::create_directories(folder);
    EXPECT_TRUE(IsFolderEmpty(folder));
    Write(folder + ".hidden", "");
    EXPECT_FALSE(IsFolderEmpty(folder));
    fs::create_directories(folder + "sub/deeper");
    Write(folder + "sub/x", "");
    // Hidden entries count, but only direct ones: .hidden and sub make 2, while sub/deeper and
    // sub/x are left out. The final slash is optional, as the next line shows.
    EXPECT_EQ(CountFolderEntries(folder), 2);
    EXPECT_EQ(CountFolderEntries(home.Path() + "f"), 2);
}

TEST(kbxShell, DeleteFolderMovesItToTheTrashLiterally) {
    test::TestHome home;
    // The star is part of the name. Read as a pattern it would also match "Old Project 2", which
    // must survive.
    const std::string folder = home.Path() + "Old Project*";
    Write(folder + "/a.txt", "a");
    Write(folder + "/sub/.b", "b");
    Write(home.Path() + "Old Project 2/keep.txt", "keep"); // matches the "*" as a pattern
    DeleteFolder(folder + "/");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Read(home.Path() + "Old Project 2/keep.txt"), "keep");

    // The trash keeps the moved item under files and a description of the same name under info.
    const std::string trash = home.Path() + ".local/share/Trash/";
    EXPECT_EQ(Read(trash + "files/Old Project*/sub/.b"), "b");
    const std::string info = Read(trash + "info/Old Project*.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The original path is stored percent-encoded: the blank becomes %20 and the star %2A. The
    // date is checked only as far as the century, as the rest depends on the clock.
    EXPECT_NE(info.find("/Old%20Project%2A\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;

    // The same name again gets a name of its own in the trash.
    Write(folder + "/c.txt", "c");
    DeleteFolder(folder);
    EXPECT_FALSE(fs::exists(folder));
    // The number is added to the item and to its description alike, so that the two still belong
    // together.
    EXPECT_EQ(Read(trash + "files/Old Project*.2/c.txt"), "c");
    EXPECT_TRUE(fs::exists(trash + "info/Old Project*.2.trashinfo"));

    DeleteFolder(home.Path() + "does not exist"); // nothing happens
}

TEST(kbxShell, TryingTheTrashLeavesAPathTheTrashCannotTakeInPlace) {
    test::TestHome home;
    Write(home.Path() + "drawing.txt", "d");
    EXPECT_EQ(TryMoveToTrash(home.Path() + "drawing.txt"), TTrashResult::Moved);
    EXPECT_EQ(Read(home.Path() + ".local/share/Trash/files/drawing.txt"), "d");
    EXPECT_EQ(TryMoveToTrash(home.Path() + "missing.txt"), TTrashResult::Failed);
    // The root folder can never be moved, so it fails just as a missing path does.
    EXPECT_EQ(TryMoveToTrash("/"), TTrashResult::Failed);

    // Another file system (a memory file system beside the home): the path
    // stays where it is for the caller to decide.
    struct stat homeStat {
    }, shmStat{};
    // Two paths with the same st_dev are on one file system. Without a second one, or without
    // /dev/shm, the case cannot be set up.
    if (::stat(home.Path().c_str(), &homeStat) != 0 || ::stat("/dev/shm", &shmStat) != 0 ||
        homeStat.st_dev == shmStat.st_dev)
        GTEST_SKIP() << "no second file system to try";
    const std::string elsewhere = test::MakeTempFolder("/dev/shm/torvane-trash-");
    Write(elsewhere + "note.txt", "n");
    // NoTrash is kept apart from Failed: the path is there and untouched, but no trash can take
    // it, so the caller can choose what to do next.
    EXPECT_EQ(TryMoveToTrash(elsewhere + "note.txt"), TTrashResult::NoTrash);
    EXPECT_EQ(Read(elsewhere + "note.txt"), "n");
    // This folder lies outside the test home and has to be removed here.
    fs::remove_all(elsewhere);
}

TEST(kbxShell, ShellFileOperations) {
    test::TestHome home;
    const std::string h = home.Path();
    Write(h + "src/file \"1\".txt", "one");
    Write(h + "src/sub/two.txt", "two");
    fs::create_directories(h + "dest");

    // The rows run in order and depend on each other: src is copied to dest/src, moved to moved,
    // renamed to renamed and then deleted, so the second delete finds nothing. A target that is an
    // existing folder takes the source inside it. Any other target is the new name, and its
    // missing parent folders are created. Copying a folder into itself is refused.
    const struct {
        std::uint8_t kind;
        std::string from, to;
        bool done;
        std::string check; // a file that must then hold "one" or "two"
        std::string content;
    } cases[] = {
        {kShellCopy, h + "src/file \"1\".txt", h + "dest", true, h + "dest/file \"1\".txt", "one"},
        {kShellCopy, h + "src/file \"1\".txt", h + "new/deep/copy.txt", true, h + "new/deep/copy.txt", "one"},
        {kShellCopy, h + "src", h + "dest/", true, h + "dest/src/sub/two.txt", "two"},
        {kShellCopy, h + "src", h + "src/sub/inside", false, "", ""},
        {kShellCopy, h + "src/*.txt", h + "dest", false, "", ""}, // no wildcards
        {kShellCopy, h + "missing", h + "dest", false, "", ""},
        {kShellMove, h + "dest/src", h + "moved", true, h + "moved/sub/two.txt", "two"},
        {kShellRename, h + "moved", h + "renamed", true, h + "renamed/sub/two.txt", "two"},
        {kShellRename, h + "renamed/file \"1\".txt", h + "renamed/one.txt", true, h + "renamed/one.txt", "one"},
        {kShellDelete, h + "renamed", "", true, "", ""},
        {kShellDelete, h + "renamed", "", false, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShellFileOperation(nullptr, c.from, c.to, c.kind), c.done) << int(c.kind) << " " << c.from;
        // Rows that are refused or delete something leave no file to look at.
        if (!c.check.empty()) {
            EXPECT_EQ(Read(c.check), c.content) << c.check;
        }
    }
    EXPECT_FALSE(fs::exists(h + "moved"));
    EXPECT_FALSE(fs::exists(h + "renamed"));
    // Delete puts the folder in the trash instead of erasing it, including the file renamed within
    // it before.
    EXPECT_TRUE(fs::exists(h + ".local/share/Trash/files/renamed/one.txt"));

    try {
        // An unknown kind of operation raises an error, while a known one that cannot be done
        // returns false.
        ShellFileOperation(nullptr, h + "src", h + "x", 4);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unhandled operation");
    }
    EXPECT_THROW(ShellFileOperation(nullptr, "", "", 255), Exception);
}

TEST(kbxShell, DrivesStandForTheRootFileSystem) {
    EXPECT_TRUE(IsDriveReady('C'));
    EXPECT_EQ(IsDriveReady('c'), IsDriveReady('C'));
    // C alone stands for a ready drive here, in either case. The other letters tried, a digit and
    // NUL are simply not ready, and none of them raises an error.
    EXPECT_FALSE(IsDriveReady('D'));
    EXPECT_FALSE(IsDriveReady('d'));
    EXPECT_FALSE(IsDriveReady('1'));
    EXPECT_FALSE(IsDriveReady('\0'));
    EXPECT_EQ(GetDriveTypeByLetter('C'), 3u);
    EXPECT_EQ(GetDriveTypeByLetter('E'), 1u);
}

TEST(kbxShell, VersionsComeFromTheBuild) {
    test::TestHome home;
    // A file without a version gives this fixed text instead of an empty one or an error.
    EXPECT_EQ(GetFileVersionText(home.Path() + "missing.exe"), "1.0.0 (Build 0)");
    Write(home.Path() + "other", "x");
    // Set to 9 beforehand so that the sum of 0 below proves the failed call cleared all four.
    std::uint16_t major = 9, minor = 9, release = 9, build = 9;
    EXPECT_FALSE(GetFileVersionNumbers(home.Path() + "other", major, minor, release, build));
    EXPECT_EQ(major + minor + release + build, 0);

    // The numbers for the program's own file are those its build defined, so the test needs no
    // change when the version does.
    ASSERT_TRUE(GetFileVersionNumbers(GetProgramFileName(), major, minor, release, build));
    EXPECT_EQ(major, TORVANE_VERSION_MAJOR);
    EXPECT_EQ(minor, TORVANE_VERSION_MINOR);
    EXPECT_EQ(release, TORVANE_VERSION_PATCH);
    EXPECT_EQ(build, TORVANE_BUILD_NUMBER);
    EXPECT_EQ(GetFileVersionText(GetProgramFileName()),
              std::to_string(TORVANE_VERSION_MAJOR) + "." + std::to_string(TORVANE_VERSION_MINOR) + "." +
                  std::to_string(TORVANE_VERSION_PATCH) + " (Build " + std::to_string(TORVANE_BUILD_NUMBER) + ")");
}

TEST(kbxShell, ProcessesAreListedAndFound) {
    // A null list is accepted and ignored.
    ListProcesses(nullptr);
    // The entry put in beforehand must stay in front, which shows that the names are appended and
    // the list is not cleared.
    std::vector<std::string> list{"kept"};
    ListProcesses(&list);
    ASSERT_GT(list.size(), 1u);
    EXPECT_EQ(list.front(), "kept");
    const std::string self = GetProgramFileName();
    EXPECT_NE(std::find(list.begin(), list.end(), self), list.end());

    const std::string name = fs::path(self).filename().string();
    // With false only the file name is compared, without regard to case. With true the full path
    // must match, so the bare name is not found that way.
    EXPECT_TRUE(IsProcessRunning(name, false));
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IsProcessRunning(upper, false));
    EXPECT_TRUE(IsProcessRunning(self, true));
    EXPECT_FALSE(IsProcessRunning(name, true));
    EXPECT_FALSE(IsProcessRunning("no-such-program-4711", false));
}

TEST(kbxShell, RunProcessPassesArgumentsAsTheyAre) {
    test::TestHome home;
    const std::string out = home.Path() + "out.txt";
    // A command line put together from this text would lose the quotes, run the part in $( ) and
    // expand the star.
    const std::string odd = "a \"quoted\" name; $(rm -rf x) *";
    // After the script, "sh" becomes $0, the odd text $1, the empty string $2 and the output file
    // $3. If the empty argument were dropped, the file name would move up to $2 and nothing would
    // be written there.
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$2\" > \"$3\"", "sh", odd, "", out}, true), 0);
    EXPECT_EQ(Read(out), odd + "|");

    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "exit 7"}, true), 7);
    // A child ended by a signal gives 128 plus the signal's number, here 137, as shells do.
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "kill -9 $$"}, true), 128 + 9);
    EXPECT_EQ(RunProcess(home.Path() + "missing-program", {}, true), 2);
    // A program that cannot be found gives 2 even when the caller does not wait.
    EXPECT_EQ(RunProcess("no-such-program-4711", {}, false), 2);
    // Without waiting, the exit code is not known yet, so a successful start returns this constant
    // instead.
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "exit 0"}, false), kStillActive);
}

TEST(kbxShell, RunProcessWorkingFolder) {
    test::TestHome home;
    const std::string out = home.Path() + "pwd.txt";
    // With -P the shell prints the folder with links resolved. The expected value goes through
    // canonical for the same reason, as /bin may itself be a link.
    const std::string script = "pwd -P > \"$1\"";
    fs::create_directories(home.Path() + "work");
    ASSERT_EQ(RunProcess("/bin/sh", {"-c", script, "sh", out}, true, home.Path() + "work"), 0);
    EXPECT_EQ(Read(out), fs::canonical(home.Path() + "work").string() + "\n");
    ASSERT_EQ(RunProcess("/bin/sh", {"-c", script, "sh", out}, true), 0);
    // With no working folder given, the child runs in the folder of the program that is started. A
    // bare name, found by search as below, has no folder part and runs in the root.
    EXPECT_EQ(Read(out), fs::canonical("/bin").string() + "\n");
    ASSERT_EQ(RunProcess("sh", {"-c", script, "sh", out}, true), 0);
    EXPECT_EQ(Read(out), "/\n");
    // A working folder that does not exist gives the same 2 as a missing program, and the script
    // does not run.
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "exit 0"}, true, home.Path() + "no-folder"), 2);
}

TEST(kbxShell, RunProcessLetsTheWindowsWorkWhileWaiting) {
    int pumped = 0;
    // The hook stays set after the test ends and refers to a local counter, so it has to be
    // cleared before that counter is gone.
    SetProcessMessagesHook([&] { ++pumped; });
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "sleep 0.35"}, true), 0);
    SetProcessMessagesHook({});
    // The child sleeps for 0.35 seconds, so two calls mean that the wait is broken into short
    // steps instead of blocking until the child ends.
    EXPECT_GE(pumped, 2);
}

// Callers may go on calling this without guarding against an error; that it returns without
// throwing is all that is checked.
TEST(kbxShell, StartInstallerServiceDoesNothing) { EXPECT_NO_THROW(StartInstallerService()); }
