// The store's files on disk: the user's alone, and failures that name their
// real cause (permission, read-only store, damaged file) without claiming
// what did not happen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/platform/ProgramRegistryKey.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. A
// path that cannot be examined gives 0, which matches neither 0700 nor 0600, so a missing file
// fails the checks.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::string VendorFolder() { return paths::ConfigHome() + paths::kVendorFolder; }

// A failed ASSERT here leaves only this helper, not the calling test, which goes on without the
// value written.
void WriteValue(const std::string& name, const std::string& value) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kProgramKey, true));
    registry.WriteString(name, value);
}

// Runs Action in a child process as an ordinary user (root passes every
// permission check, so a root test run acts as "nobody" on a home it hands
// over) and answers what the action answered.
std::string AsOrdinaryUser(const test::TestHome& home, const std::function<std::string()>& action) {
    registry_store::CloseDatabase(); // the child opens its own
    const bool root = ::geteuid() == 0;
    if (root) {
        // lchown changes a link itself, not its target, so nothing outside the home changes hands.
        // The iterator does not yield the home folder, hence the separate chown after the loop.
        // Modes set by a row's Prepare stay as they are.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
            (void)::lchown(entry.path().c_str(), 65534, 65534);
        (void)::chown(home.Path().c_str(), 65534, 65534);
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    // The child leaves through _exit, so it neither runs the destructors of the objects it shares
    // with the parent, such as the home, nor goes on with the remaining tests.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. A failure leaves the pipe empty, so the answer is an empty string.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        std::string answer;
        // An exception cannot cross to the parent process, so it travels as text with "raised: "
        // in front, which the expected strings can match.
        try {
            answer = action();
        } catch (const std::exception& e) {
            answer = std::string("raised: ") + e.what();
        }
        (void)!::write(fds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[1024];
    // read returns 0 only once every writing end is closed, which is why the parent closes its own
    // first. Reading to the end before waitpid keeps a child with a long answer from blocking on a
    // full pipe.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

// The folder must exist, as directory_iterator throws otherwise; callers check that first.
int DamagedCopies() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(paths::ApplicationConfigFolder()))
        count += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

TEST(RegistryFiles, TheStoreAndItsFoldersAreTheUsersAlone) {
    test::TestHome home;
    // A store still open from an earlier test would belong to that test's home; after closing, the
    // next write opens the one in this home.
    registry_store::CloseDatabase();
    WriteValue("Text", "x");
    const std::string file = paths::RegistryFile();
    EXPECT_EQ(ModeOf(VendorFolder()), 0700u);
    EXPECT_EQ(ModeOf(paths::ApplicationConfigFolder()), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(file + "-wal"), 0600u); // the journal files follow the store

    // Files and folders made open to others before are tightened on open.
    registry_store::CloseDatabase();
    ::chmod(VendorFolder().c_str(), 0755);
    ::chmod(paths::ApplicationConfigFolder().c_str(), 0775);
    ::chmod(file.c_str(), 0644);
    // The store was closed before the modes were loosened, so this key opens it anew. The value
    // must survive the tightening.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kProgramKey, false));
    EXPECT_EQ(registry.ReadString("Text"), "x");
    EXPECT_EQ(ModeOf(VendorFolder()), 0700u);
    EXPECT_EQ(ModeOf(paths::ApplicationConfigFolder()), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(PrivateFolders, AreMadeTheUsersAloneAndTightenedWhenOpen) {
    test::TestHome home;
    const std::string base = home.Path() + "data/";
    const std::string folder = base + "vendor/product/Cache/";
    ASSERT_TRUE(paths::MakePrivateFolder(folder));
    // Each level that was missing has to be private, not just the last one, since the call made
    // the whole chain from base down.
    for (const std::string& made : {base, base + "vendor/", base + "vendor/product/", folder})
        EXPECT_EQ(ModeOf(made), 0700u) << made;
    ::chmod(folder.c_str(), 0755);
    // A folder that is already there also counts as success, provided it ends up private: 0755
    // becomes 0700.
    ASSERT_TRUE(paths::MakePrivateFolder(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A file in the folder's place is no folder.
    std::ofstream(base + "file") << "x";
    EXPECT_FALSE(paths::MakePrivateFolder(base + "file"));
    EXPECT_FALSE(paths::MakePrivateFolder(base + "file/below"));
}

TEST(RegistryFiles, FailuresNameTheirCauseAndClaimNoRename) {
    // One failure to provoke: Prepare sets the scene, Action runs in the child, and each string in
    // Expected must occur somewhere in its answer.
    struct TRow {
        const char* Case;
        std::function<void()> Prepare; // as the test's own user
        std::function<std::string()> Action;
        std::vector<std::string> Expected;
        bool GarbageKept = false;
    };
    // Reads before it writes, so an unexpected success would show up as "wrote over old" in the
    // failure text.
    const auto openAndWrite = [] {
        TRegistry registry;
        if (!registry.OpenKey(kProgramKey, false))
            return std::string("not opened");
        const std::string before = registry.ReadString("Text");
        registry.WriteString("Text", "new");
        return "wrote over " + before;
    };
    const auto writeGarbage = [] { std::ofstream(paths::RegistryFile(), std::ios::binary) << std::string(4096, 'x'); };
    const TRow rows[] = {
        {"read-only folder",
         [] {
             // The store has to be written and closed while the folder is still writable; mode
             // 0500 then allows listing and entering it but no new files.
             WriteValue("Text", "old");
             registry_store::CloseDatabase();
             ::chmod(paths::ApplicationConfigFolder().c_str(), 0500);
         },
         openAndWrite,
         {"raised: Cannot open the settings store", "Torvane\" cannot be written (Permission denied)"}},
        {"read-only store file",
         [] {
             // Here the folder stays writable and the store readable, so opening succeeds and the
             // failure is expected only at the write, with the value's name in the message.
             WriteValue("Text", "old");
             registry_store::CloseDatabase();
             ::chmod(paths::RegistryFile().c_str(), 0400);
         },
         openAndWrite,
         {"raised: Failed to set data for 'Text': ", "cannot be written (Permission denied)"}},
        {"damaged store in a read-only folder",
         [&] {
             // The garbage must be in place before the folder is locked. Setting the damaged file
             // aside needs write permission on the folder, so it has to stay where it is.
             std::filesystem::create_directories(paths::ApplicationConfigFolder());
             writeGarbage();
             ::chmod(paths::ApplicationConfigFolder().c_str(), 0500);
         },
         openAndWrite,
         {"is damaged and could not be kept as", "Permission denied", "Nothing was changed."},
         true},
        {"folder that cannot be made",
         [] {
             // Only the outer configuration folder exists and it is locked, so the vendor folder
             // below it cannot be made.
             std::filesystem::create_directories(paths::ConfigHome());
             ::chmod(paths::ConfigHome().c_str(), 0500);
         },
         openAndWrite,
         {"raised: Cannot open the settings store", "Cannot create the folder", "Permission denied"}},
    };
    for (const TRow& row : rows) {
        test::TestHome home;
        registry_store::CloseDatabase();
        row.Prepare();
        const std::string answer = AsOrdinaryUser(home, row.Action);
        for (const std::string& expected : row.Expected)
            EXPECT_NE(answer.find(expected), std::string::npos) << row.Case << ": " << answer;
        EXPECT_EQ(answer.find("It was kept as"), std::string::npos) << row.Case << ": " << answer;
        std::error_code ec;
        // The last row never gets this folder; the error code form answers false there without
        // throwing. Write permission is given back so that the home's contents can be removed.
        if (std::filesystem::exists(paths::ApplicationConfigFolder(), ec)) {
            ::chmod(paths::ApplicationConfigFolder().c_str(), 0700);
            EXPECT_EQ(DamagedCopies(), 0) << row.Case;
        }
        if (row.GarbageKept) {
            std::ifstream in(paths::RegistryFile(), std::ios::binary);
            // Comparing inside EXPECT_TRUE keeps a failure from printing 4096 characters twice.
            EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(in)), {}) == std::string(4096, 'x')) << row.Case;
        }
        ::chmod(paths::ConfigHome().c_str(), 0700);
        // Closed while the row's home still exists, because the home goes at the end of this pass.
        registry_store::CloseDatabase();
    }
}
