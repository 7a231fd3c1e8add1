#pragma once
// The one reader of pictures that come from outside (a forum post's, a
// page's, a catalogue's, the shop's own files): what a picture costs is
// known from its bytes before any decoder sees them, and a picture is
// decoded only within bounds on everything the decoder holds, not only on
// the picture it makes, and on the work it does.
//
// - Only formats whose costs are known are read: JPEG, PNG, GIF, BMP, the
//   portable bitmaps and XBM. Not SVG (its cost grows with the drawing, not
//   its size), XPM (with its colour table: 800,000 colours of a 10 x 10
//   picture hold 49 MB) nor icon files (an icon's header need not give the
//   size of the picture inside).
// - Past MaxNaturalPixels a picture is refused unread.
// - A picture the decoder holds whole whatever size it is decoded at (a
//   progressive JPEG's coefficients, an interlaced or 16-bit PNG, the formats
//   that cannot decode scaled) counts its whole size, and is refused past
//   MaxPixels.
// - The others are decoded scaled down to MaxPixels (and the size wanted)
//   while decoding; the larger picture a scaled decode passes through counts.
// - A JPEG or PNG is decoded without the parts that do not make its pixels
//   (comments, texts, profiles), which a decoder would keep however large,
//   already while it reads the header, a GIF without what its first frame
//   does not need (PictureHeaders.h).
// - What a few bytes can make a decoder work for is counted from the bytes
//   (PictureHeaders.h): a JPEG of more than MaxJpegScans scans is refused,
//   as is a PNG whose data inflates past what its rows need, or a GIF whose
//   codes stand for more pixels than its frame holds.
// - A decode that runs past MaxDecodeCpu of its thread's processor time
//   (a busy machine stops none) is stopped at the decoder's next read, as
//   is one whose stop is requested meanwhile. The time counts from the
//   header's first read: what is inflated to price a PNG counts, and is
//   stopped the same way.
// - A page's decodes together: at most MaxPageDecodes of them, and at most
//   MaxPageDecodeCpu of processor time, each given at most MaxDecodeCpu of
//   what is left a quarter of a second at a time (so that slow decodes do
//   not hold back ordinary ones while the page has time left); a decode is
//   stopped once the page's time is spent, and the pictures past that are
//   not decoded.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace torvane {

struct TPictureLimits {
    // The largest picture decoded, in pixels; also the largest a format that
    // holds the whole picture while decoding may be.
    qint64 MaxPixels = 4'000'000;
    // The largest picture read at all, in pixels (16,000 x 16,000).
    qint64 MaxNaturalPixels = 256'000'000;
    // The decoded pictures of one page, in bytes.
    qint64 MaxPageBytes = qint64(64) << 20;
    // What one page's decodes hold on their way beside the pictures they
    // make, in bytes: a picture whose decode alone would hold more is
    // refused; a decode waits while others hold the room it needs.
    qint64 MaxDecodingBytes = qint64(64) << 20;
    // The side of the square a picture without a given size holds in a page
    // while it is on its way.
    int PlaceholderSide = 16;
    // The scans of a JPEG: a progressive decoder passes over every block of
    // a scan's components once for each. A usual progressive picture has 10
    // (6 in grey), the longest scripts of encoders a few dozen; 256 leaves
    // room for any of them and keeps the scans of a picture within MaxPixels
    // to a few hundred milliseconds.
    int MaxJpegScans = 256;
    // The processor time of one decode. The slowest pictures within the
    // other limits take under half a second (the largest JPEG read, shown
    // small), but the largest PNGs, which are inflated whole: one past about
    // 130 million pixels is stopped.
    std::chrono::milliseconds MaxDecodeCpu{2000};
    // The decodes of one page, and their processor time together. A post or
    // page of ordinary pictures takes a small part of either (six camera
    // photos and screenshots: about 60 ms); four pictures that each take
    // MaxDecodeCpu spend the time.
    int MaxPageDecodes = 256;
    std::chrono::milliseconds MaxPageDecodeCpu{8000};
    // The decoding thread's processor time, asked on that thread; none: its
    // own clock. Tests give a clock of their own, so that a decode runs out
    // of its time at the same point however fast the machine runs.
    std::chrono::nanoseconds (*ProcessorTime)() = nullptr;
};

// Why a picture was not made.
enum class TPictureRefusal {
    None,
    NoPicture,      // no picture at all, or one whose decoder failed
    Format,         // a format not read here
    TooLarge,       // past MaxNaturalPixels, or held whole past MaxPixels
    DecoderMemory,  // its decode alone would hold more than MaxDecodingBytes
    TooManyScans,   // a JPEG of more than MaxJpegScans scans
    DataPastPixels, // a PNG's data inflating past its rows, a GIF's codes past its frame
    NoRoom,         // no room beside the page's other pictures
    TooLong,        // its decode ran past MaxDecodeCpu
    Stopped,        // a stop was requested
    File,           // a file that is no regular file of bounded size (a link, FIFO, device, folder)
    PageSpent,      // the page's decodes reached MaxPageDecodes or spent MaxPageDecodeCpu
};

// Whether a file named with Suffix (no dot, any case) is of a format read
// here.
bool IsReadPictureSuffix(const QString& suffix);

