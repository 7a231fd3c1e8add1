#include "app/kit/BoundedPicture.h"

#include <QFile>
#include <QIODevice>
#include <QImageReader>
#include <QScopeGuard>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/kit/PictureHeaders.h"
#include "platform/FileRead.h"

namespace torvane {

namespace {

constexpr qint64 kBytesPerPixel = 4;
// The rows a decoder keeps while it streams a picture (a JPEG decoder's row
// groups, the rows a scaled PNG is summed in), per column of the picture.
constexpr qint64 kRowBytesPerColumn = 64;
// What a PNG's data may inflate to past its rows: the trailing bits an
// encoder leaves; nothing a picture needs.
constexpr qint64 kPngInflatedSlack = 64 << 10;
// What a GIF's codes may stand for past its frame: an encoder's last string
// runs past the frame's end; twice the frame keeps any sloppy encoder's.
constexpr qint64 kGifCodedSlack = 4096;

qint64 PixelsOf(QSize size) { return qint64(size.width()) * size.height(); }

// The formats read, by the name Qt's reader gives the one it found in the
// bytes.
const QByteArrayList& ReadFormats() {
    static const QByteArrayList formats = {"jpeg", "png", "gif", "bmp", "pbm", "pgm", "ppm", "xbm"};
    return formats;
}

// The size a picture of Natural pixels is decoded at.
QSize DecodedSize(QSize natural, QSize wanted, qint64 maxPixels) {
    const double width = natural.width();
    const double height = natural.height();
    double factor = 1;
    // A given box is filled: both sides given stretch the picture into it.
    if (wanted.width() > 0 && wanted.height() > 0)
        factor = std::max(wanted.width() / width, wanted.height() / height);
    else if (wanted.width() > 0)
        factor = wanted.width() / width;
    else if (wanted.height() > 0)
        factor = wanted.height() / height;
    factor = std::min(factor, 1.0);
    if (width * height * factor * factor > static_cast<double>(maxPixels))
        factor = std::sqrt(static_cast<double>(maxPixels) / (width * height));
    return QSize(std::max(1, static_cast<int>(width * factor)), std::max(1, static_cast<int>(height * factor)));
}

// The size a JPEG decoder asked for Decoded decodes at before scaling to
// it: the smallest eighth of the picture (libjpeg scales by n/8) at least as
// large, at least an eighth.
QSize JpegEighthsSize(QSize natural, QSize decoded) {
    if (decoded == natural)
        return natural;
    const double factor =
        std::min(double(natural.width()) / decoded.width(), double(natural.height()) / decoded.height());
    const qint64 eighths = std::clamp(static_cast<int>(std::ceil(8 / factor)), 1, 8);
    return QSize(static_cast<int>((natural.width() * eighths + 7) / 8),
                 static_cast<int>((natural.height() * eighths + 7) / 8));
}

// What is handed to a decoder of a picture: its bytes without the parts a
// decoder would keep however large (see PictureHeaders.h), read from a copy
// of their own; the picture's own bytes for the formats not rewritten.
struct TDecodedBytes {
    std::string Kept;
    std::string_view View;
};

TDecodedBytes DecodedBytes(const QByteArray& bytes) {
    TDecodedBytes decoded;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (bytes.startsWith("\x89PNG"))
        decoded.Kept = PngPixelChunks(view);
    else if (bytes.startsWith("\xFF\xD8"))
        decoded.Kept = JpegPixelSegments(view);
    else if (bytes.startsWith("GIF8"))
        decoded.Kept = GifFirstFrame(view);
    decoded.View = decoded.Kept.empty() ? view : std::string_view(decoded.Kept);
    return decoded;
}

// The blocks of an ordinary picture (up to 2 million pixels, what a post or
// page shows) and of its decoder's work come from each worker's own heap and
// are used again by its next decode; larger blocks (large pictures, the
// coefficients of large progressive ones) are mapped alone and given back
// when freed, and a heap keeps at most as much free at its end. By default
// the allocator raises both sizes with the largest block freed (up to 32
// and 64 MB), and then keeps for each worker the most its last decode held.
// A fresh block costs a page fault for every page written to: with blocks
// mapped alone from 1 MB on, six ordinary pictures took twice as long.
constexpr qint64 kLargeBlockBytes = qint64(8) << 20;

void GiveLargeBlocksBack() {
    static const bool done = [] {
        return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes)) == 1 &&
               mallopt(M_TRIM_THRESHOLD, static_cast<int>(kLargeBlockBytes)) == 1;
    }();
    (void)done;
}

