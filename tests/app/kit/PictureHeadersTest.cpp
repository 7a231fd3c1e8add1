// The JPEG frame and PNG header read before a decoder sees the bytes: the
// layouts a decoder holds whole are told apart from those it streams, and
// bytes that are cut or not read in order give no header (the picture then
// counts as held whole) without reading past them. The parts a decoder
// would keep however large are left out without changing a pixel. What a
// decoder would work for is counted from the bytes as the decoder counts
// it: a JPEG's scans, the bytes a PNG's rows inflate to, the pixels a GIF's
// codes stand for.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/kit/PictureHeaders.h"
#include "tests/support/HostilePictures.h"

namespace torvane {
namespace {

using test::CraftedJpeg;
using test::TJpegLayout;

QImage Gradient() {
    QImage picture(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(2 * x, 3 * y, 100));
    return picture;
}

std::string Written(const char* format, bool progressive = false, QImageIOHandler::Transformations turned = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setTransformation(turned);
    writer.setText("Description", "A bezel, before and after.");
    EXPECT_TRUE(writer.write(Gradient()));
    return bytes.toStdString();
}

std::string WrittenJpeg(bool progressive) { return Written("JPEG", progressive); }

QImage Decoded(const std::string& bytes) {
    QImage picture = QImage::fromData(QByteArray::fromStdString(bytes));
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Comment and application segments of 1,000 bytes each, as a JPEG carries
// them.
std::string Segments(int count) {
    std::string segments;
    for (int segment = 0; segment < count; ++segment) {
        const char type = static_cast<char>(segment % 2 ? 0xFE : 0xE2 + segment % 12);
        segments += {'\xFF', type, 1000 >> 8, static_cast<char>(1000 & 0xFF)};
        segments += std::string(998, 'x');
    }
    return segments;
}

TEST(PictureHeaders, AJpegsLayoutSaysWhetherItsDecoderStreamsIt) {
    const struct {
        const char* Name;
        std::string Bytes;
        bool Streams;
    } cases[] = {
        {"written baseline", WrittenJpeg(false), true},
        {"written progressive", WrittenJpeg(true), false},
        {"grey baseline", CraftedJpeg(300, 200, 1, TJpegLayout::Baseline), true},
        {"progressive", CraftedJpeg(300, 200, 3, TJpegLayout::Progressive), false},
        {"a scan per component", CraftedJpeg(300, 200, 3, TJpegLayout::ScanPerComponent), false},
        // One component in its own scan is the whole picture.
        {"grey, its one scan", CraftedJpeg(300, 200, 1, TJpegLayout::ScanPerComponent), true},
    };
    for (const auto& c : cases) {
        const std::optional<TJpegFrame> frame = ReadJpegFrame(c.Bytes);
        ASSERT_TRUE(frame) << c.Name;
        EXPECT_EQ(frame->Width, c.Name[0] == 'w' ? 120 : 300) << c.Name;
        EXPECT_EQ(frame->StreamsRows(), c.Streams) << c.Name;
    }
    // Fully sampled, two bytes a coefficient: 38 x 25 blocks of 64 each.
    EXPECT_EQ(ReadJpegFrame(CraftedJpeg(300, 200, 3, TJpegLayout::Progressive))->CoefficientBytes, 3 * 38 * 25 * 128);
}

TEST(PictureHeaders, BytesCutOrOutOfOrderGiveNoHeader) {
    const std::string jpeg = CraftedJpeg(300, 200, 3, TJpegLayout::Progressive);
    const std::size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // Cut anywhere before the first scan's header is whole.
    const std::size_t scanHeaderEnd = scan + 2 + (std::size_t(static_cast<unsigned char>(jpeg[scan + 2])) << 8) +
                                      static_cast<unsigned char>(jpeg[scan + 3]);
    for (std::size_t length = 0; length < scanHeaderEnd; ++length)
        EXPECT_FALSE(ReadJpegFrame(jpeg.substr(0, length))) << length;
    EXPECT_TRUE(ReadJpegFrame(jpeg.substr(0, scanHeaderEnd)));
    // Bytes between segments, a second frame, a scan before any frame.
    std::string garbage = jpeg;
    garbage.insert(2, "xx");
    EXPECT_FALSE(ReadJpegFrame(garbage));
    const std::size_t frame = jpeg.find("\xFF\xC2");
    std::string twoFrames = jpeg;
    twoFrames.insert(scan, jpeg.substr(frame, 2 + 2 + 6 + 9));
    EXPECT_FALSE(ReadJpegFrame(twoFrames));
    EXPECT_FALSE(ReadJpegFrame("\xFF\xD8" + jpeg.substr(scan)));

    const std::string png = test::HugePng(300, 200, test::TPngLayout{16, true});
    const std::optional<TPngHeader> header = ReadPngHeader(png);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, 300);
    EXPECT_EQ(header->BitDepth, 16);
    EXPECT_TRUE(header->Interlaced);
    EXPECT_FALSE(header->StreamsRows());
    EXPECT_TRUE(ReadPngHeader(test::HugePng(300, 200))->StreamsRows());
    for (std::size_t length = 0; length < 8 + 8 + 13; ++length)
        EXPECT_FALSE(ReadPngHeader(png.substr(0, length))) << length;
}

TEST(PictureHeaders, WhatADecoderWouldKeepIsLeftOutAndThePixelsStay) {
    // Comments and application segments before the frame and between the
    // scans of a progressive picture; the orientation is kept.
    std::string turned = Written("JPEG", true, QImageIOHandler::TransformationRotate90);
    turned.insert(2, Segments(40));
    const std::size_t secondScan = turned.find("\xFF\xDA", turned.find("\xFF\xDA") + 2);
    ASSERT_NE(secondScan, std::string::npos);
    turned.insert(secondScan, Segments(40));
    const std::string kept = JpegPixelSegments(turned);
    EXPECT_LT(kept.size() + 80 * 1000, turned.size());
    EXPECT_EQ(JpegPixelSegments(kept), kept);
    const auto orientedSize = [](const std::string& bytes) {
        QByteArray data = QByteArray::fromStdString(bytes);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader oriented(&buffer);
        oriented.setAutoTransform(true);
        return oriented.read().size();
    };
    EXPECT_EQ(orientedSize(kept), QSize(80, 120));
    EXPECT_EQ(orientedSize(turned), QSize(80, 120));
    EXPECT_EQ(Decoded(kept), Decoded(turned));

    // A PNG's texts are left out, its pixels and transparency stay.
    QImage clear = Gradient().convertToFormat(QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setText("Description", QString(20000, 'x'));
    ASSERT_TRUE(writer.write(clear));
    const std::string png = bytes.toStdString();
    const std::string pixels = PngPixelChunks(png);
    EXPECT_LT(pixels.size(), png.size());
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(pixels)).convertToFormat(QImage::Format_ARGB32), clear);
    EXPECT_TRUE(QImage::fromData(QByteArray::fromStdString(pixels)).text().isEmpty());

