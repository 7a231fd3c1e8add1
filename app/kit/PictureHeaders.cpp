#include "app/kit/PictureHeaders.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace torvane {

namespace {

unsigned ByteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

unsigned BigEndian16(std::string_view bytes, std::size_t at) { return ByteAt(bytes, at) << 8 | ByteAt(bytes, at + 1); }

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(BigEndian16(bytes, at)) << 16 | BigEndian16(bytes, at + 2);
}

std::int64_t RoundUp(std::int64_t value, std::int64_t unit) { return (value + unit - 1) / unit * unit; }

struct TSampling {
    int Horizontal;
    int Vertical;
};

// Reads a frame header (the segment after its length) into Frame.
bool ReadFrameSegment(std::string_view segment, unsigned marker, TJpegFrame& frame) {
    if (segment.size() < 6)
        return false;
    frame.Height = static_cast<int>(BigEndian16(segment, 1));
    frame.Width = static_cast<int>(BigEndian16(segment, 3));
    frame.Components = static_cast<int>(ByteAt(segment, 5));
    if (frame.Components < 1 || segment.size() < 6 + std::size_t(frame.Components) * 3)
        return false;
    // Baseline, extended and arithmetic sequential; progressive, lossless
    // and the hierarchical kinds are not.
    frame.Sequential = marker == 0xC0 || marker == 0xC1 || marker == 0xC9;
    std::vector<TSampling> sampling;
    for (int component = 0; component < frame.Components; ++component) {
        const unsigned factors = ByteAt(segment, 6 + std::size_t(component) * 3 + 1);
        const TSampling one{static_cast<int>(factors >> 4), static_cast<int>(factors & 15)};
        if (one.Horizontal < 1 || one.Horizontal > 4 || one.Vertical < 1 || one.Vertical > 4)
            return false;
        sampling.push_back(one);
    }
    int widest = 1;
    int tallest = 1;
    for (const TSampling& one : sampling) {
        widest = std::max(widest, one.Horizontal);
        tallest = std::max(tallest, one.Vertical);
    }
    for (const TSampling& one : sampling) {
        const std::int64_t blocksAcross = (std::int64_t(frame.Width) * one.Horizontal + 8 * widest - 1) / (8 * widest);
        const std::int64_t blocksDown = (std::int64_t(frame.Height) * one.Vertical + 8 * tallest - 1) / (8 * tallest);
        frame.CoefficientBytes += RoundUp(blocksAcross, one.Horizontal) * RoundUp(blocksDown, one.Vertical) * 64 * 2;
    }
    return true;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// One marker of a JPEG as WalkJpegMarkers meets it.
struct TJpegMarker {
    unsigned Type = 0;
    std::size_t At = 0;         // its 0xFF (fill bytes before it are not part of it)
    std::size_t SegmentEnd = 0; // where its segment ends (just past the marker when it has none)
    std::size_t DataEnd = 0;    // a scan's: where the coded data after it ends; else SegmentEnd
};

// Calls Visit for each marker of the JPEG in Bytes after its start, in
// order, up to its end marker. Answers where the walk stopped: past the end
// marker, at the first byte not read as a marker, at a segment that does not
// end within the bytes, or past a scan whose data runs to their end (Visit
// saw it with its data up to the end). Bytes that are no JPEG give 0.
template <class Visit> std::size_t WalkJpegMarkers(std::string_view bytes, Visit visit) {
    if (bytes.size() < 2 || ByteAt(bytes, 0) != 0xFF || ByteAt(bytes, 1) != 0xD8)
        return 0;
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (ByteAt(bytes, at) != 0xFF)
            return at;
        TJpegMarker marker;
        marker.At = at;
        // Fill bytes before a marker.
        while (marker.At + 1 < bytes.size() && ByteAt(bytes, marker.At + 1) == 0xFF)
            ++marker.At;
        if (marker.At + 1 >= bytes.size())
            return at;
        marker.Type = ByteAt(bytes, marker.At + 1);
        // The end, and markers without a segment.
        if (marker.Type == 0xD9 || marker.Type == 0x01 || (marker.Type >= 0xD0 && marker.Type <= 0xD7)) {
            marker.SegmentEnd = marker.DataEnd = marker.At + 2;
            visit(marker);
            at = marker.SegmentEnd;
            if (marker.Type == 0xD9)
                return at;
            continue;
        }
        if (marker.At + 4 > bytes.size())
            return at;
        marker.SegmentEnd = marker.At + 2 + BigEndian16(bytes, marker.At + 2);
        if (marker.SegmentEnd > bytes.size() || marker.SegmentEnd < marker.At + 4)
            return at;
        marker.DataEnd = marker.SegmentEnd;
        if (marker.Type != 0xDA) {
            visit(marker);
            at = marker.SegmentEnd;
            continue;
        }
        // A scan's data runs to the next marker: 0xFF before anything but
        // a stuffed 0 or a restart marker.
        std::size_t next = marker.SegmentEnd;
        while ((next = bytes.find('\xFF', next)) != std::string_view::npos && next + 1 < bytes.size()) {
            const unsigned following = ByteAt(bytes, next + 1);
            if (following != 0x00 && !(following >= 0xD0 && following <= 0xD7) && following != 0xFF)
                break;
            next += following == 0xFF ? 1 : 2;
        }
        const bool ends = next != std::string_view::npos && next + 1 < bytes.size();
        marker.DataEnd = ends ? next : bytes.size();
        visit(marker);
        if (!ends)
            return marker.SegmentEnd;
        at = marker.DataEnd;
    }
    return at;
}

