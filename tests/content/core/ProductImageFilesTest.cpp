// Local copies of product images: their names (extension rules, hostile
// names kept inside the folder), when a copy is fetched, and replacing a
// copy only with a complete file.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/core/uProductImageFiles.h"
#include "tests/support/TestHome.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {
namespace {

// Checks how a product image gets its local path, when it is fetched and how its file is replaced.
// The path is built from the product image folder, the numeric id and at most an extension from
// the given file name, so no folder part of that name survives. An extension counts only after the
// last slash or backslash, with one to eight plain characters: jpeg2000 is kept and jpeg2000x is
// dropped. The replacement test works on real files below a test home folder, while the others
// only compute values.
TEST(ProductImageFiles, LocalNamesAreTheIdAndASafeExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"KA-D700_FRONT.JPG", "/data/Product Images/9003.JPG"},
        {"manual.pdf", "/data/Product Images/9003.pdf"},
        {"archive.tar.gz", "/data/Product Images/9003.gz"},
        {"README", "/data/Product Images/9003"},
        {"", "/data/Product Images/9003"},
        {"trailing.", "/data/Product Images/9003"},
        {"photo.jpeg2000", "/data/Product Images/9003.jpeg2000"},
        {"photo.jpeg2000x", "/data/Product Images/9003"},
        {"photo.toolongext", "/data/Product Images/9003"},
        {"folder.d/README", "/data/Product Images/9003"},
        {"C:\\Docs.old\\wiring", "/data/Product Images/9003"},
        {"../../../.bashrc", "/data/Product Images/9003.bashrc"},
        {"x./../../etc/passwd", "/data/Product Images/9003"},
        {"image.j/../../x", "/data/Product Images/9003"},
        {"name.ex e", "/data/Product Images/9003"},
        {"name.p\xC3\xA9", "/data/Product Images/9003"},
        {"..\\..\\evil.exe", "/data/Product Images/9003.exe"},
    };
    for (const auto& [fileName, expected] : cases) {
        const std::string path = ProductImageLocalPath("/data/", 9003, fileName);
        EXPECT_EQ(path, expected) << fileName;
        EXPECT_EQ(std::filesystem::path(path).lexically_normal().parent_path(), "/data/Product Images") << fileName;
    }
}

// A first checksum of zero or less means that none is known, and then nothing is fetched, whatever
// the second one is. A known one fetches when it differs, also from 0.
TEST(ProductImageFiles, OnlyAKnownDifferentChecksumFetchesACopy) {
    EXPECT_FALSE(ProductImageNeedsDownload(0, 0));
    EXPECT_FALSE(ProductImageNeedsDownload(0, 1234));
    EXPECT_FALSE(ProductImageNeedsDownload(-5, 0));
    EXPECT_FALSE(ProductImageNeedsDownload(1234, 1234));
    EXPECT_TRUE(ProductImageNeedsDownload(1234, 0));
    // 4294967295 is the largest unsigned 32-bit value. Narrowed to a signed 32-bit integer it
    // would become -1 and count as unknown, so the parameter must be wider.
    EXPECT_TRUE(ProductImageNeedsDownload(4294967295LL, 1234));
}

TEST(ProductImageFiles, ACopyIsReplacedWholeOrNotAtAll) {
    test::TestHome home;
    const std::string path = home.Path() + "data/Product Images/9003.JPG";
    ASSERT_TRUE(ReplaceFileContents(path, "first"));
    EXPECT_EQ(FileToString(path), "first");
    ASSERT_TRUE(ReplaceFileContents(path, "second copy"));
    EXPECT_EQ(FileToString(path), "second copy");
    // The ".download" file next to the target must be gone after a successful replacement.
    EXPECT_FALSE(std::filesystem::exists(path + ".download"));

    // A folder in the way of the target: nothing replaced, nothing left over.
    const std::string blocked = home.Path() + "data/Product Images/blocked";
    // The inner folder keeps the blocking folder from being empty, so a file cannot take its place
    // by a rename.
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(ReplaceFileContents(blocked, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_FALSE(std::filesystem::exists(blocked + ".download"));
}

} // namespace
} // namespace torvane
