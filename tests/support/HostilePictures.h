#pragma once
// Pictures that are small files but huge once decoded, as a hostile post or
// page serves them: a PNG of one colour (about 90 KB for 5,580 x 5,580
// pixels, 124 MB decoded) and a grey JPEG of the same size. Made once per
// size and kept for the process. Used by the picture tests and benchmarks
// (link ZLIB::ZLIB and Qt's Gui).
#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <map>
#include <stdexcept>
#include <string>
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

// Rows of black RGB pixels, deflated a row at a time (never held whole).
inline std::string DeflatedBlackRows(int width, int height) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    std::vector<unsigned char> row(1 + std::size_t(width) * 3, 0); // filter byte 0, then the pixels
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    for (int y = 0; y < height; ++y) {
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return out;
}

} // namespace hostile_detail

// A black RGB PNG of Width x Height pixels.
inline const std::string& HugePng(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
    std::string& png = made[{width, height}];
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
    hostile_detail::PutChunk(png, "IDAT", hostile_detail::DeflatedBlackRows(width, height));
    hostile_detail::PutChunk(png, "IEND", std::string());
    return png;
}

// A grey JPEG of Width x Height pixels.
inline const std::string& HugeJpeg(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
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

} // namespace torvane::test
