#pragma once
// Pictures that are small files but huge once decoded, as a hostile post or
// page serves them: a PNG of one colour (about 90 KB for 5,580 x 5,580
// pixels, 124 MB decoded) and a grey JPEG of the same size; pictures whose
// decoder holds them whole however small they are shown (progressive JPEGs,
// JPEGs of a scan per component, interlaced and 16-bit PNGs: 2.3 MB of
// progressive JPEG are 20,000 x 20,000 pixels of three components, 2.4 GB of
// coefficients), a GIF whose frame is kept twice; an icon whose header hides
// the size of the picture inside; a drawing of many shapes; an XPM of a huge
// colour table; pictures whose few bytes make their decoder work far past
// their pixels (a progressive JPEG of many scans, a PNG whose data inflates
// far past its rows, a GIF whose codes run far past its frame). Made once
// per kind and size and kept for the process, from any thread (a test's
// server answers on several). Used by the picture tests and benchmarks
// (link ZLIB::ZLIB and Qt's Gui).
#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace torvane::test {

namespace hostile_detail {

inline void PutChunk(std::string& png, const char* type, const std::string& data) {
    quint32 length = qToBigEndian(static_cast<quint32>(data.size()));
    png.append(reinterpret_cast<const char*>(&length), 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    const quint32 crc =
        qToBigEndian(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    png.append(reinterpret_cast<const char*>(&crc), 4);
}

// Rows of black pixels (Count rows of RowBytes each, the filter byte
// included, for each pass), deflated a row at a time (never held whole).
inline std::string DeflatedBlackRows(const std::vector<std::pair<std::size_t, int>>& passes) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    const auto deflateRow = [&](std::vector<unsigned char>& row, int flush) {
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        int result = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    };
    for (const auto& [rowBytes, count] : passes) {
        std::vector<unsigned char> row(rowBytes, 0); // filter byte 0, then the pixels
        for (int y = 0; y < count; ++y)
            deflateRow(row, Z_NO_FLUSH);
    }
    std::vector<unsigned char> none;
    deflateRow(none, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

inline void PutJpegSegment(std::string& jpeg, unsigned char marker, const std::string& body) {
    const std::size_t length = body.size() + 2;
    jpeg += {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    jpeg += body;
}

} // namespace hostile_detail

struct TPngLayout {
    int BitDepth = 8;
    bool Interlaced = false;
    bool operator<(const TPngLayout& other) const {
        return std::pair(BitDepth, Interlaced) < std::pair(other.BitDepth, other.Interlaced);
    }
};

// A black RGB PNG of Width x Height pixels, 8 or 16 bits a sample,
// interlaced or not.
inline const std::string& HugePng(int width, int height, TPngLayout layout = {}) {
    static std::map<std::tuple<int, int, TPngLayout>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& png = made[{width, height, layout}];
    if (!png.empty())
        return png;
    png = "\x89PNG\r\n\x1a\n";
    std::string header(13, '\0');
    const quint32 w = qToBigEndian(static_cast<quint32>(width));
    const quint32 h = qToBigEndian(static_cast<quint32>(height));
    header.replace(0, 4, reinterpret_cast<const char*>(&w), 4);
    header.replace(4, 4, reinterpret_cast<const char*>(&h), 4);
    header[8] = static_cast<char>(layout.BitDepth); // bits per sample
    header[9] = 2;                                  // RGB
    header[12] = layout.Interlaced ? 1 : 0;         // Adam7
    hostile_detail::PutChunk(png, "IHDR", header);
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(layout.BitDepth / 8);
    std::vector<std::pair<std::size_t, int>> passes;
    if (!layout.Interlaced) {
        passes.emplace_back(1 + std::size_t(width) * pixelBytes, height);
    } else {
        // The seven passes of Adam7: first column and row, steps.
        constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses) {
            const int across = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
            const int down = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
            if (across > 0 && down > 0)
                passes.emplace_back(1 + std::size_t(across) * pixelBytes, down);
        }
    }
    hostile_detail::PutChunk(png, "IDAT", hostile_detail::DeflatedBlackRows(passes));
    hostile_detail::PutChunk(png, "IEND", std::string());
    return png;
}

// A grey JPEG of Width x Height pixels.
inline const std::string& HugeJpeg(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& jpeg = made[{width, height}];
    if (!jpeg.empty())
        return jpeg;
    QImage grey(width, height, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grey.save(&buffer, "JPEG", 30))
        throw std::runtime_error("the JPEG was not written");
    jpeg = bytes.toStdString();
    return jpeg;
}

// How a crafted JPEG lays out its scans.
enum class TJpegLayout {
    Baseline,         // sequential, every component in one scan
    Progressive,      // progressive: one scan of every component's first coefficient
    ScanPerComponent, // sequential, a scan for each component
};

// A mid-grey JPEG of Width x Height pixels and Components (1, 3 or 4, each
// sampled in full), made without the picture: every coefficient is zero,
// one or two bits a block.
inline const std::string& CraftedJpeg(int width, int height, int components, TJpegLayout layout) {
    static std::map<std::tuple<int, int, int, TJpegLayout>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& jpeg = made[{width, height, components, layout}];
    if (!jpeg.empty())
        return jpeg;
    using hostile_detail::PutJpegSegment;
    jpeg = "\xFF\xD8";
    PutJpegSegment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\1')); // quantization table 0: all ones
    std::string frame = {8,
                         static_cast<char>(height >> 8),
                         static_cast<char>(height & 0xFF),
                         static_cast<char>(width >> 8),
                         static_cast<char>(width & 0xFF),
                         static_cast<char>(components)};
    for (int component = 1; component <= components; ++component)
        frame += {static_cast<char>(component), 0x11, 0};
    PutJpegSegment(jpeg, layout == TJpegLayout::Progressive ? 0xC2 : 0xC0, frame);
    // One code of one bit in each table: difference 0 for the first
    // coefficient, end of block for the others.
    std::string oneCode(16, '\0');
    oneCode[0] = 1;
    PutJpegSegment(jpeg, 0xC4, '\x00' + oneCode + '\x00' + '\x10' + oneCode + '\x00');
    const long long blocks = ((width + 7LL) / 8) * ((height + 7LL) / 8);
    const auto scan = [&](int first, int count, bool wholeBlocks) {
        std::string header(1, static_cast<char>(count));
        for (int component = first; component < first + count; ++component)
            header += {static_cast<char>(component), 0};
        header += wholeBlocks ? std::string{0, 63, 0} : std::string{0, 0, 0};
        PutJpegSegment(jpeg, 0xDA, header);
        // All bits zero, the last byte filled with ones.
        const long long bits = blocks * count * (wholeBlocks ? 2 : 1);
        jpeg.append(static_cast<std::size_t>(bits / 8), '\0');
        if (bits % 8)
            jpeg += static_cast<char>((1 << (8 - bits % 8)) - 1);
    };
    if (layout == TJpegLayout::Baseline)
        scan(1, components, true);
    else if (layout == TJpegLayout::Progressive)
        scan(1, components, false);
    else
        for (int component = 1; component <= components; ++component)
            scan(component, 1, true);
    jpeg += "\xFF\xD9";
    return jpeg;
}

// A GIF of Width x Height pixels of one colour whose frame is to be
// restored after it is shown (the decoder keeps a copy of it), its pixels
// written one code each (no compression to speak of).
inline const std::string& RestoredFrameGif(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& gif = made[{width, height}];
    if (!gif.empty())
        return gif;
    const auto put16 = [&gif](int value) { gif += {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
    gif = "GIF89a";
    put16(width);
    put16(height);
    gif += {'\xF7', 0, 0}; // a colour table of 256
    gif.append(256 * 3, '\0');
    gif += {'\x21', '\xF9', 4, 3 << 2, 0, 0, 0, 0}; // restore the frame after it
    gif += '\x2C';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif += {0, 8}; // no colour table of its own; codes start at 9 bits
    // Codes of 9 bits: a clear code before every 254 pixels keeps them at 9.
    std::string data;
    unsigned bits = 0;
    int count = 0;
    const auto code = [&](unsigned value) {
        bits |= value << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            data += static_cast<char>(bits & 0xFF);
    };
    const long long pixels = static_cast<long long>(width) * height;
    for (long long done = 0; done < pixels; done += 254) {
        code(256);
        for (long long pixel = done; pixel < std::min(pixels, done + 254); ++pixel)
            code(1);
    }
    code(257);
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t block = std::min<std::size_t>(255, data.size() - at);
        gif += static_cast<char>(block);
        gif.append(data, at, block);
    }
    gif += {0, ';'};
    return gif;
}

// A grey progressive JPEG of Width x Height pixels and 1 + AcScans scans:
// the first of every block's first coefficient, then AcScans of the others,
// each one end-of-band run over every block (a few bytes a scan, a pass over
// every block for its decoder).
inline const std::string& ManyScanJpeg(int width, int height, int acScans) {
    static std::map<std::tuple<int, int, int>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& jpeg = made[{width, height, acScans}];
    if (!jpeg.empty())
        return jpeg;
    using hostile_detail::PutJpegSegment;
    jpeg = "\xFF\xD8";
    PutJpegSegment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\1'));
    PutJpegSegment(jpeg, 0xC2,
                   {8, static_cast<char>(height >> 8), static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
                    static_cast<char>(width & 0xFF), 1, 1, 0x11, 0});
    // One code of one bit in each table: difference 0 for the first
    // coefficient; for the others an end-of-band run of 2^14 and more, its
    // length in the 14 bits after the code.
    std::string oneCode(16, '\0');
    oneCode[0] = 1;
    PutJpegSegment(jpeg, 0xC4, '\x00' + oneCode + '\x00');
    PutJpegSegment(jpeg, 0xC4, '\x10' + oneCode + '\xE0');
    const long long blocks = ((width + 7LL) / 8) * ((height + 7LL) / 8);
    std::string data;
    unsigned held = 0;
    int count = 0;
    const auto put = [&](unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            held = held << 1 | ((value >> bit) & 1);
            if (++count == 8) {
                data += static_cast<char>(held);
                if (held == 0xFF)
                    data += '\0';
                held = 0;
                count = 0;
            }
        }
    };
    const auto flush = [&] {
        if (count > 0)
            put((1u << (8 - count)) - 1, 8 - count);
        jpeg += data;
        data.clear();
    };
    // The first coefficients, of every block.
    PutJpegSegment(jpeg, 0xDA, std::string{1, 1, 0, 0, 0, 0});
    for (long long block = 0; block < blocks; ++block)
        put(0, 1);
    flush();
    for (int scan = 0; scan < acScans; ++scan) {
        PutJpegSegment(jpeg, 0xDA, std::string{1, 1, 0, 1, 63, 0});
        for (long long left = blocks; left > 0;) {
            const long long run = std::clamp<long long>(left, 1 << 14, (1 << 15) - 1);
            put(0, 1);
            put(static_cast<unsigned>(run - (1 << 14)), 14);
            left -= run;
        }
        flush();
    }
    jpeg += "\xFF\xD9";
    return jpeg;
}

// A black RGB PNG of Width x Height pixels whose one deflated stream goes
// on past its rows with Extra megabytes of zeros (1 GB in about 1 MB).
inline const std::string& PngInflatingPastItsRows(int width, int height, int extraMegabytes) {
    static std::map<std::tuple<int, int, int>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& png = made[{width, height, extraMegabytes}];
    if (!png.empty())
        return png;
    png = "\x89PNG\r\n\x1a\n";
    std::string header(13, '\0');
    const quint32 w = qToBigEndian(static_cast<quint32>(width));
    const quint32 h = qToBigEndian(static_cast<quint32>(height));
    header.replace(0, 4, reinterpret_cast<const char*>(&w), 4);
    header.replace(4, 4, reinterpret_cast<const char*>(&h), 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    hostile_detail::PutChunk(png, "IHDR", header);
    hostile_detail::PutChunk(png, "IDAT",
                             hostile_detail::DeflatedBlackRows(
                                 {{1 + std::size_t(width) * 3, height}, {std::size_t(1) << 20, extraMegabytes}}));
    hostile_detail::PutChunk(png, "IEND", std::string());
    return png;
}

// A GIF of one Width x Height frame whose codes first grow the decoder's
// table to strings of up to 3,838 pixels, then repeat the longest Repeats
// times: 1.5 bytes a code, each 3,838 pixels for its decoder to expand, far
// past the frame's end.
inline const std::string& GifCodingPastItsFrame(int width, int height, int repeats) {
    static std::map<std::tuple<int, int, int>, std::string> made;
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::string& gif = made[{width, height, repeats}];
    if (!gif.empty())
        return gif;
    const auto put16 = [&gif](int value) { gif += {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
    gif = "GIF89a";
    put16(width);
    put16(height);
    gif += {'\xF7', 0, 0}; // a colour table of 256
    gif.append(256 * 3, '\0');
    gif += '\x2C';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif += {0, 8}; // no colour table of its own; codes start at 9 bits
    std::string data;
    unsigned long long bits = 0;
    int count = 0;
    int codeBits = 9;
    const auto code = [&](unsigned value) {
        bits |= static_cast<unsigned long long>(value) << count;
        for (count += codeBits; count >= 8; count -= 8, bits >>= 8)
            data += static_cast<char>(bits & 0xFF);
    };
    code(256);
    code(0);
    // Each code the one the table is about to hold: the string before it
    // and its first pixel again, one pixel longer each time.
    for (unsigned next = 258; next < 4095; ++next) {
        code(next);
        if (next + 1 == (1u << codeBits) && codeBits < 12)
            ++codeBits;
    }
    for (int repeat = 0; repeat < repeats; ++repeat)
        code(4094);
    code(257);
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t block = std::min<std::size_t>(255, data.size() - at);
        gif += static_cast<char>(block);
        gif.append(data, at, block);
    }
    gif += {0, ';'};
    return gif;
}

// An icon file whose one entry is the given PNG: the entry's size in the
// header says 256 x 256, whatever the PNG is.
inline std::string IconAroundPng(const std::string& png) {
    std::string icon = {0, 0, 1, 0, 1, 0}; // reserved, type icon, one entry
    icon += {0, 0, 0, 0, 1, 0, 32, 0};     // 256 x 256, no palette, one plane, 32 bits
    const quint32 size = qToLittleEndian(static_cast<quint32>(png.size()));
    const quint32 offset = qToLittleEndian(static_cast<quint32>(6 + 16));
    icon.append(reinterpret_cast<const char*>(&size), 4);
    icon.append(reinterpret_cast<const char*>(&offset), 4);
    return icon + png;
}

// A black PNG of 10 x 10 pixels carrying Texts compressed texts, each of
// 7.9 MB in 7.7 KB.
inline std::string PngWithCompressedTexts(int texts) {
    static const std::string inflated(7'900'000, 'a');
    static const std::string compressed = [] {
        uLongf size = compressBound(static_cast<uLong>(inflated.size()));
        std::string out(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(inflated.data()),
                      static_cast<uLong>(inflated.size()), Z_BEST_COMPRESSION) != Z_OK)
            throw std::runtime_error("compress2");
        out.resize(size);
        return out;
    }();
    const std::string& png = HugePng(10, 10);
    // After the header chunk (signature, length, type, 13 bytes, check).
    std::string out = png.substr(0, 8 + 8 + 13 + 4);
    for (int text = 0; text < texts; ++text)
        hostile_detail::PutChunk(out, "zTXt", "Comment" + std::to_string(text) + std::string(2, '\0') + compressed);
    return out + png.substr(8 + 8 + 13 + 4);
}

// A grey JPEG of 16 x 16 pixels carrying Bytes of comments, in segments of
// 64 KB, before its frame or after its scan.
inline std::string JpegWithComments(long long bytes, bool afterScan = false) {
    const std::string& jpeg = CraftedJpeg(16, 16, 1, TJpegLayout::Baseline);
    std::string comments;
    for (long long written = 0; written < bytes; written += 65533)
        hostile_detail::PutJpegSegment(comments, 0xFE, std::string(65533, 'a'));
    // The end marker closes the file.
    const std::size_t at = afterScan ? jpeg.size() - 2 : 2;
    return jpeg.substr(0, at) + comments + jpeg.substr(at);
}

// An XPM picture of 10 x 10 pixels with a table of Colours colours.
inline std::string XpmOfColours(int colours) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    const auto name = [](int colour) {
        std::string chars;
        for (int place = 0; place < 4; ++place, colour /= 64)
            chars += kChars[colour % 64];
        return chars;
    };
    std::string xpm = "/* XPM */\nstatic char* picture[] = {\n\"10 10 " + std::to_string(colours) + " 4\",\n";
    for (int colour = 0; colour < colours; ++colour) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06x", colour & 0xFFFFFF);
        xpm += "\"" + name(colour) + " c #" + hex + "\",\n";
    }
    std::string row;
    for (int pixel = 0; pixel < 10; ++pixel)
        row += name(0);
    for (int line = 0; line < 10; ++line)
        xpm += "\"" + row + (line < 9 ? "\",\n" : "\"\n");
    return xpm + "};\n";
}

// A drawing of Shapes small squares in a 100 x 100 picture.
inline std::string SvgOfShapes(int shapes) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
    for (int shape = 0; shape < shapes; ++shape)
        svg += R"(<rect x="1" y="1" width="1" height="1"/>)";
    return svg + "</svg>";
}

} // namespace torvane::test
