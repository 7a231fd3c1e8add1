// The disk cache: least-recently-used eviction with its files, keys without
// regard to case, file names from the key's extension, and the index file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/SysUtils.h"
#include "tests/support/TestHome.h"
#include "tests/support/WatchedPipe.h"
#include "utils/hvDiskCache.h"
#include "utils/kbxMiscFuncs.h"

namespace fs = std::filesystem;

namespace torvane {
namespace {

// Each test gets its own temporary folder with the cache one level below it, so a test can put
// files beside the cache folder and still have them removed at the end.
class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Cache folder is only named here. The first Put creates it, which lets a test put
        // something else in its place first.
        folder_ = test::MakeTempFolder("torvane-cache-") + "Cache/";
        cache_.SetFolder(folder_);
        cache_.SetIndexFileName("cache.dat");
    }
    void TearDown() override {
        std::error_code ec;
        // The path ends in a slash, so the first parent_path only strips that and the second
        // reaches the temporary folder. The error code keeps a failed removal from throwing.
        fs::remove_all(fs::path(folder_).parent_path().parent_path(), ec);
    }
    static std::string Key(int i) { return "http://host/images/post" + std::to_string(i) + ".jpg"; }

    std::string folder_;
    ThvDiskCache cache_;
};

TEST_F(DiskCacheTest, TheEntryBeyondCapacityEvictsTheLeastRecentlyUsedFile) {
    for (int i = 0; i < 250; ++i)
        cache_.Put(Key(i), "image " + std::to_string(i));
    // Get counts as a use and moves entry 0 to the end of the list. The front, index 0, is the
    // next to be evicted and now holds key 1.
    const std::string oldest = cache_.Get(Key(0)); // protects entry 0
    const std::string secondOldest = folder_ + cache_.Files()[0];
    // Keys are held in upper case, which is how lookups ignore case.
    ASSERT_EQ(cache_.Keys()[0], UpperCaseAscii(Key(1)));
    ASSERT_TRUE(fs::exists(secondOldest));

    // The capacity is 250 unless set, so this 251st entry pushes out key 1 together with its file.
    cache_.Put(Key(250), "image 250");

    EXPECT_EQ(cache_.Count(), 250u);
    EXPECT_FALSE(fs::exists(secondOldest));
    // A key that is not in the cache gives an empty path, not an error.
    EXPECT_TRUE(cache_.Get(Key(1)).empty());
    EXPECT_EQ(FileToString(oldest), "image 0");
    EXPECT_EQ(FileToString(cache_.Get(Key(250))), "image 250");
    // Only the entries' files remain in the folder.
    int files = 0;
    // Save has not run, so there is no index file to count. A left-over temporary or evicted file
    // would make this more than 250.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 250);
}

TEST_F(DiskCacheTest, LoweringTheCapacityEvictsDownToIt) {
    for (int i = 0; i < 5; ++i)
        cache_.Put(Key(i), "x");
    const std::string first = folder_ + cache_.Files()[0];
    // A lower capacity takes effect at once, without waiting for the next Put. Of the keys 0 to 4,
    // the three oldest go and 3 and 4 stay, so 3 is now at the front.
    cache_.SetCapacity(2);
    EXPECT_EQ(cache_.Count(), 2u);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(cache_.Keys()[0], UpperCaseAscii(Key(3)));
}

TEST_F(DiskCacheTest, KeysMatchWithoutCaseAndAStoredKeyKeepsItsFile) {
    cache_.Put("http://Host/A.png", "first");
    cache_.Put("http://host/b.png", "other");
    const std::string path = cache_.Get("HTTP://HOST/a.PNG");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(cache_.Keys().back(), "HTTP://HOST/A.PNG");

    // This moves b behind a, so the check on the last key below can only pass if Put on a known
    // key also counts as a use.
    cache_.Get("http://host/b.png");
    cache_.Put("http://host/a.png", "second");
    EXPECT_EQ(cache_.Count(), 2u);
    // A second Put under a known key rewrites the same file instead of choosing a new name, so a
    // path handed out earlier stays valid and shows the new content.
    EXPECT_EQ(cache_.Get("http://host/a.png"), path);
    EXPECT_EQ(FileToString(path), "second");
    EXPECT_EQ(cache_.Keys().back(), "HTTP://HOST/A.PNG");
    EXPECT_TRUE(cache_.Get("http://host/c.png").empty());
}

