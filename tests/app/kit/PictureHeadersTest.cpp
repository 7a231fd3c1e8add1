// The JPEG frame and PNG header read before a decoder sees the bytes: the
// layouts a decoder holds whole are told apart from those it streams, and
// bytes that are cut or not read in order give no header (the picture then
// counts as held whole) without reading past them. The parts a decoder
// would keep however large are left out without changing a pixel.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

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

} // namespace
} // namespace torvane