// After a decode that held a large block's worth on its way in smaller
// blocks (a progressive picture's coefficients, a component at a time),
// what the heaps hold free between blocks in use is given back too.
void GiveBackWhatADecodeHeld(const TPictureCost& cost) {
    if (cost.Decoding >= kLargeBlockBytes)
        malloc_trim(0);
}

// Sets Refusal (when given) to Why; answers none.
std::nullopt_t Refused(TPictureRefusal* refusal, TPictureRefusal why) {
    if (refusal)
        *refusal = why;
    return std::nullopt;
}

// The calling thread's processor time.
std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

using TProcessorClock = std::chrono::nanoseconds (*)();

TProcessorClock ProcessorClockOf(const TPictureLimits& limits) {
    return limits.ProcessorTime ? limits.ProcessorTime : ThreadCpuTime;
}

// The processor time and the stop of one decode, asked before each piece
// its decoder reads and each piece a PNG's data is inflated in to price it:
// false once the stop is requested or the decoding thread has run past what
// it was given since the first ask (the header's first read: Qt loads its
// decoders before that, once a process). A decode of a page is given its
// time in slices of what the page has left, up to MaxDecodeCpu; a decode
// alone all of it at once. Asked on the decoding thread.
class TDecodeAllowance {
public:
    TDecodeAllowance(std::stop_token stop, std::chrono::nanoseconds max, TProcessorClock clock,
                     TPictureBudget* page = nullptr)
        : stop_(std::move(stop)), max_(max), clock_(clock), page_(page),
          given_(page ? std::chrono::nanoseconds::zero() : max) {}
    // Its first slice of the page's time; false (with why) when there is none.
    bool Begin(TPictureRefusal* refusal) {
        const std::optional<std::chrono::nanoseconds> first = page_->Begin(stop_, refusal);
        begun_ = first.has_value();
        given_ = first.value_or(std::chrono::nanoseconds::zero());
        return begun_;
    }
    bool KeepGoing() {
        if (stop_.stop_requested() || why_ != TPictureRefusal::None)
            return false;
        const std::chrono::nanoseconds now = clock_();
        if (!start_)
            start_ = now;
        while (now - *start_ > given_) {
            const std::chrono::nanoseconds more =
                page_ && given_ < max_ ? page_->Extend(max_ - given_) : std::chrono::nanoseconds::zero();
            if (more <= std::chrono::nanoseconds::zero()) {
                why_ = given_ < max_ ? TPictureRefusal::PageSpent : TPictureRefusal::TooLong;
                return false;
            }
            given_ += more;
        }
        return true;
    }
    // Why KeepGoing answered false: the time, else the stop.
    TPictureRefusal Why() const { return why_ != TPictureRefusal::None ? why_ : TPictureRefusal::Stopped; }
    // Whether it answered false for the time.
    bool RanOut() const { return why_ != TPictureRefusal::None; }
    bool Begun() const { return begun_; }
    std::chrono::nanoseconds Given() const { return given_; }

private:
    std::stop_token stop_;
    const std::chrono::nanoseconds max_;
    const TProcessorClock clock_;
    TPictureBudget* const page_;
    std::chrono::nanoseconds given_;
    bool begun_ = false;
    std::optional<std::chrono::nanoseconds> start_;
    TPictureRefusal why_ = TPictureRefusal::None;
};