TEST(DiskCacheNames, TheExtensionComesFromTheLastPathSegmentOnly) {
    // The extension keeps its case and may have at most eight characters after the dot: abcdefgh
    // passes, abcdefghi gives none. A character such as ? or $ in it, or nothing after the dot,
    // also gives none. A dot ahead of the last slash or backslash belongs to a folder and does not
    // count.
    const struct {
        const char* Key;
        const char* Extension;
    } cases[] = {
        {"http://host/images/photo.jpg", ".jpg"},
        {"http://host/images/photo.JPEG", ".JPEG"},
        {"http://host/images.d/photo", ""},
        {"http://host/images/photo", ""},
        {"http://host/images/photo.", ""},
        {"http://host/images/photo.abcdefgh", ".abcdefgh"},
        {"http://host/images/photo.abcdefghi", ""},
        {"http://host/images/photo.jpg?size=2", ""},
        {"http://host/images/photo.a/b", ""},
        {"http://host/images/photo.a\\b", ""},
        {"http://host/x.j$g", ""},
        {"c:photo.png", ".png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThvDiskCache::KeyExtension(c.Key), c.Extension) << c.Key;
}

TEST_F(DiskCacheTest, CachedFilesAreNamedByAGuidAndTheExtension) {
    cache_.Put("http://host/a.gif", "g");
    cache_.Put("http://host/plain", "p");
    const std::string gif = cache_.Files()[0];
    const std::string plain = cache_.Files()[1];
    // A GUID in braces takes 38 characters, and ".gif" adds 4. The closing brace is therefore at
    // index 37, where the substring below starts.
    EXPECT_EQ(gif.size(), 38u + 4u);
    EXPECT_EQ(gif.front(), '{');
    EXPECT_EQ(gif.substr(37), "}.gif");
    EXPECT_EQ(plain.size(), 38u);
    EXPECT_EQ(plain.back(), '}');
    EXPECT_NE(gif.substr(0, 38), plain);
}

TEST_F(DiskCacheTest, AFailedWriteAddsNoEntry) {
    // The cache folder is a file, so nothing can be written into it.
    fs::create_directories(fs::path(folder_).parent_path().parent_path());
    // Without its trailing slash the path is the cache folder's own name, now taken by a regular
    // file.
    StringToFile(fs::path(folder_).parent_path().string(), "not a folder");
    EXPECT_ANY_THROW(cache_.Put("http://host/a.png", "data"));
    // The entry is recorded only once its file is written, so a failure leaves no key without a
    // file.
    EXPECT_EQ(cache_.Count(), 0u);
}

TEST_F(DiskCacheTest, TheIndexSurvivesSaveAndLoadInOrder) {
    cache_.Put("http://host/1.png", "1");
    cache_.Put("http://host/2.png", "2");
    cache_.Put("http://host/3.png", "3");
    // This use moves 1 behind 2 and 3, so the index must list 2, 3, 1.
    cache_.Get("http://host/1.png");
    cache_.Save();
    // Each line is key, semicolon, file name and CR LF, from the least to the most recently used.
    // Line order is thus eviction order, and Load restores it.
    EXPECT_EQ(FileToString(folder_ + "cache.dat"), "HTTP://HOST/2.PNG;" + cache_.Files()[0] + "\r\nHTTP://HOST/3.PNG;" +
                                                       cache_.Files()[1] + "\r\nHTTP://HOST/1.PNG;" +
                                                       cache_.Files()[2] + "\r\n");

    ThvDiskCache loaded;
    loaded.SetFolder(folder_);
    loaded.SetIndexFileName("cache.dat");
    loaded.Load();
    EXPECT_EQ(loaded.Keys(), cache_.Keys());
    EXPECT_EQ(loaded.Files(), cache_.Files());
    // This comes after the list comparisons because Get reorders the entries.
    EXPECT_EQ(FileToString(loaded.Get("http://host/3.png")), "3");
}

TEST_F(DiskCacheTest, IndexLinesNamingNoPlainFileInTheFolderAreSkipped) {
    fs::create_directories(folder_);
    // Only the first and last lines load. The first gives key A and file B, with the further
    // fields ignored, and the last counts without a line end. The others lack a file or a key, or
    // name something with a slash, a backslash or "..". Neither B nor f.gif exists on disk, so
    // Load does not check for that.
    StringToFile(folder_ + "cache.dat", "A;B;C.png;x.png\r\nNOFILE\r\n\r\nK;../escaped.txt\r\nK2;/etc/passwd\r\n"
                                        "K3;..\r\nK4;sub\\x.png\r\n;nokey.png\r\nlast;f.gif");
    // Load adds to what the cache already holds: this entry stays at index 0 and the loaded ones
    // follow, which makes three.
    cache_.Put("http://host/kept.png", "k");
    cache_.Load();
    ASSERT_EQ(cache_.Count(), 3u);
    EXPECT_EQ(cache_.Keys()[1], "A");
    EXPECT_EQ(cache_.Files()[1], "B");
    EXPECT_EQ(cache_.Keys()[2], "last");
    EXPECT_EQ(cache_.Files()[2], "f.gif");
    // A missing index leaves the cache as it is.
    ThvDiskCache empty;
    empty.SetFolder(folder_ + "none/");
    empty.SetIndexFileName("cache.dat");
    empty.Load();
    EXPECT_EQ(empty.Count(), 0u);
}

// An index that is no regular file of the cache's size counts as none, is
// never read or waited on, and the next save puts an index in its place.
TEST_F(DiskCacheTest, AnIndexThatIsNoRegularFileOfItsSizeCountsAsNoneAndIsReplaced) {
    fs::create_directories(folder_);
    const std::string index = folder_ + "cache.dat";
    // A valid index line, so following the link to it would load one entry and fail the count of
    // 0.
    StringToFile(folder_ + "real.dat", "K;kept.png\r\n");
    const struct {
        const char* Case;
        std::function<void()> Make;
    } cases[] = {
        {"a link to an index", [&] { fs::create_symlink(folder_ + "real.dat", index); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", index); }},
        {"an index past its size",
         [&] {
             StringToFile(index, "K;kept.png\r\n");
             // The shift binds before the "or", so this is 4 MiB plus one byte, 4194305. The valid
             // first line would load if the size were not checked.
             fs::resize_file(index, std::uintmax_t(4) << 20 | 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Make();
        ThvDiskCache cache;
        cache.SetFolder(folder_);
        cache.SetIndexFileName("cache.dat");
        cache.Load();
        EXPECT_EQ(cache.Count(), 0u);
        cache.Put("http://host/new.png", "n");
        cache.Save();
        // Save replaces the link itself instead of writing to what it points at.
        EXPECT_FALSE(fs::is_symlink(index));
        EXPECT_EQ(FileToString(index), "HTTP://HOST/NEW.PNG;" + cache.Files()[0] + "\r\n");
        // The next case creates its own object under this name, which fails if the old one is
        // still there.
        fs::remove(index);
    }
    {
        const test::TWatchedPipe pipe(index);
        ThvDiskCache cache;
        cache.SetFolder(folder_);
        cache.SetIndexFileName("cache.dat");
        cache.Load();
        EXPECT_EQ(cache.Count(), 0u);
    }
}

TEST_F(DiskCacheTest, LinksInTheFolderAreNeitherWrittenThroughNorHandedOut) {
    const std::string outside = fs::path(folder_).parent_path().parent_path().string() + "/outside.txt";
    fs::create_directories(folder_);
    StringToFile(outside, "outside");
    // A link planted where the next write of a cached file goes.
    cache_.Put("http://host/a.png", "first");
    const std::string file = cache_.Files()[0];
    // Put writes to this name first and then gives the finished file its real name. The link must
    // be replaced, not followed.
    fs::create_symlink(outside, folder_ + file + ".partial");
    cache_.Put("http://host/a.png", "second");
    EXPECT_EQ(FileToString(outside), "outside");
    EXPECT_EQ(FileToString(folder_ + file), "second");
    // The status of the link itself is asked for, so even a link to nothing would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ + file + ".partial")));
    // A cached file replaced by a link is no longer given out.
    fs::remove(folder_ + file);
    fs::create_symlink(outside, folder_ + file);
    EXPECT_EQ(cache_.Get("http://host/a.png"), "");
    // Keys that would break an index line are refused.
    EXPECT_ANY_THROW(cache_.Put("http://host/x;../y.png", "x"));
    EXPECT_ANY_THROW(cache_.Put("http://host/x.png\r\nK;../escaped.txt", "x"));
    // The entry for a.png is still counted, although Get no longer gives out its path.
    EXPECT_EQ(cache_.Count(), 1u);
}

TEST_F(DiskCacheTest, TheFolderAndItsFilesAreTheUsersAlone) {
    cache_.Put("http://host/a.png", "a");
    cache_.Save();
    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(folder_), fs::perms::owner_all);
    EXPECT_EQ(mode(folder_ + cache_.Files()[0]), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(folder_ + "cache.dat"), fs::perms::owner_read | fs::perms::owner_write);
    // A folder left open to others by an older version is tightened.
    fs::permissions(folder_, fs::perms::all);
    // Put sets the folder's mode even when the folder already exists, not just on creating it.
    cache_.Put("http://host/b.png", "b");
    EXPECT_EQ(mode(folder_), fs::perms::owner_all);
}

TEST_F(DiskCacheTest, EvictionNeverDeletesOutsideTheCacheFolder) {
    const std::string outside = fs::path(folder_).parent_path().parent_path().string() + "/keep.txt";
    fs::create_directories(folder_);
    StringToFile(outside, "keep");
    StringToFile(folder_ + "cache.dat", "K;../keep.txt\r\n");
    cache_.Load();
    // Capacity 0 evicts every entry. The index line was refused on loading, so no entry leads to
    // keep.txt.
    cache_.SetCapacity(0);
    EXPECT_EQ(cache_.Count(), 0u);
    EXPECT_TRUE(fs::exists(outside));
}

} // namespace
} // namespace torvane
