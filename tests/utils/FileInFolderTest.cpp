// Files named from outside, read only from below their folder: regular
// files within the size, and nothing else at once (no pipe holds the open,
// no device or huge sparse file is read, no link or ".." leads out).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "utils/FileInFolder.h"

namespace fs = std::filesystem;

namespace torvane {
namespace {

// Builds a fresh tree for each test. folder_ is the root that paths are read from; base_ holds it
// together with outside.css, a real file that can only be reached by leaving folder_.
class FileInFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array,
        // and base_ is taken from it only after the call.
        char pattern[] = "/tmp/torvane-file-in-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        folder_ = base_ / "Page";
        fs::create_directories(folder_ / "sheets");
        Write(folder_ / "page.htm", "<p>Wiring</p>");
        Write(folder_ / "sheets" / "a.css", "p { color: green }");
        // The two sides of the limit: 4096 bytes still fit, 4097 are too many.
        Write(folder_ / "full.css", std::string(kMax, 'x'));
        Write(folder_ / "over.css", std::string(kMax + 1, 'x'));
        Write(base_ / "outside.css", "p { color: red }");
        // Nobody opens the writing end, so a plain blocking open for reading would hang the test.
        ASSERT_EQ(::mkfifo((folder_ / "pipe.css").c_str(), 0600), 0);
        Write(folder_ / "sparse.css", "");
        // Sets the length to 2,147,483,648 bytes without writing them; the size alone must lead to
        // the refusal.
        fs::resize_file(folder_ / "sparse.css", std::uintmax_t(2) << 30);
        fs::create_symlink("/dev/zero", folder_ / "zero.css");
        fs::create_symlink(folder_ / "page.htm", folder_ / "page-link.htm");
        fs::create_symlink(base_ / "outside.css", folder_ / "outside-link.css");
        fs::create_directory_symlink("/dev", folder_ / "devices");
        fs::create_directory_symlink(folder_ / "sheets", folder_ / "sheets-link");
    }
    // remove_all deletes symbolic links themselves and does not follow them, so /dev stays
    // untouched.
    void TearDown() override { fs::remove_all(base_); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    static constexpr std::size_t kMax = 4096;
    fs::path base_;
    fs::path folder_;
};

TEST_F(FileInFolderTest, OnlyRegularFilesBelowTheFolderWithinTheSizeAreRead) {
    using R = TFileInFolderResult;
    // A ".." is refused even where it would resolve inside, as in "sheets/../page.htm". The folder
    // itself, named by "" or ".", counts as Outside, whereas the subfolder "sheets" is NotRegular.
    const struct {
        std::string Path;
        R Result;
    } cases[] = {
        {"page.htm", R::Read},
        {"sheets/a.css", R::Read},
        {"./sheets//a.css", R::Read},
        {"full.css", R::Read},
        {"over.css", R::TooLarge},
        {"sparse.css", R::TooLarge},
        {"pipe.css", R::NotRegular},
        {"sheets", R::NotRegular},
        {"missing.css", R::Missing},
        {"missing/a.css", R::Missing},
        {"page.htm/a.css", R::Missing},
        // Links lead nowhere, not even back into the folder.
        {"zero.css", R::Outside},
        {"page-link.htm", R::Outside},
        {"outside-link.css", R::Outside},
        {"devices/zero", R::Outside},
        {"sheets-link/a.css", R::Outside},
        {"../outside.css", R::Outside},
        {"sheets/../../outside.css", R::Outside},
        {"sheets/../page.htm", R::Outside},
        {"/dev/zero", R::Outside},
        {"", R::Outside},
        {".", R::Outside},
    };
    for (const auto& c : cases) {
        const TFileInFolder file = ReadFileInFolder(folder_.string(), c.Path, kMax);
        EXPECT_EQ(file.Result, c.Result) << c.Path;
        EXPECT_EQ(file.Read(), c.Result == R::Read) << c.Path;
        // A refused file hands back no bytes at all, so over.css does not yield its first 4096.
        if (!file.Read()) {
            EXPECT_TRUE(file.Bytes.empty()) << c.Path;
        }
        // The refusal text is empty exactly when the file was read.
        EXPECT_EQ(FileInFolderRefusal(file.Result, kMax).empty(), file.Read()) << c.Path;
    }
    EXPECT_EQ(ReadFileInFolder(folder_.string(), "sheets/a.css", kMax).Bytes, "p { color: green }");
    EXPECT_EQ(ReadFileInFolder(folder_.string(), "full.css", kMax).Bytes.size(), kMax);
    // A root that does not exist gives Missing, not Outside.
    EXPECT_EQ(ReadFileInFolder((base_ / "missing").string(), "page.htm", kMax).Result, R::Missing);
    // 16 << 20 is 16,777,216 bytes, which the message gives in whole megabytes.
    EXPECT_EQ(FileInFolderRefusal(R::TooLarge, std::size_t(16) << 20), "The file is larger than 16 MB.");
}

} // namespace
} // namespace torvane