    // Cut anywhere, nothing is read past the bytes, and what cannot be
    // walked is kept as it is; what is no such picture is given back.
    for (std::size_t length = 0; length <= turned.size(); length += 7)
        EXPECT_LE(JpegPixelSegments(turned.substr(0, length)).size(), length);
    for (std::size_t length = 0; length <= png.size(); length += 3)
        EXPECT_LE(PngPixelChunks(png.substr(0, length)).size(), length);
    EXPECT_EQ(JpegPixelSegments("GIF89a"), "GIF89a");
    EXPECT_EQ(PngPixelChunks("\xFF\xD8\xFF"), "\xFF\xD8\xFF");
}

TEST(PictureHeaders, AJpegsScansAreCountedToItsEnd) {
    const std::string progressive = WrittenJpeg(true);
    const std::string manyScans = test::ManyScanJpeg(300, 200, 40);
    // Where the 21st scan begins.
    std::size_t scan21 = 0;
    for (int scan = 0; scan < 21; ++scan)
        scan21 = manyScans.find("\xFF\xDA", scan21 + 1);
    ASSERT_NE(scan21, std::string::npos);
    const struct {
        const char* Name;
        std::string Bytes;
        int Scans;
    } cases[] = {
        {"baseline", WrittenJpeg(false), 1},
        {"progressive", progressive, 10},
        {"a scan per component", CraftedJpeg(300, 200, 3, TJpegLayout::ScanPerComponent), 3},
        {"many scans", manyScans, 41},
        // Comments between the scans are walked over.
        {"many scans with comments", manyScans.substr(0, scan21) + Segments(30) + manyScans.substr(scan21), 41},
        // Cut: the scans up to there.
        {"cut before a scan", manyScans.substr(0, scan21), 20},
        {"cut in a scan's header", manyScans.substr(0, scan21 + 5), 20},
        {"cut in a scan's data", manyScans.substr(0, scan21 + 13), 21},
        {"no JPEG", "GIF89a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegScanCount(c.Bytes), c.Scans) << c.Name;
}

TEST(PictureHeaders, APngsRowsAreWhatItsDataMayInflateTo) {
    const struct {
        const char* Name;
        TPngHeader Header;
        std::int64_t Bytes;
    } cases[] = {
        {"1 x 1 RGB", {1, 1, 8, 2, false}, 4},
        {"300 x 200 RGB", {300, 200, 8, 2, false}, 200 * 901},
        {"16-bit RGB and alpha", {10, 3, 16, 6, false}, 3 * 81},
        {"1-bit grey", {9, 2, 1, 0, false}, 2 * 3},
        {"4-bit palette", {3, 1, 4, 3, false}, 3},
        // Adam7's seven passes of 8 x 8: 1, 1, 2, 2x2, 4x2, 4x4, 8x4 pixels.
        {"interlaced 8 x 8 grey", {8, 8, 8, 0, true}, 2 + 2 + 3 + 2 * 3 + 2 * 5 + 4 * 5 + 4 * 9},
        {"interlaced 1 x 1 grey", {1, 1, 8, 0, true}, 2},
        {"largest", {0x7FFFFFFF, 0x7FFFFFFF, 16, 6, true}, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngRowBytes(c.Header), c.Bytes) << c.Name;

    const std::string png = test::PngInflatingPastItsRows(300, 200, 0);
    const std::int64_t rows = PngRowBytes(*ReadPngHeader(png));
    using I = TPngInflation;
    EXPECT_EQ(PngDataInflation(png, rows), I::Within);
    EXPECT_EQ(PngDataInflation(png, rows - 1), I::Past);
    // Split into many chunks, the same.
    const std::string interlaced = test::HugePng(300, 200, test::TPngLayout{8, true});
    const std::int64_t interlacedRows = PngRowBytes(*ReadPngHeader(interlaced));
    EXPECT_EQ(PngDataInflation(interlaced, interlacedRows), I::Within);
    EXPECT_EQ(PngDataInflation(interlaced, interlacedRows - 1), I::Past);
    const std::string past = test::PngInflatingPastItsRows(1, 1, 64);
    EXPECT_EQ(PngDataInflation(past, 1 << 20), I::Past);
    // Asked before each piece: ended where it answers no, nothing inflated
    // after it.
    int asked = 0;
    EXPECT_EQ(PngDataInflation(past, std::int64_t(1) << 40, [&asked] { return ++asked < 3; }), I::Stopped);
    EXPECT_EQ(asked, 3);
    asked = 0;
    EXPECT_EQ(PngDataInflation(past, 1 << 20, [&asked] { return ++asked > 0; }), I::Past);
    EXPECT_GE(asked, (1 << 20) / (64 << 10));
    // Cut anywhere, nothing is read past the bytes.
    for (std::size_t length = 0; length <= png.size(); length += 5)
        PngDataInflation(png.substr(0, length), rows);
}

TEST(PictureHeaders, AGifsFirstFrameIsKeptWithThePixelsItsCodesStandFor) {
    const std::string gif = test::RestoredFrameGif(300, 200);
    const std::optional<TGifFrame> frame = ReadGifFrame(gif);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width, 300);
    EXPECT_EQ(frame->Height, 200);
    EXPECT_EQ(frame->CodedPixels, 300 * 200);
    // The codes of the hostile GIF: the chain of strings of 1 to 3,838
    // pixels, then the longest again and again.
    const std::int64_t chain = 1 + (3838LL * 3839 / 2 - 1);
    EXPECT_EQ(ReadGifFrame(test::GifCodingPastItsFrame(100, 100, 0))->CodedPixels, chain);
    EXPECT_EQ(ReadGifFrame(test::GifCodingPastItsFrame(100, 100, 1000))->CodedPixels, chain + 1000 * 3838);

    // A second frame and blocks of text are left out, the first frame's
    // pixels stay.
    std::string animated = gif.substr(0, gif.size() - 1);
    const std::string comment = {'\x21', '\xFE', 5, 'h', 'e', 'l', 'l', 'o', 0};
    const std::size_t frameAt = gif.find('\x2C', 13 + 256 * 3);
    ASSERT_NE(frameAt, std::string::npos);
    animated.insert(frameAt, comment);
    animated += gif.substr(13 + 256 * 3, gif.size() - 1 - (13 + 256 * 3)) + ";";
    const std::string first = GifFirstFrame(animated);
    EXPECT_EQ(first.size(), gif.size());
    EXPECT_EQ(Decoded(first), Decoded(gif));
    EXPECT_EQ(GifFirstFrame(first), first);
    EXPECT_EQ(ReadGifFrame(first)->CodedPixels, 300 * 200);
    // Cut anywhere, nothing is read past the bytes.
    for (std::size_t length = 0; length <= animated.size(); length += 97) {
        EXPECT_LE(GifFirstFrame(animated.substr(0, length)).size(), length + 1);
        ReadGifFrame(animated.substr(0, length));
    }
    EXPECT_EQ(GifFirstFrame("\x89PNG"), "\x89PNG");
    EXPECT_FALSE(ReadGifFrame("GIF89a"));
}

} // namespace
} // namespace torvane