// Refuses the pictures whose few bytes would make their decoder work far
// past their pixels (PictureHeaders.h); none when the work is the
// picture's.
std::optional<TPictureRefusal> WorkRefusal(const QByteArray& format, std::string_view bytes,
                                           const TPictureLimits& limits, TDecodeAllowance& allowance) {
    if (format == "jpeg" && JpegScanCount(bytes) > limits.MaxJpegScans)
        return TPictureRefusal::TooManyScans;
    if (format == "gif") {
        // Read here as the decoder reads it: only its first frame is left.
        const std::optional<TGifFrame> frame = ReadGifFrame(bytes);
        if (!frame)
            return TPictureRefusal::NoPicture;
        const qint64 framePixels = qint64(frame->Width) * frame->Height;
        if (framePixels > limits.MaxPixels)
            return TPictureRefusal::TooLarge;
        if (frame->CodedPixels > 2 * framePixels + kGifCodedSlack)
            return TPictureRefusal::DataPastPixels;
    }
    if (format == "png") {
        // Last: the data is inflated (not kept) as far as the rows need,
        // within the decode's time and stop.
        const std::optional<TPngHeader> header = ReadPngHeader(bytes);
        if (header) {
            switch (PngDataInflation(bytes, PngRowBytes(*header) + kPngInflatedSlack,
                                     [&allowance] { return allowance.KeepGoing(); })) {
            case TPngInflation::Within:
                break;
            case TPngInflation::Past:
                return TPictureRefusal::DataPastPixels;
            case TPngInflation::Stopped:
                return allowance.Why();
            }
        }
    }
    return std::nullopt;
}

std::optional<TPictureCost> CostOf(QImageReader& reader, const TDecodedBytes& bytes, QSize wanted,
                                   const TPictureLimits& limits, TDecodeAllowance& allowance,
                                   TPictureRefusal* refusal) {
    // Only the header is read here.
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return Refused(refusal, TPictureRefusal::NoPicture);
    if (!ReadFormats().contains(format))
        return Refused(refusal, TPictureRefusal::Format);
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        return Refused(refusal, TPictureRefusal::NoPicture);
    if (PixelsOf(natural) > limits.MaxNaturalPixels)
        return Refused(refusal, TPictureRefusal::TooLarge);
    TPictureCost cost;
    cost.Natural = natural;
    cost.Decoded = DecodedSize(natural, wanted, limits.MaxPixels);
    cost.Picture = PixelsOf(cost.Decoded) * kBytesPerPixel;
    // The rows the decoder streams, and the copy of the bytes it reads.
    cost.Decoding = natural.width() * kRowBytesPerColumn + static_cast<qint64>(bytes.Kept.size());
    const std::string_view view = bytes.View;
    if (format == "jpeg") {
        // Decoded at an eighth of its size first, then scaled to the size
        // asked for.
        const QSize eighths = JpegEighthsSize(natural, cost.Decoded);
        if (eighths != cost.Decoded)
            cost.Decoding += PixelsOf(eighths) * kBytesPerPixel;
        const std::optional<TJpegFrame> frame = ReadJpegFrame(view);
        if (!frame || !frame->StreamsRows()) {
            cost.HeldWhole = true;
            // Two bytes a coefficient; a decoder shows at most four
            // components, each at most one coefficient a pixel.
            cost.Decoding += frame ? frame->CoefficientBytes : PixelsOf(natural) * 4 * 2;
        }
    } else {
        const std::optional<TPngHeader> png = format == "png" ? ReadPngHeader(view) : std::nullopt;
        if (!png || !png->StreamsRows()) {
            cost.HeldWhole = true;
            // Decoded whole in its own format (16-bit colours take 8 bytes a
            // pixel); scaled, through a converted copy of that. Decoded at its
            // size, a 32-bit picture is the one kept.
            const bool wide = format == "png" && (!png || png->BitDepth == 16);
            const qint64 bytesPerPixel = wide ? 2 * kBytesPerPixel : kBytesPerPixel;
            const qint64 decoded = PixelsOf(natural) * bytesPerPixel;
            if (cost.Decoded != natural)
                cost.Decoding += 2 * decoded + PixelsOf(cost.Decoded) * bytesPerPixel;
            else if (wide)
                cost.Decoding += decoded;
            // A GIF decoder keeps a copy of the frame to restore after it.
            if (format == "gif")
                cost.Decoding += PixelsOf(natural) * kBytesPerPixel;
        }
    }
    // Turned, the picture is copied.
    if (reader.autoTransform())
        cost.Decoding += cost.Picture;
    if (cost.HeldWhole && PixelsOf(natural) > limits.MaxPixels)
        return Refused(refusal, TPictureRefusal::TooLarge);
    if (cost.Decoding > limits.MaxDecodingBytes)
        return Refused(refusal, TPictureRefusal::DecoderMemory);
    if (const std::optional<TPictureRefusal> work = WorkRefusal(format, view, limits, allowance))
        return Refused(refusal, *work);
    return cost;
}