// Multiplies without wrapping: the largest value instead.
std::int64_t SaturatedProduct(std::int64_t a, std::int64_t b) {
    if (a != 0 && b > std::numeric_limits<std::int64_t>::max() / a)
        return std::numeric_limits<std::int64_t>::max();
    return a * b;
}

std::int64_t SaturatedSum(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max() : a + b;
}

unsigned LittleEndian16(std::string_view bytes, std::size_t at) {
    return ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8;
}

// The bytes of a GIF colour table its flags announce.
std::size_t GifColourTableBytes(unsigned flags) { return (flags & 0x80) ? 3u * (2u << (flags & 7)) : 0; }

// Where the sub-blocks starting at At end (past their empty block), or
// npos when they do not end within the bytes.
std::size_t SkipGifSubBlocks(std::string_view bytes, std::size_t at) {
    while (at < bytes.size()) {
        const std::size_t length = ByteAt(bytes, at);
        if (length == 0)
            return at + 1;
        at += 1 + length;
    }
    return std::string_view::npos;
}

// The bytes of a GIF's sub-blocks starting at At, one after the other,
// read where they are.
class TGifBlockBytes {
public:
    TGifBlockBytes(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    // The next byte; false past the last block or the bytes' end.
    bool Next(unsigned& byte) {
        while (left_ == 0) {
            if (at_ >= bytes_.size() || ByteAt(bytes_, at_) == 0)
                return false;
            left_ = ByteAt(bytes_, at_++);
        }
        if (at_ >= bytes_.size())
            return false;
        byte = ByteAt(bytes_, at_++);
        --left_;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
    std::size_t left_ = 0;
};

// The pixels the LZW codes of a frame stand for, counted as a decoder
// expands them (its code widths, its table and its handling of codes past
// the table's end, without the strings themselves).
std::int64_t CountCodedPixels(TGifBlockBytes codes, int minimumCodeSize) {
    constexpr int kMaxCodeBits = 12;
    const unsigned clear = 1u << minimumCodeSize;
    const unsigned end = clear + 1;
    std::array<std::int64_t, std::size_t(1) << kMaxCodeBits> lengths{};
    const auto lengthOf = [&](unsigned code) { return code < clear ? 1 : std::max<std::int64_t>(lengths[code], 1); };
    int width = minimumCodeSize + 1;
    unsigned next = clear + 2;
    bool first = true;
    unsigned previous = 0;
    std::int64_t pixels = 0;
    std::uint32_t bits = 0;
    int held = 0;
    for (;;) {
        unsigned byte = 0;
        while (held < width && codes.Next(byte)) {
            bits |= std::uint32_t(byte) << held;
            held += 8;
        }
        if (held < width)
            return pixels;
        const unsigned code = bits & ((1u << width) - 1);
        bits >>= width;
        held -= width;
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == end)
            return pixels;
        if (first) {
            pixels += 1;
            previous = code;
            first = false;
            continue;
        }
        // A code past the table's end stands for the previous string and
        // its first pixel again.
        pixels += code >= next ? lengthOf(previous) + 1 : lengthOf(code);
        if (next < (1u << kMaxCodeBits)) {
            lengths[next] = lengthOf(previous) + 1;
            ++next;
            if (next >= (1u << width) && width < kMaxCodeBits)
                ++width;
        }
        previous = code;
    }
}

// The parts of the first frame of a GIF: where its screen and colour
// table end, the control block before the frame (if any) and the frame.
struct TGifParts {
    std::size_t ScreenEnd = 0;
    std::string_view Control;
    std::size_t FrameAt = 0;
    std::size_t CodesAt = 0;  // the code size byte
    std::size_t FrameEnd = 0; // npos: its data does not end within the bytes
};

std::optional<TGifParts> FindGifFrame(std::string_view bytes) {
    if (bytes.size() < 13 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a"))
        return std::nullopt;
    TGifParts parts;
    parts.ScreenEnd = 13 + GifColourTableBytes(ByteAt(bytes, 10));
    std::size_t at = parts.ScreenEnd;
    while (at < bytes.size()) {
        const unsigned introducer = ByteAt(bytes, at);
        if (introducer == 0x21) {
            if (at + 2 > bytes.size())
                return std::nullopt;
            const std::size_t end = SkipGifSubBlocks(bytes, at + 2);
            if (end == std::string_view::npos)
                return std::nullopt;
            // The last control block before the frame is the frame's.
            if (ByteAt(bytes, at + 1) == 0xF9)
                parts.Control = bytes.substr(at, end - at);
            at = end;
            continue;
        }
        if (introducer != 0x2C || at + 10 > bytes.size())
            return std::nullopt;
        parts.FrameAt = at;
        parts.CodesAt = at + 10 + GifColourTableBytes(ByteAt(bytes, at + 9));
        if (parts.CodesAt >= bytes.size())
            return std::nullopt;
        parts.FrameEnd = SkipGifSubBlocks(bytes, parts.CodesAt + 1);
        return parts;
    }
    return std::nullopt;
}

bool IsFrameMarker(unsigned marker) {
    // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic
    // conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::optional<TJpegFrame> ReadJpegFrame(std::string_view bytes) {
    if (bytes.size() < 4 || ByteAt(bytes, 0) != 0xFF || ByteAt(bytes, 1) != 0xD8)
        return std::nullopt;
    std::optional<TJpegFrame> frame;
    std::size_t at = 2;
    while (at < bytes.size()) {
        // Anything between segments but fill bytes is read differently by
        // decoders (skipped with a warning, or an error): not followed.
        if (ByteAt(bytes, at) != 0xFF)
            return std::nullopt;
        while (at < bytes.size() && ByteAt(bytes, at) == 0xFF)
            ++at;
        if (at >= bytes.size())
            return std::nullopt;
        const unsigned marker = ByteAt(bytes, at++);
        // Markers without a segment that may come before the first scan.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || at + 2 > bytes.size())
            return std::nullopt;
        const std::size_t length = BigEndian16(bytes, at);
        if (length < 2 || at + length > bytes.size())
            return std::nullopt;
        const std::string_view segment = bytes.substr(at + 2, length - 2);
        if (IsFrameMarker(marker)) {
            // A second frame is an error to a decoder.
            if (frame)
                return std::nullopt;
            frame.emplace();
            if (!ReadFrameSegment(segment, marker, *frame))
                return std::nullopt;
        } else if (marker == 0xDA) {
            if (!frame || segment.empty())
                return std::nullopt;
            frame->FirstScanComponents = static_cast<int>(ByteAt(segment, 0));
            return frame;
        }
        at += length;
    }
    return std::nullopt;
}

int JpegScanCount(std::string_view bytes) {
    int scans = 0;
    WalkJpegMarkers(bytes, [&scans](const TJpegMarker& marker) { scans += marker.Type == 0xDA; });
    return scans;
}

std::string JpegPixelSegments(std::string_view bytes) {
    if (bytes.size() < 2 || ByteAt(bytes, 0) != 0xFF || ByteAt(bytes, 1) != 0xD8)
        return std::string(bytes);
    std::string kept(bytes.substr(0, 2));
    bool jfif = false;
    bool exif = false;
    bool adobe = false;
    bool ended = false;
    const std::size_t stopped = WalkJpegMarkers(bytes, [&](const TJpegMarker& marker) {
        const std::string_view segment = bytes.substr(marker.At, marker.SegmentEnd - marker.At);
        const std::string_view body = segment.size() > 4 ? segment.substr(4) : std::string_view();
        const auto firstOf = [&body](bool& seen, std::string_view prefix) {
            const bool first = !seen && body.substr(0, prefix.size()) == prefix;
            seen = seen || first;
            return first;
        };
        const unsigned type = marker.Type;
        ended = type == 0xD9;
        const bool application = (type >= 0xE0 && type <= 0xEF) || type == 0xFE;
        if (!application || (type == 0xE0 && firstOf(jfif, std::string_view("JFIF\0", 5))) ||
            (type == 0xE1 && firstOf(exif, std::string_view("Exif\0\0", 6))) ||
            (type == 0xEE && firstOf(adobe, "Adobe")))
            kept.append(segment);
        // A scan's data; one that runs to the end is kept below.
        if (marker.DataEnd < bytes.size() || type != 0xDA)
            kept.append(bytes.substr(marker.SegmentEnd, marker.DataEnd - marker.SegmentEnd));
    });
    // Nothing after the end marker.
    if (!ended)
        kept.append(bytes.substr(stopped));
    return kept;
}

std::optional<TPngHeader> ReadPngHeader(std::string_view bytes) {
    if (bytes.size() < 8 + 8 + 13 || bytes.substr(0, 8) != kPngSignature || BigEndian32(bytes, 8) != 13 ||
        bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    TPngHeader header;
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // PNG's own limit: both sides below 2^31.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    header.Width = static_cast<int>(width);
    header.Height = static_cast<int>(height);
    header.BitDepth = static_cast<int>(ByteAt(bytes, 24));
    header.ColourType = static_cast<int>(ByteAt(bytes, 25));
    header.Interlaced = ByteAt(bytes, 28) != 0;
    return header;
}

std::int64_t PngRowBytes(const TPngHeader& header) {
    // Samples a pixel by colour type: grey, -, RGB, palette, grey and
    // alpha, -, RGB and alpha; the most for a type PNG does not have.
    constexpr int kSamples[7] = {1, 4, 3, 1, 2, 4, 4};
    const int samples = header.ColourType >= 0 && header.ColourType < 7 ? kSamples[header.ColourType] : 4;
    const std::int64_t bitsPerPixel = std::int64_t(samples) * std::clamp(header.BitDepth, 1, 16);
    const auto rows = [&](std::int64_t across, std::int64_t down) -> std::int64_t {
        if (across <= 0 || down <= 0)
            return 0;
        return SaturatedProduct(down, 1 + (SaturatedProduct(across, bitsPerPixel) + 7) / 8);
    };
    if (!header.Interlaced)
        return rows(header.Width, header.Height);
    // The seven passes of Adam7: first column and row, steps.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::int64_t total = 0;
    for (const auto& pass : kPasses)
        total = SaturatedSum(total, rows((std::int64_t(header.Width) - pass[0] + pass[2] - 1) / pass[2],
                                         (std::int64_t(header.Height) - pass[1] + pass[3] - 1) / pass[3]));
    return total;
}

TPngInflation PngDataInflation(std::string_view bytes, std::int64_t bound, const std::function<bool()>& keepGoing) {
    if (bytes.substr(0, 8) != kPngSignature)
        return TPngInflation::Within;
    // Inflated raw, past the stream's two bytes of header: its check sum is
    // the decoder's to verify, and costs a tenth of the time.
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return TPngInflation::Within;
    std::size_t header = 2;
    std::vector<unsigned char> scratch(64 << 10);
    std::int64_t inflated = 0;
    bool within = true;
    bool ended = false;
    bool stopped = false;
    std::size_t at = 8;
    while (within && !ended && !stopped && at + 12 <= bytes.size()) {
        const std::uint64_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - 12)
            break;
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            const std::size_t skipped = std::min<std::size_t>(header, length);
            header -= skipped;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at + 8 + skipped));
            stream.avail_in = static_cast<uInt>(length - skipped);
            for (;;) {
                if (keepGoing && !keepGoing()) {
                    stopped = true;
                    break;
                }
                stream.next_out = scratch.data();
                stream.avail_out = static_cast<uInt>(scratch.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += static_cast<std::int64_t>(scratch.size() - stream.avail_out);
                within = inflated <= bound;
                // The stream's end, or data that is none: the decoder stops
                // there too. Wanting more input: the next chunk's.
                ended = result != Z_OK && result != Z_BUF_ERROR;
                if (!within || ended || result == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out > 0))
                    break;
            }
        }
        at += 12 + length;
    }
    inflateEnd(&stream);
    if (!within)
        return TPngInflation::Past;
    return stopped ? TPngInflation::Stopped : TPngInflation::Within;
}

