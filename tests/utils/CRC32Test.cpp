/*
 * Checks CRC-32 at two levels: UpdateCRC32 moves a raw register over bytes and leaves preset and
 * complement to its caller, while GetFileCRC32 and CalcFileCRC32 give the finished checksum of a
 * whole file. The file tests write their bytes below a TestHome and hand the path to these
 * functions. Expected values come from fixed check values, a bitwise loop or zlib, so none depends
 * on the code under test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "tests/support/TestHome.h"
#include "utils/CRC32.h"
#include "utils/SystemErrors.h"

using namespace torvane;

namespace {
std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}
} // namespace

TEST(CRC32, KnownChecksumsOfFiles) {
    test::TestHome home;
    const struct {
        std::string bytes;
        std::uint32_t crc;
        const char* text;
    } cases[] = {
        {"", 0x00000000u, "00000000"},
        {"123456789", 0xCBF43926u, "CBF43926"},
        {"a", 0xE8B7BE43u, "E8B7BE43"},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u, "414FA339"},
        {std::string("\0\0\0\0", 4), 0x2144DF1Cu, "2144DF1C"},
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile(home.Path() + "f.bin", c.bytes);
        // The unsigned value is widened, so 0xCBF43926 stays positive and a result sign-extended
        // from 32 bits would not match.
        EXPECT_EQ(GetFileCRC32(file), static_cast<std::int64_t>(c.crc)) << c.text;
        EXPECT_EQ(CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(file))), c.text);
        // Both outputs start at values no case expects: for the empty file crc must go from 1 to 0
        // and error from 7 to 0, which shows that the call sets them.
        std::uint32_t crc = 1;
        std::uint16_t error = 7;
        CalcFileCRC32(file, crc, error);
        EXPECT_EQ(crc, c.crc);
        EXPECT_EQ(error, 0);
    }
}

TEST(CRC32, UpdateCarriesTheRegisterWithoutPresetOrComplement) {
    const std::string text = "123456789";
    std::uint32_t reg = 0xFFFFFFFFu;
    UpdateCRC32(text.data(), 0, reg);
    EXPECT_EQ(reg, 0xFFFFFFFFu);
    std::uint32_t zero = 0x12345678u;
    // With a length of 0 even a null pointer is allowed, and the register keeps its value.
    UpdateCRC32(nullptr, 0, zero);
    EXPECT_EQ(zero, 0x12345678u);

    // In pieces, the same as in one go.
    for (size_t split = 0; split <= text.size(); ++split) {
        // The caller supplies the preset here and the complement in the check. Splits 0 and 9 make
        // one of the two pieces empty.
        std::uint32_t r = 0xFFFFFFFFu;
        UpdateCRC32(text.data(), static_cast<std::uint32_t>(split), r);
        UpdateCRC32(text.data() + split, static_cast<std::uint32_t>(text.size() - split), r);
        EXPECT_EQ(~r, 0xCBF43926u) << split;
    }
    // Any register is carried through the bare table update (bitwise here).
    auto reference = [](std::uint32_t r, const std::string& bytes) {
        // Reflected form: each byte enters at the low end, and the register shifts right once per
        // bit.
        for (unsigned char b : bytes) {
            r ^= b;
            for (int k = 0; k < 8; ++k)
                r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        }
        return r;
    };
    for (std::uint32_t start : {0u, 1u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
        std::uint32_t r = start;
        UpdateCRC32(text.data(), static_cast<std::uint32_t>(text.size()), r);
        EXPECT_EQ(r, reference(start, text)) << start;
    }
}

TEST(CRC32, LargeFilesAreReadInPieces) {
    test::TestHome home;
    // 3,145,745 bytes: the odd 17 leaves a short last piece for any even buffer size. The fixed
    // seed repeats the same bytes on each run.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    std::mt19937 random(5);
    for (char& b : bytes)
        b = static_cast<char>(random());
    const std::string file = WriteFile(home.Path() + "large.bin", bytes);
    // zlib's crc32 does preset and complement itself, so starting from 0 gives the finished
    // checksum.
    const auto expected = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    EXPECT_EQ(GetFileCRC32(file), static_cast<std::int64_t>(expected));
}

TEST(CRC32, FileOpenForWritingElsewhereStillYieldsItsChecksum) {
    test::TestHome home;
    const std::string file = WriteFile(home.Path() + "open.bin", "123456789");
    // Opened without O_TRUNC, so the nine bytes stay, and closed only after the checksum is taken.
    const int writer = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(GetFileCRC32(file), 0xCBF43926);
    ::close(writer);
}

TEST(CRC32, FilesThatCannotBeOpenedRaise) {
    test::TestHome home;
    const std::string missing = home.Path() + "missing.bin";
    try {
        GetFileCRC32(missing);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
    }
    std::uint32_t crc = 0;
    std::uint16_t error = 0;
    EXPECT_THROW(CalcFileCRC32(missing, crc, error), EFOpenError);
    EXPECT_THROW(GetFileCRC32(home.Path()), EFOpenError); // a folder
}
