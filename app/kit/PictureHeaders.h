#pragma once
// What the first bytes of a JPEG or PNG file tell about the memory its
// decoder will hold, read before any decoder sees the file.
//
// A JPEG decoder streams a sequential picture of one scan row by row, at an
// eighth of its size if asked; a progressive picture, or one whose
// components come in scans of their own, has every coefficient of the whole
// picture held until its last scan is read, whatever size it is decoded at.
// A PNG decoder scales only 8-bit colour pictures that are not interlaced
// row by row; it holds the others whole.
//
// What a decoder keeps of a picture's other parts grows with them, not with
// the picture, and already while its header is read: a JPEG decoder keeps
// its comments and application segments whole (12 MB of comments hold
// 60 MB), a PNG decoder inflates compressed texts and profiles (50 texts of
// 7.7 KB each inflate to 1.9 GB). They are left out before a decoder sees
// the picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

struct TJpegFrame {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    // A sequential picture (not progressive, lossless or hierarchical).
    bool Sequential = false;
    // The components of the first scan.
    int FirstScanComponents = 0;
    // The bytes of every coefficient of the picture, as a decoder holds them
    // when it keeps the whole picture (two bytes each, blocks rounded up to
    // whole units of each component's sampling).
    std::int64_t CoefficientBytes = 0;

    // The decoder streams the picture: sequential, all components in one scan.
    bool StreamsRows() const { return Sequential && FirstScanComponents == Components; }
};

// The frame of the JPEG in Bytes, read up to its first scan; none when the
// bytes are not read as a JPEG's markers in order (a decoder may still make
// something of them: count such a picture as held whole).
std::optional<TJpegFrame> ReadJpegFrame(std::string_view bytes);

// The JPEG in Bytes without its comments and application segments (a
// decoder keeps every one whole, and copies them again as texts), but for
// the first of each that tell how to show its pixels: JFIF, EXIF (the
// orientation) and Adobe's (the colour transform). Bytes past a segment
// that does not end within them are kept as they are. Bytes that are no
// JPEG are given back unchanged.
std::string JpegPixelSegments(std::string_view bytes);

struct TPngHeader {
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    int ColourType = 0;
    bool Interlaced = false;

    // Decoded scaled row by row: 8-bit RGB, RGB with alpha or grey with
    // alpha, not interlaced.
    bool StreamsRows() const {
        return !Interlaced && BitDepth == 8 && (ColourType == 2 || ColourType == 4 || ColourType == 6);
    }
};

// The header of the PNG in Bytes; none when the bytes do not start as one.
std::optional<TPngHeader> ReadPngHeader(std::string_view bytes);

// The PNG in Bytes with only the chunks that make its pixels (header,
// palette, transparency, data, end): no texts, profiles or other chunks a
// decoder would keep. Bytes past a chunk that does not end within them are
// kept as they are. Bytes that are no PNG are given back unchanged.
std::string PngPixelChunks(std::string_view bytes);

} // namespace torvane