// A picture's bytes as the decoder reads them: in pieces, so that the
// decode's allowance, asked before each, ends the decode at its next read
// (Qt hands a decoder a QBuffer's bytes all at once).
class TStoppableBytes final : public QIODevice {
public:
    TStoppableBytes(std::string_view bytes, TDecodeAllowance& allowance) : bytes_(bytes), allowance_(allowance) {}
    qint64 size() const override { return static_cast<qint64>(bytes_.size()); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!allowance_.KeepGoing())
            return -1;
        constexpr qint64 kPiece = 64 << 10;
        const qint64 count = std::min({maxSize, size() - pos(), kPiece});
        if (count <= 0)
            return 0;
        std::memcpy(data, bytes_.data() + pos(), static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const std::string_view bytes_;
    TDecodeAllowance& allowance_;
};

} // namespace

bool IsReadPictureSuffix(const QString& suffix) {
    const QByteArray format = suffix.toLower().toLatin1();
    return ReadFormats().contains(format == "jpg" || format == "jpe" ? QByteArray("jpeg") : format);
}

std::optional<TPictureCost> PictureCost(const QByteArray& picture, QSize wanted, const TPictureLimits& limits,
                                        TPictureRefusal* refusal) {
    if (refusal)
        *refusal = TPictureRefusal::None;
    const TDecodedBytes bytes = DecodedBytes(picture);
    TDecodeAllowance allowance({}, limits.MaxDecodeCpu, ProcessorClockOf(limits));
    TStoppableBytes device(bytes.View, allowance);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Refused(refusal, TPictureRefusal::NoPicture);
    QImageReader reader(&device);
    return CostOf(reader, bytes, wanted, limits, allowance, refusal);
}

// The processor time a decode of a page is given at a time: what the page
// has left is held by its decodes a slice each, not a whole decode's.
constexpr std::chrono::milliseconds kDecodeCpuSlice{250};

TPictureBudget::TPictureBudget(const TPictureLimits& limits)
    : maxPictureBytes_(limits.MaxPageBytes), maxDecodingBytes_(limits.MaxDecodingBytes),
      maxDecodes_(limits.MaxPageDecodes), maxPageCpu_(limits.MaxPageDecodeCpu),
      sliceCpu_(std::min<std::chrono::nanoseconds>(kDecodeCpuSlice, limits.MaxDecodeCpu)) {}

std::optional<std::chrono::nanoseconds> TPictureBudget::Begin(const std::stop_token& stop, TPictureRefusal* refusal) {
    std::unique_lock<std::mutex> hold(lock_);
    const auto left = [&] { return maxPageCpu_ - spentCpu_ - heldCpu_; };
    // A decode is given a whole slice while the page has it; the last of it
    // goes to one decode once those on their way are over.
    released_.wait(hold, stop, [&] { return decodes_ >= maxDecodes_ || left() >= sliceCpu_ || running_ == 0; });
    if (stop.stop_requested())
        return Refused(refusal, TPictureRefusal::Stopped);
    if (decodes_ >= maxDecodes_ || left() <= std::chrono::nanoseconds::zero())
        return Refused(refusal, TPictureRefusal::PageSpent);
    const std::chrono::nanoseconds given = std::min(sliceCpu_, left());
    ++decodes_;
    ++running_;
    heldCpu_ += given;
    return given;
}

