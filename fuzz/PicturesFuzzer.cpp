// The one reader of pictures from outside on arbitrary bytes: byte 0 picks
// the size asked for (bits 0-1: none, a dot, a thumbnail's width, a box) and
// the limits (bit 2: the program's own, or small ones, so that short inputs
// reach every cap: pixels, decoding room, scans); the rest is the picture.
//
// What the bytes cost is read first (PictureCost) and the picture decoded
// within a page's budget (DecodeBoundedPicture). A refusal from the bytes
// must be the decode's refusal too, for the same reason; a picture made must
// be no larger than its cost said, in pixels or bytes; either way the
// budget holds nothing of the decode afterwards but the picture kept. The
// readers of the bytes (the JPEG frame, scans and segments, the PNG header,
// rows and chunks, the GIF frame) must keep within the bytes and never grow
// them. Anything else (a crash, a sanitizer report, a decode that runs past
// its processor time into a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes seeds there
// first: small pictures of every format read (baseline and progressive
// JPEG, plain, interlaced and 16-bit PNG, GIF, BMP, the portable bitmaps,
// XBM) and the hostile shapes of the tests, small (many scans, data past a
// PNG's rows, codes past a GIF's frame).
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "app/kit/BoundedPicture.h"
#include "app/kit/PictureHeaders.h"
#include "tests/support/HostilePictures.h"

using namespace torvane;

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

std::string Written(const char* format, QImage::Format pixels, bool progressive = false) {
    QImage picture(24, 16, pixels);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 10, y * 15, 90, 128 + x));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes.toStdString();
}

void WriteSeeds(const std::string& folder) {
    const std::string pictures[] = {
        Written("JPEG", QImage::Format_RGB32),
        Written("JPEG", QImage::Format_RGB32, true),
        Written("PNG", QImage::Format_ARGB32),
        Written("BMP", QImage::Format_RGB32),
        Written("PPM", QImage::Format_RGB32),
        Written("PGM", QImage::Format_Grayscale8),
        Written("PBM", QImage::Format_Mono),
        Written("XBM", QImage::Format_Mono),
        test::HugePng(20, 12, test::TPngLayout{8, true}),
        test::HugePng(20, 12, test::TPngLayout{16, false}),
        test::RestoredFrameGif(20, 12),
        test::CraftedJpeg(40, 24, 3, test::TJpegLayout::ScanPerComponent),
        test::ManyScanJpeg(64, 64, 300),
        test::PngInflatingPastItsRows(1, 1, 1),
        test::GifCodingPastItsFrame(10, 10, 100),
    };
    int n = 0;
    for (const std::string& picture : pictures) {
        // Byte 0: each seed with the program's limits and with the small ones.
        for (const char choice : {'\x00', '\x05'}) {
            std::ofstream out(folder + "/seed-" + std::to_string(n++), std::ios::binary);
            out << choice << picture;
        }
    }
}

TPictureLimits SmallLimits() {
    TPictureLimits limits;
    limits.MaxPixels = 64 * 64;
    limits.MaxNaturalPixels = 1024 * 1024;
    limits.MaxPageBytes = 1 << 20;
    limits.MaxDecodingBytes = 1 << 20;
    limits.MaxJpegScans = 8;
    return limits;
}

// The readers of the bytes alone: within them, never growing them.
void ReadHeaders(std::string_view bytes) {
    JpegScanCount(bytes);
    ReadJpegFrame(bytes);
    if (JpegPixelSegments(bytes).size() > bytes.size())
        Finding("the JPEG's segments grew");
    if (PngPixelChunks(bytes).size() > bytes.size())
        Finding("the PNG's chunks grew");
    // A trailer may be added to a frame that ends without one.
    if (GifFirstFrame(bytes).size() > bytes.size() + 1)
        Finding("the GIF's first frame grew");
    if (const std::optional<TGifFrame> frame = ReadGifFrame(bytes); frame && frame->CodedPixels < 0)
        Finding("a GIF's codes stand for fewer than no pixels");
    if (const std::optional<TPngHeader> header = ReadPngHeader(bytes)) {
        if (PngRowBytes(*header) < 0)
            Finding("a PNG's rows take fewer than no bytes");
        PngDataInflation(bytes, PngRowBytes(*header) / 2);
        // Stopped on its way, as a decode's time or a stop ends it.
        int pieces = 0;
        if (PngDataInflation(bytes, PngRowBytes(*header) / 2, [&pieces] { return ++pieces <= 2; }) ==
                TPngInflation::Stopped &&
            pieces != 3)
            Finding("a stopped PNG check went on");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const unsigned choice = data[0];
    const QSize wanted[] = {QSize(), QSize(1, 1), QSize(64, 0), QSize(300, 200)};
    const QSize asked = wanted[choice & 3];
    const TPictureLimits limits = (choice & 4) ? SmallLimits() : TPictureLimits();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    ReadHeaders(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));

    TPictureRefusal costRefusal = TPictureRefusal::None;
    const std::optional<TPictureCost> cost = PictureCost(bytes, asked, limits, &costRefusal);
    if (cost == std::nullopt && costRefusal == TPictureRefusal::None)
        Finding("a refusal without a reason");
    TPictureBudget budget(limits);
    TPictureRefusal refusal = TPictureRefusal::None;
    const QImage picture = DecodeBoundedPicture(bytes, asked, limits, budget, {}, false, &refusal);
    if (picture.isNull() == (refusal == TPictureRefusal::None))
        Finding("a picture and its refusal disagree");
    if (!cost && refusal != costRefusal)
        Finding("the decode refused for another reason than the bytes");
    if (!picture.isNull()) {
        if (!cost)
            Finding("a picture made of bytes refused");
        if (picture.width() > cost->Decoded.width() || picture.height() > cost->Decoded.height())
            Finding("a picture larger than its cost said");
        if (picture.sizeInBytes() > cost->Picture)
            Finding("a picture larger than its cost");
    }
    if (budget.DecodingBytes() != 0 || budget.PictureBytes() != picture.sizeInBytes())
        Finding("the budget holds what the decode let go");
    return 0;
}
