// What a picture from outside costs before its decoder sees it: the memory
// the decoder really holds (measured, not taken from the reader's own
// counts), refusals from the header of the pictures a decoder would hold
// whole past the limits, a page's decodes waiting for room rather than
// overrunning it, a stop ending a decode on its way; what a few bytes would
// make a decoder work for refused from the bytes, a decode past its time
// stopped (pricing a PNG included), a page's decodes past their count or
// time not begun, and picture files read only from regular files.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/kit/BoundedPicture.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

using test::CraftedJpeg;
using test::HugePng;
using test::TJpegLayout;
using test::TPngLayout;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
// What a decode holds beside the counted bytes: the decoders' own
// structures and tables, the allocator's rounding.
constexpr long long kUncountedBytes = 4 << 20;
// What a refusal from the header may take: the reader, its plugin, a copy of
// the bytes; far from any decode of the pictures refused.
constexpr long long kRefusalBytes = 16 << 20;

QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

QByteArray Written(QSize size, const char* format, bool progressive = false) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes;
}

// Decodes Bytes alone within Limits; the rise of resident memory meanwhile.
struct TMeasuredDecode {
    QImage Picture;
    std::optional<long long> Rise;
};
TMeasuredDecode MeasuredDecode(const QByteArray& bytes, QSize wanted, const TPictureLimits& limits) {
    TPictureBudget budget(limits);
    TMeasuredDecode decode;
    decode.Rise = test::PeakResidentRise([&] { decode.Picture = DecodeBoundedPicture(bytes, wanted, limits, budget); });
    EXPECT_EQ(budget.DecodingBytes(), 0);
    EXPECT_EQ(budget.PictureBytes(), decode.Picture.sizeInBytes());
    return decode;
}

TEST(BoundedPictures, WhatTheDecoderHoldsIsCountedBeforeItDecodes) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        QSize Wanted;
        bool HeldWhole;
    } cases[] = {
        {"baseline JPEG past MaxPixels", Written({3000, 2000}, "JPEG"), {}, false},
        // Decoded at an eighth, then scaled to one pixel.
        {"baseline JPEG of 12,000 px shown as a dot",
         Bytes(CraftedJpeg(12000, 12000, 3, TJpegLayout::Baseline)),
         {1, 1},
         false},
        {"progressive JPEG", Written({2000, 1500}, "JPEG", true), {}, true},
        // Every coefficient held (24 MB), however small it is shown.
        {"progressive JPEG shown as a dot", Bytes(CraftedJpeg(2000, 2000, 3, TJpegLayout::Progressive)), {1, 1}, true},
        {"JPEG of a scan per component",
         Bytes(CraftedJpeg(2000, 2000, 3, TJpegLayout::ScanPerComponent)),
         {40, 0},
         true},
        {"PNG past MaxPixels", Bytes(HugePng(6000, 6000)), {}, false},
        {"interlaced PNG", Bytes(HugePng(2000, 2000, TPngLayout{8, true})), {100, 100}, true},
        {"16-bit PNG", Bytes(HugePng(1400, 1400, TPngLayout{16, false})), {100, 0}, true},
        {"16-bit PNG at its size", Bytes(HugePng(1400, 1400, TPngLayout{16, false})), {}, true},
        {"BMP", Written({1500, 1500}, "BMP"), {300, 300}, true},
        // Comments a decoder would keep whole, and again as texts (60 MB),
        // unless they are left out.
        {"JPEG of 16 MB of comments", Bytes(test::JpegWithComments(16 << 20)), {}, false},
        {"JPEG of 16 MB of comments after its scan", Bytes(test::JpegWithComments(16 << 20, true)), {}, false},
        // 1.9 GB of texts inflated while its header is read, unless they
        // are left out.
        {"PNG of compressed texts", Bytes(test::PngWithCompressedTexts(50)), {}, false},
        // Its frame is kept twice.
        {"GIF", Bytes(test::RestoredFrameGif(1800, 1800)), {}, true},
        {"GIF scaled", Bytes(test::RestoredFrameGif(1800, 1800)), {90, 90}, true},
    };
    const TPictureLimits limits;
    for (const auto& c : cases) {
        const std::optional<TPictureCost> cost = PictureCost(c.Bytes, c.Wanted, limits);
        ASSERT_TRUE(cost) << c.Name;
        EXPECT_EQ(cost->HeldWhole, c.HeldWhole) << c.Name;
        const TMeasuredDecode decode = MeasuredDecode(c.Bytes, c.Wanted, limits);
        ASSERT_FALSE(decode.Picture.isNull()) << c.Name;
        EXPECT_EQ(decode.Picture.size(), cost->Decoded) << c.Name;
        EXPECT_LE(decode.Picture.sizeInBytes(), cost->Picture) << c.Name;
        if (kMemoryMeasured && decode.Rise) {
            EXPECT_LE(*decode.Rise, cost->Decoding + cost->Picture + kUncountedBytes)
                << c.Name << ": counted " << (cost->Decoding + cost->Picture) / 1024 << " kB";
        }
    }
}