std::chrono::nanoseconds TPictureBudget::Extend(std::chrono::nanoseconds wanted) {
    const std::lock_guard<std::mutex> hold(lock_);
    const std::chrono::nanoseconds left = maxPageCpu_ - spentCpu_ - heldCpu_;
    const std::chrono::nanoseconds given =
        std::max(std::min({wanted, sliceCpu_, left}), std::chrono::nanoseconds::zero());
    heldCpu_ += given;
    return given;
}

void TPictureBudget::End(std::chrono::nanoseconds given, std::chrono::nanoseconds used) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        --running_;
        heldCpu_ -= given;
        spentCpu_ += used;
    }
    released_.notify_all();
}

bool TPictureBudget::Take(const TPictureCost& cost, const std::stop_token& stop) {
    std::unique_lock<std::mutex> hold(lock_);
    if (cost.Decoding > maxDecodingBytes_)
        return false;
    const auto noRoomEver = [&] { return pictureBytes_ + cost.Picture > maxPictureBytes_; };
    const auto fits = [&] { return decodingBytes_ + cost.Decoding <= maxDecodingBytes_; };
    // Pictures kept only grow while others decode: a picture without room
    // now never has it.
    released_.wait(hold, stop, [&] { return noRoomEver() || fits(); });
    if (stop.stop_requested() || noRoomEver() || !fits())
        return false;
    pictureBytes_ += cost.Picture;
    decodingBytes_ += cost.Decoding;
    peakBytes_ = std::max(peakBytes_, pictureBytes_ + decodingBytes_);
    return true;
}

void TPictureBudget::Settle(const TPictureCost& cost, qint64 kept) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        pictureBytes_ -= cost.Picture - std::clamp(kept, qint64(0), cost.Picture);
        decodingBytes_ -= cost.Decoding;
    }
    released_.notify_all();
}

qint64 TPictureBudget::PictureBytes() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return pictureBytes_;
}

qint64 TPictureBudget::DecodingBytes() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return decodingBytes_;
}

qint64 TPictureBudget::PeakBytes() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return peakBytes_;
}

bool TPictureBudget::Spent() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return decodes_ >= maxDecodes_ || spentCpu_ >= maxPageCpu_;
}

int TPictureBudget::Decodes() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return decodes_;
}

std::chrono::nanoseconds TPictureBudget::DecodeCpu() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return spentCpu_;
}

