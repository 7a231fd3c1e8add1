// The JPEG frame and PNG header read before a decoder sees the bytes: the
// layouts a decoder holds whole are told apart from those it streams, and
// bytes that are cut or not read in order give no header (the picture then
// counts as held whole) without reading past them.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <string>

#include "app/kit/PictureHeaders.h"
#include "tests/support/HostilePictures.h"

namespace torvane {
namespace {

using test::CraftedJpeg;
using test::TJpegLayout;

std::string WrittenJpeg(bool progressive) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture));
    return bytes.toStdString();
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

} // namespace
} // namespace torvane
