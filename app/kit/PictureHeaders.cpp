#include "app/kit/PictureHeaders.h"

#include <algorithm>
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

std::string JpegPixelSegments(std::string_view bytes) {
    if (bytes.size() < 2 || ByteAt(bytes, 0) != 0xFF || ByteAt(bytes, 1) != 0xD8)
        return std::string(bytes);
    std::string kept(bytes.substr(0, 2));
    bool jfif = false;
    bool exif = false;
    bool adobe = false;
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (ByteAt(bytes, at) != 0xFF)
            break;
        std::size_t marker = at;
        // Fill bytes before a marker.
        while (marker + 1 < bytes.size() && ByteAt(bytes, marker + 1) == 0xFF)
            ++marker;
        if (marker + 1 >= bytes.size())
            break;
        const unsigned type = ByteAt(bytes, marker + 1);
        if (type == 0xD9) {
            kept.append(bytes.substr(marker, 2));
            return kept;
        }
        // Markers without a segment.
        if (type == 0x01 || (type >= 0xD0 && type <= 0xD7)) {
            kept.append(bytes.substr(marker, 2));
            at = marker + 2;
            continue;
        }
        if (marker + 4 > bytes.size())
            break;
        const std::size_t end = marker + 2 + BigEndian16(bytes, marker + 2);
        if (end > bytes.size() || end < marker + 4)
            break;
        const std::string_view segment = bytes.substr(marker, end - marker);
        const std::string_view body = segment.substr(4);
        const auto firstOf = [&body](bool& seen, std::string_view prefix) {
            const bool first = !seen && body.substr(0, prefix.size()) == prefix;
            seen = seen || first;
            return first;
        };
        const bool application = (type >= 0xE0 && type <= 0xEF) || type == 0xFE;
        if (!application || (type == 0xE0 && firstOf(jfif, std::string_view("JFIF\0", 5))) ||
            (type == 0xE1 && firstOf(exif, std::string_view("Exif\0\0", 6))) ||
            (type == 0xEE && firstOf(adobe, "Adobe")))
            kept.append(segment);
        at = end;
        if (type != 0xDA)
            continue;
        // A scan's data runs to the next marker: 0xFF before anything but
        // a stuffed 0 or a restart marker.
        std::size_t next = at;
        while ((next = bytes.find('\xFF', next)) != std::string_view::npos && next + 1 < bytes.size()) {
            const unsigned following = ByteAt(bytes, next + 1);
            if (following != 0x00 && !(following >= 0xD0 && following <= 0xD7) && following != 0xFF)
                break;
            next += following == 0xFF ? 1 : 2;
        }
        if (next == std::string_view::npos || next + 1 >= bytes.size())
            break;
        kept.append(bytes.substr(at, next - at));
        at = next;
    }
    kept.append(bytes.substr(at));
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

} // namespace torvane