// What decoding a picture costs, known from its header.
struct TPictureCost {
    QSize Natural;          // the picture's own size
    QSize Decoded;          // the size it is decoded at
    qint64 Decoding = 0;    // bytes the decoder holds on its way, beside the picture
    qint64 Picture = 0;     // bytes of the decoded picture, at most
    bool HeldWhole = false; // the decoder holds the whole picture whatever size it decodes
};

// The cost of decoding Bytes at most as large as Wanted (a side of 0: not
// given; never enlarged) and MaxPixels; none when the picture is refused
// unread (no picture, a format not read here, past the limits, its decode
// alone holding more than MaxDecodingBytes, more work than its pixels), with
// why in Refusal when given.
std::optional<TPictureCost> PictureCost(const QByteArray& bytes, QSize wanted, const TPictureLimits& limits,
                                        TPictureRefusal* refusal = nullptr);

// The room of one page's pictures: what the decoded ones keep (at most
// MaxPageBytes) and what the decodes on their way hold beside them (at most
// MaxDecodingBytes); and the page's decodes, by count and processor time.
// Shared by the page's workers.
class TPictureBudget {
public:
    explicit TPictureBudget(const TPictureLimits& limits);

    // A decode of the page begins: the processor time it is given first (at
    // most a quarter of a second, and MaxDecodeCpu, of what the page has
    // left). None once the page's decodes are spent (PageSpent) or Stop is
    // requested; waits while decodes on their way hold what is left.
    std::optional<std::chrono::nanoseconds> Begin(const std::stop_token& stop, TPictureRefusal* refusal = nullptr);
    // More time for a decode on its way that used what it was given: at most
    // Wanted and a quarter of a second of what the page has left; none once
    // nothing is left.
    std::chrono::nanoseconds Extend(std::chrono::nanoseconds wanted);
    // A decode is over: given Given in all, it took Used.
    void End(std::chrono::nanoseconds given, std::chrono::nanoseconds used);
    // No decode of the page begins any more: they reached MaxPageDecodes or
    // spent MaxPageDecodeCpu.
    bool Spent() const;

    // Room for a decode of Cost. False when it can never have it (its picture
    // finds no room beside the pictures kept, or it holds more than a page's
    // decodes may) and once Stop is requested; waits while other decodes
    // hold the room it needs.
    bool Take(const TPictureCost& cost, const std::stop_token& stop);
    // The decode of Cost is over: what it held is given back, and its picture
    // keeps Kept bytes of what it took (0: none).
    void Settle(const TPictureCost& cost, qint64 kept);

    qint64 PictureBytes() const;
    qint64 DecodingBytes() const;
    // The most the page's pictures and decodes held together.
    qint64 PeakBytes() const;
    // The decodes begun, and the processor time of those over.
    int Decodes() const;
    std::chrono::nanoseconds DecodeCpu() const;

private:
    const qint64 maxPictureBytes_;
    const qint64 maxDecodingBytes_;
    const int maxDecodes_;
    const std::chrono::nanoseconds maxPageCpu_;
    const std::chrono::nanoseconds sliceCpu_;
    mutable std::mutex lock_;
    std::condition_variable_any released_;
    qint64 pictureBytes_ = 0;
    qint64 decodingBytes_ = 0;
    qint64 peakBytes_ = 0;
    int decodes_ = 0;
    int running_ = 0; // decodes begun and not over
    std::chrono::nanoseconds spentCpu_{0};
    std::chrono::nanoseconds heldCpu_{0};
};

// Reads Bytes as a picture within Limits and Budget (see above), turned as
// its own orientation says when Orient is set. A null picture when there is
// none, when it is refused, and when Stop was requested, with why in
// Refusal when given. Runs on a worker: a decode may take MaxDecodeCpu.
QImage DecodeBoundedPicture(const QByteArray& bytes, QSize wanted, const TPictureLimits& limits, TPictureBudget& budget,
                            const std::stop_token& stop = {}, bool orient = false, TPictureRefusal* refusal = nullptr);

// The same for the picture in the regular file at Path of at most
// MaxFileBytes, decoded alone; a null picture for anything else: a link, a
// FIFO or a device is refused unread and never waited for
// (platform/FileRead.h).
QImage ReadBoundedPictureFile(const QString& path, qint64 maxFileBytes, QSize wanted, const TPictureLimits& limits,
                              bool orient = false, TPictureRefusal* refusal = nullptr,
                              const std::stop_token& stop = {});

// A picture file the shop keeps (a photo of an install, the company's
// logo): its folder may hold anything, so it is read as every picture from
// outside, turned as it says, from a regular file of at most
// kMaxShopPictureFileBytes (a camera's photos are well within it). The shop
// may keep its files elsewhere and link to them: a link is followed, and
// what it leads to is checked once opened, as any file (a FIFO, device or
// folder behind it is refused unread). Why a picture was not made, as the
// end of a sentence, in Why when given.
inline constexpr qint64 kMaxShopPictureFileBytes = qint64(32) << 20;
QImage ReadShopPictureFile(const QString& path, QSize wanted, const std::stop_token& stop = {},
                           TPictureRefusal* refusal = nullptr, std::string* why = nullptr);

// Why a picture was not made, as the end of a sentence ("it is too large a
// picture"); empty for None.
std::string PictureRefusalText(TPictureRefusal why);

} // namespace torvane