std::string PngPixelChunks(std::string_view bytes) {
    if (bytes.substr(0, 8) != kPngSignature)
        return std::string(bytes);
    std::string kept(kPngSignature);
    std::size_t at = 8;
    // Length, type, data, check.
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - 12)
            break;
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND")
            kept.append(bytes.substr(at, 12 + length));
        at += 12 + length;
        if (type == "IEND")
            return kept;
    }
    kept.append(bytes.substr(at));
    return kept;
}

std::optional<TGifFrame> ReadGifFrame(std::string_view bytes) {
    const std::optional<TGifParts> parts = FindGifFrame(bytes);
    if (!parts)
        return std::nullopt;
    const int minimumCodeSize = static_cast<int>(ByteAt(bytes, parts->CodesAt));
    if (minimumCodeSize < 1 || minimumCodeSize > 11)
        return std::nullopt;
    TGifFrame frame;
    frame.Width = static_cast<int>(LittleEndian16(bytes, parts->FrameAt + 5));
    frame.Height = static_cast<int>(LittleEndian16(bytes, parts->FrameAt + 7));
    frame.CodedPixels = CountCodedPixels(TGifBlockBytes(bytes, parts->CodesAt + 1), minimumCodeSize);
    return frame;
}

std::string GifFirstFrame(std::string_view bytes) {
    const std::optional<TGifParts> parts = FindGifFrame(bytes);
    if (!parts)
        return std::string(bytes);
    std::string kept(bytes.substr(0, parts->ScreenEnd));
    kept.append(parts->Control);
    if (parts->FrameEnd == std::string_view::npos)
        return kept.append(bytes.substr(parts->FrameAt));
    return kept.append(bytes.substr(parts->FrameAt, parts->FrameEnd - parts->FrameAt)).append(";");
}

} // namespace torvane
