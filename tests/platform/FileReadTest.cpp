// Files read within a bound: only a regular file of at most the bound, no
// link unless asked, and a pipe or device refused without waiting; the
// configuration file and the desktop's list of user folders read so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/TorvaneConfig.h"
#include "tests/support/TestHome.h"
#include "tests/support/WatchedPipe.h"

using namespace torvane;

namespace {

namespace fs = std::filesystem;

void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A folder of every kind of thing a file name may stand for.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(Path("small"), "small");
        Write(Path("sparse"), "");
        fs::resize_file(Path("sparse"), kMax + 1);
        fs::create_symlink(Path("small"), Path("small-link"));
        fs::create_symlink("/dev/zero", Path("zero"));
        fs::create_directory(Path("folder"));
    }
    std::string Path(const std::string& name) const { return home_.Path() + name; }

    static constexpr std::size_t kMax = 1024;
    test::TestHome home_;
    test::TWatchedPipe pipe_{home_.Path() + "pipe"};
};

} // namespace

TEST_F(FileReadTest, OnlyARegularFileWithinTheBoundIsReadAndNothingElseHoldsTheRead) {
    using R = TFileReadResult;
    const struct {
        const char* Name;
        TFileLinks Links;
        R Expected;
        const char* Refusal;
    } cases[] = {
        {"small", TFileLinks::Refused, R::Read, ""},
        {"missing", TFileLinks::Refused, R::Missing, "it does not exist"},
        {"sparse", TFileLinks::Refused, R::TooLarge, "it is larger than 1 KB"},
        {"small-link", TFileLinks::Refused, R::Outside, "it is a link"},
        {"small-link", TFileLinks::Followed, R::Read, ""},
        {"zero", TFileLinks::Refused, R::Outside, "it is a link"},
        {"zero", TFileLinks::Followed, R::NotRegular, "it is no regular file"},
        {"pipe", TFileLinks::Refused, R::NotRegular, "it is no regular file"},
        {"folder", TFileLinks::Refused, R::NotRegular, "it is no regular file"},
    };
    for (const auto& c : cases) {
        const TFileRead read = ReadFileWithin(Path(c.Name), kMax, c.Links);
        EXPECT_EQ(read.Result, c.Expected) << c.Name;
        EXPECT_EQ(read.Bytes, c.Expected == R::Read ? "small" : "") << c.Name;
        EXPECT_EQ(FileReadRefusal(read.Result, kMax, read.Error), c.Refusal) << c.Name;
    }
    // Opened without waiting to learn what it is, the pipe is never read.
    EXPECT_FALSE(pipe_.Read());
}

// The pipe the tests watch tells a read from an open: a reader that reads is
// seen however quickly it goes, one that only opens it never counts.
TEST_F(FileReadTest, TheWatchedPipeTellsAReadFromAnOpen) {
    for (int open = 0; open < 2000; ++open) {
        const int fd = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_FALSE(pipe_.Read());
    // A reader that waits in its open and takes a byte.
    const int fd = ::open(Path("pipe").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 1);
    ::close(fd);
    EXPECT_TRUE(pipe_.Read());
    EXPECT_TRUE(pipe_.Opened());
}

TEST_F(FileReadTest, TheConfigurationFileIsRefusedWithWhyUnlessARegularFileOfItsSizeALinkFollowed) {
    Write(Path("large.conf"), "");
    fs::resize_file(Path("large.conf"), TorvaneConfig::kMaxFileBytes + 1);
    Write(Path("good.conf"), "ContentHost = one:1\n");
    fs::create_symlink(Path("good.conf"), Path("link.conf"));
    const struct {
        const char* Name;
        const char* Why;
    } cases[] = {{"pipe", "it is no regular file"},
                 {"zero", "it is no regular file"},
                 {"large.conf", "it is larger than 1 MB"},
                 {"folder", "it is no regular file"}};
    for (const auto& c : cases) {
        try {
            TorvaneConfig::LoadFile(Path(c.Name));
            ADD_FAILURE() << c.Name << " must be refused";
        } catch (const EConfigError& error) {
            EXPECT_EQ(error.Message(), "Cannot read the configuration file \"" + Path(c.Name) + "\": " + c.Why + ".");
        }
    }
    EXPECT_EQ(TorvaneConfig::LoadFile(Path("good.conf")).Get(TorvaneConfig::kContentHost), "one:1");
    // The installation may keep its file elsewhere and link to it.
    EXPECT_EQ(TorvaneConfig::LoadFile(Path("link.conf")).Get(TorvaneConfig::kContentHost), "one:1");
}

TEST_F(FileReadTest, AListOfUserFoldersThatIsNoRegularFileOfItsSizeCountsAsNone) {
    const std::string config = paths::ConfigHome();
    fs::create_directories(config);
    const std::string list = config + "user-dirs.dirs";
    const std::string own = home_.Path() + "own-dirs";
    Write(own, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    std::string large = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    large.resize(64 * 1024 + 1, '#');
    {
        const test::TWatchedPipe pipe(list);
        EXPECT_EQ(paths::DocumentsFolder(), paths::HomeFolder() + "Documents/") << "a pipe";
    }
    const struct {
        const char* Case;
        std::function<void()> Make;
        const char* Documents;
    } cases[] = {
        {"a device", [&] { fs::create_symlink("/dev/zero", list); }, "Documents/"},
        {"past its size", [&] { Write(list, large); }, "Documents/"},
        // The desktop's own file may be a link to the user's own list.
        {"a link to a list", [&] { fs::create_symlink(own, list); }, "Dokumente/"},
    };
    for (const auto& c : cases) {
        fs::remove(list);
        c.Make();
        EXPECT_EQ(paths::DocumentsFolder(), paths::HomeFolder() + c.Documents) << c.Case;
    }
    fs::remove(list);
}