TEST(BoundedPictures, PicturesADecoderHoldsWholeAreRefusedPastMaxPixelsAndAnyPastTheNaturalCapUnread) {
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        // 2.3 MB: 2.4 GB of coefficients.
        {"progressive JPEG of 20,000 px", Bytes(CraftedJpeg(20000, 20000, 3, TJpegLayout::Progressive))},
        {"grey progressive JPEG of 20,000 px", Bytes(CraftedJpeg(20000, 20000, 1, TJpegLayout::Progressive))},
        {"progressive JPEG without its scans",
         Bytes(CraftedJpeg(20000, 20000, 3, TJpegLayout::Progressive).substr(0, 200) + "\xFF\xD9")},
        {"JPEG of a scan per component", Bytes(CraftedJpeg(8000, 8000, 3, TJpegLayout::ScanPerComponent))},
        {"CMYK progressive JPEG", Bytes(CraftedJpeg(3000, 3000, 4, TJpegLayout::Progressive))},
        // Sequential, but past the cap of any picture.
        {"baseline JPEG of 20,000 px", Bytes(CraftedJpeg(20000, 20000, 1, TJpegLayout::Baseline))},
        {"interlaced PNG", Bytes(HugePng(3000, 3000, TPngLayout{8, true}))},
        {"16-bit PNG", Bytes(HugePng(2500, 2500, TPngLayout{16, false}))},
        // Formats whose cost no header gives.
        {"icon around a PNG", Bytes(test::IconAroundPng(HugePng(2500, 2500)))},
        {"drawing of many shapes", Bytes(test::SvgOfShapes(100'000))},
        {"XPM of many colours", Bytes(test::XpmOfColours(800'000))},
    };
    const TPictureLimits limits;
    for (const auto& c : cases) {
        EXPECT_FALSE(PictureCost(c.Bytes, {1, 1}, limits)) << c.Name;
        TPictureBudget budget(limits);
        QImage picture;
        const std::optional<long long> rise = test::PeakResidentRise([&] {
            picture = DecodeBoundedPicture(c.Bytes, {1, 1}, limits, budget);
        });
        EXPECT_TRUE(picture.isNull()) << c.Name;
        EXPECT_EQ(budget.PeakBytes(), 0) << c.Name;
        if (kMemoryMeasured && rise) {
            EXPECT_LT(*rise, kRefusalBytes) << c.Name;
        }
    }
}

TEST(BoundedPictures, APagesDecodesWaitForRoomAndNeverHoldMoreThanItsBounds) {
    // Each holds 24 MB of coefficients and a few of pictures on its way: one
    // at a time fits the page's room for decodes.
    const QByteArray bytes = Bytes(CraftedJpeg(2000, 2000, 3, TJpegLayout::Progressive));
    TPictureLimits limits;
    limits.MaxDecodingBytes = 40 << 20;
    const std::optional<TPictureCost> cost = PictureCost(bytes, {500, 500}, limits);
    ASSERT_TRUE(cost);
    ASSERT_GT(2 * cost->Decoding, limits.MaxDecodingBytes);
    TPictureBudget budget(limits);
    constexpr int kPictures = 6;
    std::atomic<int> decoded{0};
    const std::optional<long long> rise = test::PeakResidentRise([&] {
        std::vector<std::jthread> workers;
        for (int picture = 0; picture < kPictures; ++picture)
            workers.emplace_back([&] {
                if (!DecodeBoundedPicture(bytes, {500, 500}, limits, budget).isNull())
                    ++decoded;
            });
    });
    // None was refused for want of room another decode held for a while.
    EXPECT_EQ(decoded, kPictures);
    EXPECT_EQ(budget.DecodingBytes(), 0);
    EXPECT_LE(budget.PeakBytes(), limits.MaxDecodingBytes + kPictures * cost->Picture);
    if (kMemoryMeasured && rise) {
        EXPECT_LE(*rise, limits.MaxDecodingBytes + kPictures * cost->Picture + kUncountedBytes);
    }
}

TEST(BoundedPictures, ADecodeTooLargeForThePageOrStoppedWhileWaitingGetsNoRoom) {
    TPictureLimits limits;
    limits.MaxDecodingBytes = 1000;
    limits.MaxPageBytes = 1000;
    TPictureBudget budget(limits);
    TPictureCost holder;
    holder.Decoding = 900;
    holder.Picture = 100;
    ASSERT_TRUE(budget.Take(holder, {}));
    // Never fits: more than a page's decodes may hold, or its picture finds
    // no room beside those kept.
    TPictureCost tooLarge;
    tooLarge.Decoding = 1001;
    EXPECT_FALSE(budget.Take(tooLarge, {}));
    TPictureCost noRoom;
    noRoom.Decoding = 10;
    noRoom.Picture = 901;
    EXPECT_FALSE(budget.Take(noRoom, {}));
    // Fits once the holder is done: waits, and a stop ends the wait.
    TPictureCost waiting;
    waiting.Decoding = 200;
    waiting.Picture = 10;
    std::stop_source stop;
    std::atomic<int> answer{-1};
    std::jthread stopped([&] { answer = budget.Take(waiting, stop.get_token()) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answer, -1);
    stop.request_stop();
    stopped.join();
    EXPECT_EQ(answer, 0);
    std::jthread served([&] { answer = budget.Take(waiting, {}) ? 1 : 0; });
    budget.Settle(holder, 100);
    served.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(budget.DecodingBytes(), 200);
    EXPECT_EQ(budget.PictureBytes(), 110);
}

TEST(BoundedPictures, AStopEndsADecodeOnItsWay) {
    // About a second of decoding, at an eighth of its size.
    const QByteArray bytes = Bytes(CraftedJpeg(15000, 15000, 3, TJpegLayout::Baseline));
    const TPictureLimits limits;
    TPictureBudget budget(limits);
    std::stop_source stop;
    QImage picture(1, 1, QImage::Format_RGB32);
    std::jthread decoding([&] { picture = DecodeBoundedPicture(bytes, {}, limits, budget, stop.get_token()); });
    for (int wait = 0; wait < 10000 && budget.DecodingBytes() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.request_stop();
    decoding.join();
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(budget.DecodingBytes(), 0);
    EXPECT_EQ(budget.PictureBytes(), 0);
}

// Each of these costs its decoder seconds to minutes (a grey progressive
// JPEG of 10,000 scans 3 s, of 249,000 scans 107 s; the 1 GB PNG 3 s; the
// GIF's codes 14 s): refused for its reason before any decoder sees it.
TEST(BoundedPictures, WorkFarPastThePixelsIsRefusedFromTheBytes) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        TPictureRefusal Why;
    } cases[] = {
        {"grey progressive JPEG of 2,000 scans", Bytes(test::ManyScanJpeg(2000, 2000, 2000)),
         TPictureRefusal::TooManyScans},
        {"grey progressive JPEG of 10,000 scans", Bytes(test::ManyScanJpeg(2000, 2000, 10000)),
         TPictureRefusal::TooManyScans},
        // 4 MB, as a post's picture may be.
        {"grey progressive JPEG of 249,000 scans", Bytes(test::ManyScanJpeg(2000, 2000, 249000)),
         TPictureRefusal::TooManyScans},
        {"PNG of 1 x 1 with 1 GB of data", Bytes(test::PngInflatingPastItsRows(1, 1, 1024)),
         TPictureRefusal::DataPastPixels},
        {"PNG with 64 MB of data past its rows", Bytes(test::PngInflatingPastItsRows(300, 200, 64)),
         TPictureRefusal::DataPastPixels},
        {"GIF coding 1.5 MB past its frame", Bytes(test::GifCodingPastItsFrame(100, 100, 1'000'000)),
         TPictureRefusal::DataPastPixels},
    };
    const TPictureLimits limits;
    for (const auto& c : cases) {
        TPictureRefusal why = TPictureRefusal::None;
        EXPECT_FALSE(PictureCost(c.Bytes, {}, limits, &why)) << c.Name;
        EXPECT_EQ(why, c.Why) << c.Name;
        TPictureBudget budget(limits);
        why = TPictureRefusal::None;
        EXPECT_TRUE(DecodeBoundedPicture(c.Bytes, {}, limits, budget, {}, false, &why).isNull()) << c.Name;
        EXPECT_EQ(why, c.Why) << c.Name;
        // No decode was begun.
        EXPECT_EQ(budget.PeakBytes(), 0) << c.Name;
    }
}

TEST(BoundedPictures, WorkAsMuchAsThePixelsNeedIsDecoded) {
    const QByteArray progressive = Written({300, 200}, "JPEG", true);
    TPictureLimits exact;
    // A written progressive picture's usual scans, counted.
    exact.MaxJpegScans = 10;
    TPictureLimits fewer = exact;
    fewer.MaxJpegScans = 9;
    const TPictureLimits limits;
    const struct {
        const char* Name;
        QByteArray Bytes;
        TPictureLimits Limits;
        TPictureRefusal Why;
    } cases[] = {
        {"progressive JPEG of as many scans as allowed", progressive, exact, TPictureRefusal::None},
        {"progressive JPEG of one scan more", progressive, fewer, TPictureRefusal::TooManyScans},
        {"grey progressive JPEG of 256 scans", Bytes(test::ManyScanJpeg(2000, 2000, 255)), limits,
         TPictureRefusal::None},
        {"grey progressive JPEG of 257 scans", Bytes(test::ManyScanJpeg(2000, 2000, 256)), limits,
         TPictureRefusal::TooManyScans},
        {"PNG whose data ends with its rows", Bytes(test::PngInflatingPastItsRows(300, 200, 0)), limits,
         TPictureRefusal::None},
        {"interlaced PNG", Bytes(HugePng(300, 200, TPngLayout{8, true})), limits, TPictureRefusal::None},
        {"16-bit PNG", Bytes(HugePng(300, 200, TPngLayout{16, false})), limits, TPictureRefusal::None},
        {"PNG with 1 MB past its rows", Bytes(test::PngInflatingPastItsRows(300, 200, 1)), limits,
         TPictureRefusal::DataPastPixels},
        // A clear code before every 254 pixels: more codes than pixels.
        {"GIF", Bytes(test::RestoredFrameGif(300, 200)), limits, TPictureRefusal::None},
    };
    for (const auto& c : cases) {
        TPictureBudget budget(c.Limits);
        TPictureRefusal why = TPictureRefusal::Stopped;
        const QImage picture = DecodeBoundedPicture(c.Bytes, {}, c.Limits, budget, {}, false, &why);
        EXPECT_EQ(why, c.Why) << c.Name;
        EXPECT_EQ(picture.isNull(), c.Why != TPictureRefusal::None) << c.Name;
    }
}

TEST(BoundedPictures, ADecodePastItsProcessorTimeIsStopped) {
    // About a quarter of a second of decoding, at an eighth of its size.
    const QByteArray bytes = Bytes(CraftedJpeg(15000, 15000, 3, TJpegLayout::Baseline));
    // Qt loads its decoders once a process, at a first read: not the
    // picture's time.
    TPictureBudget warming{TPictureLimits()};
    ASSERT_FALSE(DecodeBoundedPicture(Written({16, 16}, "JPEG"), {}, TPictureLimits(), warming).isNull());
    // By the thread's own clock: far more than its header takes on a busy
    // or instrumented machine, far less than its decode.
    TPictureLimits limits;
    limits.MaxDecodeCpu = std::chrono::milliseconds(50);
    TPictureBudget budget(limits);
    TPictureRefusal why = TPictureRefusal::None;
    EXPECT_TRUE(DecodeBoundedPicture(bytes, {}, limits, budget, {}, false, &why).isNull());
    EXPECT_EQ(why, TPictureRefusal::TooLong);
    EXPECT_GT(budget.PeakBytes(), 0);
    EXPECT_EQ(budget.DecodingBytes(), 0);
    EXPECT_EQ(budget.PictureBytes(), 0);
    // Within its time it is decoded.
    TPictureBudget enough{TPictureLimits()};
    EXPECT_FALSE(DecodeBoundedPicture(bytes, {}, TPictureLimits(), enough, {}, false, &why).isNull());
    EXPECT_EQ(why, TPictureRefusal::None);
}

// The thread's own processor time, by its clock.
std::chrono::nanoseconds CpuTimeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A processor clock that each look at it finds a millisecond on, counted on
// each thread apart: a decode is asked before each piece its decoder reads
// and each piece of a PNG's data inflated to price it, so it runs out of its
// time at the same piece however fast the machine runs.
std::chrono::nanoseconds LookClock() {
    thread_local std::int64_t looks = 0;
    return std::chrono::milliseconds(++looks);
}

// Decodes a small PNG: Qt loads its decoder once a process, at a first read.
void LoadPngDecoder() {
    TPictureBudget warming{TPictureLimits()};
    ASSERT_FALSE(DecodeBoundedPicture(Written({16, 16}, "PNG"), {}, TPictureLimits(), warming).isNull());
}

// The largest PNG read, of one colour: 750 KB whose data inflates to 768 MB
// of rows, about two seconds of inflating to price it and as much again to
// decode it.
QByteArray PricedPng() { return Bytes(HugePng(16000, 16000)); }

TEST(BoundedPictures, PricingAPngIsPartOfItsDecodesProcessorTime) {
    LoadPngDecoder();
    const QByteArray bytes = PricedPng();
    // Its header is read in a few looks, pricing it takes thousands.
    TPictureLimits limits;
    limits.MaxDecodeCpu = std::chrono::milliseconds(100);
    limits.ProcessorTime = LookClock;
    TPictureRefusal why = TPictureRefusal::None;
    EXPECT_FALSE(PictureCost(bytes, {100, 100}, limits, &why));
    EXPECT_EQ(why, TPictureRefusal::TooLong);
    TPictureBudget budget(limits);
    why = TPictureRefusal::None;
    EXPECT_TRUE(DecodeBoundedPicture(bytes, {100, 100}, limits, budget, {}, false, &why).isNull());
    EXPECT_EQ(why, TPictureRefusal::TooLong);
    // Stopped while it was priced: no room was taken for a decode.
    EXPECT_EQ(budget.PeakBytes(), 0);
}

TEST(BoundedPictures, AStopEndsThePricingOfAPng) {
    LoadPngDecoder();
    const QByteArray bytes = PricedPng();
    // Time enough that only the stop ends it, however late the stop comes.
    TPictureLimits limits;
    limits.MaxDecodeCpu = std::chrono::minutes(1);
    limits.MaxPageDecodeCpu = std::chrono::minutes(1);
    TPictureBudget budget(limits);
    std::stop_source stop;
    TPictureRefusal why = TPictureRefusal::None;
    std::chrono::nanoseconds atEnd{};
    std::latch clockRead(1);
    std::jthread decoding([&] {
        DecodeBoundedPicture(bytes, {100, 100}, limits, budget, stop.get_token(), false, &why);
        atEnd = CpuTimeOf(CLOCK_THREAD_CPUTIME_ID);
        // Its clock lives with it: kept until read after the stop.
        clockRead.wait();
    });
    clockid_t clock{};
    ASSERT_EQ(pthread_getcpuclockid(decoding.native_handle(), &clock), 0);
    // Its header is read in microseconds: past 50 ms it is being priced.
    for (int wait = 0; wait < 10000 && CpuTimeOf(clock) < std::chrono::milliseconds(50); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::chrono::nanoseconds beforeStop = CpuTimeOf(clock);
    stop.request_stop();
    // Read after the stop, so however long this thread waits to be run, what
    // the decode does past it is only what it does after the stop.
    const std::chrono::nanoseconds afterStop = CpuTimeOf(clock);
    clockRead.count_down();
    decoding.join();
    EXPECT_EQ(why, TPictureRefusal::Stopped);
    EXPECT_EQ(budget.PeakBytes(), 0);
    // Ended at its next piece: far less work after the stop than before it.
    EXPECT_LT(atEnd - afterStop, beforeStop);
}

TEST(BoundedPictures, APagesDecodesPastItsCountOrProcessorTimeAreNotBegun) {
    LoadPngDecoder();
    const QByteArray ordinary = Written({300, 200}, "PNG");
    const QByteArray priced = PricedPng();
    const auto refusals = [](const std::vector<QByteArray>& pictures, const TPictureLimits& limits,
                             TPictureBudget& budget) {
        std::vector<TPictureRefusal> whys;
        for (const QByteArray& bytes : pictures) {
            TPictureRefusal why = TPictureRefusal::Stopped;
            DecodeBoundedPicture(bytes, {100, 100}, limits, budget, {}, false, &why);
            whys.push_back(why);
        }
        return whys;
    };
    using R = TPictureRefusal;
    TPictureLimits counted;
    counted.MaxPageDecodes = 2;
    TPictureBudget countedBudget(counted);
    EXPECT_FALSE(countedBudget.Spent());
    EXPECT_EQ(refusals({ordinary, ordinary, ordinary}, counted, countedBudget),
              (std::vector<R>{R::None, R::None, R::PageSpent}));
    EXPECT_EQ(countedBudget.Decodes(), 2);
    EXPECT_TRUE(countedBudget.Spent());
    // The first takes all the page's time and is stopped there: the rest,
    // ordinary ones too, are not begun.
    TPictureLimits timed;
    timed.MaxPageDecodeCpu = std::chrono::milliseconds(100);
    timed.ProcessorTime = LookClock;
    TPictureBudget timedBudget(timed);
    EXPECT_EQ(refusals({priced, priced, ordinary}, timed, timedBudget),
              (std::vector<R>{R::PageSpent, R::PageSpent, R::PageSpent}));
    EXPECT_EQ(timedBudget.Decodes(), 1);
    EXPECT_TRUE(timedBudget.Spent());

    // Decodes at once: each is given its time while the page has it, the
    // last of it goes to one, the others are not begun.
    TPictureLimits shared;
    shared.MaxDecodeCpu = std::chrono::milliseconds(200);
    shared.MaxPageDecodeCpu = std::chrono::milliseconds(500);
    shared.ProcessorTime = LookClock;
    TPictureBudget sharedBudget(shared);
    constexpr int kPictures = 8;
    std::vector<R> whys(kPictures, R::None);
    {
        std::vector<std::jthread> workers;
        for (int picture = 0; picture < kPictures; ++picture)
            workers.emplace_back([&, picture] {
                DecodeBoundedPicture(priced, {100, 100}, shared, sharedBudget, {}, false, &whys[picture]);
            });
    }
    // Two ran their whole time; the page's last few milliseconds went to a
    // third at most.
    EXPECT_EQ(std::count(whys.begin(), whys.end(), R::TooLong), 2);
    EXPECT_EQ(std::count(whys.begin(), whys.end(), R::PageSpent), kPictures - 2);
    EXPECT_GE(sharedBudget.Decodes(), 2);
    EXPECT_LE(sharedBudget.Decodes(), 3);
}

// Released once the slow decodes may go on.
std::latch* slowDecodesHeld = nullptr;

// The slow decodes' clock: it stands at their first look (begun, holding
// their time) until they are released.
std::chrono::nanoseconds HeldLookClock() {
    slowDecodesHeld->wait();
    return LookClock();
}

// A page's decodes hold its time a slice at a time: an ordinary picture is
// decoded at once beside slow ones that may yet take the page's time.
TEST(BoundedPictures, AnOrdinaryDecodeIsNotHeldBackBySlowOnesOfItsPage) {
    LoadPngDecoder();
    const QByteArray priced = PricedPng();
    const QByteArray ordinary = Written({300, 200}, "PNG");
    TPictureLimits limits;
    limits.MaxDecodeCpu = std::chrono::milliseconds(400);
    limits.MaxPageDecodeCpu = std::chrono::milliseconds(1600);
    limits.ProcessorTime = LookClock;
    TPictureLimits slowLimits = limits;
    slowLimits.ProcessorTime = HeldLookClock;
    TPictureBudget budget(limits);
    constexpr int kSlow = 4;
    std::atomic<int> over{0};
    std::latch held(1);
    slowDecodesHeld = &held;
    std::vector<std::jthread> slow;
    // Released before they are joined, also when a check below fails.
    const auto release = qScopeGuard([&held] { held.count_down(); });
    for (int picture = 0; picture < kSlow; ++picture)
        slow.emplace_back([&] {
            DecodeBoundedPicture(priced, {100, 100}, slowLimits, budget);
            ++over;
        });
    for (int wait = 0; wait < 10000 && budget.Decodes() < kSlow; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(budget.Decodes(), kSlow);
    TPictureRefusal why = TPictureRefusal::Stopped;
    EXPECT_FALSE(DecodeBoundedPicture(ordinary, {}, limits, budget, {}, false, &why).isNull());
    EXPECT_EQ(why, TPictureRefusal::None);
    EXPECT_EQ(over, 0);
}

// A picture file is read only when it is a regular file of bounded size:
// a FIFO would hold the reader for good, a device never ends, a link may
// lead to either.
TEST(BoundedPictures, APictureFileIsReadOnlyFromARegularFileOfBoundedSize) {
    test::TestHome home;
    const std::string photo = home.Path() + "photo.jpg";
    const QByteArray written = Written({300, 200}, "JPEG");
    {
        QFile file(QString::fromStdString(photo));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
    }
    const std::string fifo = home.Path() + "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = home.Path() + "link.jpg";
    ASSERT_EQ(::symlink(photo.c_str(), link.c_str()), 0);
    const std::string zero = home.Path() + "zero.jpg";
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const struct {
        std::string Path;
        qint64 MaxBytes;
        bool Read;
    } cases[] = {
        {photo, written.size(), true}, {photo, written.size() - 1, false},
        {fifo, 1 << 20, false},        {link, 1 << 20, false},
        {zero, 1 << 20, false},        {"/dev/zero", 1 << 20, false},
        {home.Path(), 1 << 20, false}, {home.Path() + "missing.jpg", 1 << 20, false},
    };
    for (const auto& c : cases) {
        TPictureRefusal why = TPictureRefusal::Stopped;
        const QImage picture =
            ReadBoundedPictureFile(QString::fromStdString(c.Path), c.MaxBytes, {}, TPictureLimits(), false, &why);
        EXPECT_EQ(picture.size(), c.Read ? QSize(300, 200) : QSize(0, 0)) << c.Path;
        EXPECT_EQ(why, c.Read ? TPictureRefusal::None : TPictureRefusal::File) << c.Path;
    }
}

// The shop's own pictures may be links to files kept elsewhere: a link is
// followed and what it leads to read as any file would be; a pipe, device
// or folder behind it is refused unread, with why.
TEST(BoundedPictures, AShopPictureIsReadThroughALinkAndWhatItLeadsToChecked) {
    test::TestHome home;
    const std::string photo = home.Path() + "photo.jpg";
    {
        QFile file(QString::fromStdString(photo));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Written({300, 200}, "JPEG"));
    }
    const std::string fifo = home.Path() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = home.Path() + "large.jpg";
    {
        QFile file(QString::fromStdString(large));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxShopPictureFileBytes + 1));
    }
    const struct {
        const char* Case;
        std::string Target;
        const char* Why; // empty: read
    } cases[] = {
        {"a picture", photo, ""},
        {"a link to a link to a picture", "link-0", ""},
        {"a pipe", fifo, "it is no regular file"},
        {"a device", "/dev/zero", "it is no regular file"},
        {"a folder", home.Path(), "it is no regular file"},
        {"a file past the bound", large, "it is larger than 32 MB"},
        {"nothing", home.Path() + "missing.jpg", "it does not exist"},
    };
    for (std::size_t at = 0; at < std::size(cases); ++at) {
        const auto& c = cases[at];
        SCOPED_TRACE(c.Case);
        const std::string link = home.Path() + "link-" + std::to_string(at);
        const std::string target = c.Target.rfind("link-", 0) == 0 ? home.Path() + c.Target : c.Target;
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        TPictureRefusal refusal = TPictureRefusal::Stopped;
        std::string why = "unset";
        const QImage picture = ReadShopPictureFile(QString::fromStdString(link), {}, {}, &refusal, &why);
        EXPECT_EQ(picture.size(), *c.Why ? QSize(0, 0) : QSize(300, 200));
        EXPECT_EQ(refusal, *c.Why ? TPictureRefusal::File : TPictureRefusal::None);
        EXPECT_EQ(why, c.Why);
    }
}

} // namespace
} // namespace torvane