QImage DecodeBoundedPicture(const QByteArray& picture, QSize wanted, const TPictureLimits& limits,
                            TPictureBudget& budget, const std::stop_token& stop, bool orient,
                            TPictureRefusal* refusal) {
    const auto refused = [refusal](TPictureRefusal why) {
        Refused(refusal, why);
        return QImage();
    };
    if (refusal)
        *refusal = TPictureRefusal::None;
    GiveLargeBlocksBack();
    if (stop.stop_requested())
        return refused(TPictureRefusal::Stopped);
    // The page's time and room taken are given back once the decoder (made
    // after this) is gone with all it held, also when it throws.
    const TProcessorClock clock = ProcessorClockOf(limits);
    TDecodeAllowance allowance(stop, limits.MaxDecodeCpu, clock, &budget);
    std::chrono::nanoseconds began{};
    std::optional<TPictureCost> taken;
    qint64 kept = 0;
    const auto settle = qScopeGuard([&] {
        if (taken) {
            GiveBackWhatADecodeHeld(*taken);
            budget.Settle(*taken, kept);
        }
        if (allowance.Begun())
            budget.End(allowance.Given(), clock() - began);
    });
    if (!allowance.Begin(refusal))
        return {};
    began = clock();
    const TDecodedBytes bytes = DecodedBytes(picture);
    TStoppableBytes device(bytes.View, allowance);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return refused(TPictureRefusal::NoPicture);
    QImageReader reader(&device);
    reader.setAutoTransform(orient);
    const std::optional<TPictureCost> cost = CostOf(reader, bytes, wanted, limits, allowance, refusal);
    if (!cost)
        return {};
    if (!budget.Take(*cost, stop))
        return refused(stop.stop_requested() ? TPictureRefusal::Stopped : TPictureRefusal::NoRoom);
    taken = cost;
    if (cost->Decoded != cost->Natural)
        reader.setScaledSize(cost->Decoded);
    // A backstop for what the decoder allocates: no picture larger than all
    // it was allowed to hold.
    reader.setAllocationLimit(static_cast<int>((cost->Decoding + cost->Picture + (1 << 20) - 1) >> 20));
    QImage image = reader.read();
    if (!image.isNull() && image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A decoder whose reads failed may still give what it had: a stopped
    // decode gives nothing.
    TPictureRefusal why = TPictureRefusal::None;
    if (stop.stop_requested())
        why = TPictureRefusal::Stopped;
    else if (allowance.RanOut())
        why = allowance.Why();
    else if (image.isNull() || image.sizeInBytes() > cost->Picture)
        why = TPictureRefusal::NoPicture;
    if (why != TPictureRefusal::None)
        image = refused(why);
    kept = image.sizeInBytes();
    return image;
}

namespace {

// ReadBoundedPictureFile, following links or not; why a file was not read
// in FileWhy.
QImage ReadPictureFile(const QString& path, qint64 maxFileBytes, QSize wanted, const TPictureLimits& limits,
                       bool orient, TFileLinks links, const std::stop_token& stop, TPictureRefusal* refusal,
                       std::string* fileWhy = nullptr) {
    const auto bound = static_cast<std::size_t>(std::max<qint64>(maxFileBytes, 0));
    TFileRead read = ReadFileWithin(QFile::encodeName(path).toStdString(), bound, links);
    if (!read.Read()) {
        if (fileWhy)
            *fileWhy = FileReadRefusal(read.Result, bound, read.Error);
        Refused(refusal, TPictureRefusal::File);
        return {};
    }
    const QByteArray bytes = QByteArray::fromStdString(read.Bytes);
    read.Bytes = std::string();
    TPictureBudget budget(limits);
    return DecodeBoundedPicture(bytes, wanted, limits, budget, stop, orient, refusal);
}

} // namespace

QImage ReadBoundedPictureFile(const QString& path, qint64 maxFileBytes, QSize wanted, const TPictureLimits& limits,
                              bool orient, TPictureRefusal* refusal, const std::stop_token& stop) {
    return ReadPictureFile(path, maxFileBytes, wanted, limits, orient, TFileLinks::Refused, stop, refusal);
}

QImage ReadShopPictureFile(const QString& path, QSize wanted, const std::stop_token& stop, TPictureRefusal* refusal,
                           std::string* why) {
    TPictureRefusal refused = TPictureRefusal::None;
    std::string fileWhy;
    QImage picture = ReadPictureFile(path, kMaxShopPictureFileBytes, wanted, TPictureLimits(), true,
                                     TFileLinks::Followed, stop, &refused, &fileWhy);
    if (refusal)
        *refusal = refused;
    if (why)
        *why = refused == TPictureRefusal::File ? fileWhy : PictureRefusalText(refused);
    return picture;
}

std::string PictureRefusalText(TPictureRefusal why) {
    switch (why) {
    case TPictureRefusal::None:
        return {};
    case TPictureRefusal::NoPicture:
        return "it is no picture that can be read";
    case TPictureRefusal::Format:
        return "it is a picture of a format that is not read";
    case TPictureRefusal::TooLarge:
    case TPictureRefusal::DecoderMemory:
    case TPictureRefusal::NoRoom:
        return "it is too large a picture";
    case TPictureRefusal::TooManyScans:
    case TPictureRefusal::DataPastPixels:
    case TPictureRefusal::TooLong:
        return "it takes too long to read";
    case TPictureRefusal::Stopped:
        return "its reading was stopped";
    default:
        return "it could not be read";
    }
}

} // namespace torvane
