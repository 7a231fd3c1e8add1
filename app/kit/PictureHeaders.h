#pragma once
// What the bytes of a JPEG, PNG or GIF file tell about the memory its
// decoder will hold and the work it will do, read before any decoder sees
// the file.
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
//
// The work a decoder does grows with the picture's pixels and bytes, but for
// three things that a few bytes make cost far more: a progressive JPEG
// decoder passes over every block of a scan's components once for each scan,
// however little the scan holds (a 2,000 x 2,000 grey picture of 10,000
// scans of 15 bytes each costs 3 s); a PNG decoder inflates all the data it
// is given, also past what its rows need (a 1 x 1 picture with 1 GB of
// zeros deflated into 1 MB costs 3 s); a GIF decoder expands every code of a
// frame, also past the frame's last pixel, and a code can stand for 4,095
// pixels (1.5 MB of codes of a 100 x 100 frame cost 14 s). They are counted
// here from the bytes, without decoding. Everything else a decoder meets
// costs it a few tens of nanoseconds a byte at most (a restart marker after
// every block, a million JPEG tables, a PNG data chunk for each byte, a
// BMP's run-length codes, the text of the portable bitmaps).
#include <cstdint>
#include <functional>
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

// The scans of the JPEG in Bytes, counted from its markers to its end (the
// coded data after each scan skipped), or to where the bytes stop being
// read as markers in order.
int JpegScanCount(std::string_view bytes);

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

// The bytes the rows of a PNG of Header take once inflated: a filter byte
// and the row's samples, for each pass of an interlaced one (saturated at
// the largest value, never wrapped).
std::int64_t PngRowBytes(const TPngHeader& header);

// Whether the data chunks of the PNG in Bytes inflate to at most Bound
// bytes: Past as soon as they inflate to more (nothing past that is
// inflated); Within also for data that ends, breaks off or is no deflated
// stream before (its decoder then stops there too). KeepGoing (when given)
// is asked before each piece of at most 64 KB is inflated: once it answers
// false the check ends, Stopped (inflating all a picture's rows costs as
// much as decoding it).
enum class TPngInflation { Within, Past, Stopped };
TPngInflation PngDataInflation(std::string_view bytes, std::int64_t bound, const std::function<bool()>& keepGoing = {});

// The PNG in Bytes with only the chunks that make its pixels (header,
// palette, transparency, data, end): no texts, profiles or other chunks a
// decoder would keep. Bytes past a chunk that does not end within them are
// kept as they are. Bytes that are no PNG are given back unchanged.
std::string PngPixelChunks(std::string_view bytes);

struct TGifFrame {
    // The frame's own size.
    int Width = 0;
    int Height = 0;
    // The pixels its codes stand for, each code the length of its string,
    // up to its end code or the end of its data.
    std::int64_t CodedPixels = 0;
};

// The first frame of the GIF in Bytes; none when the bytes are no GIF, hold
// no frame before their end or break its rules (a block of a kind GIF does
// not have, a code size past 11 bits).
std::optional<TGifFrame> ReadGifFrame(std::string_view bytes);

// The GIF in Bytes with only what its first frame needs (the screen, the
// colour table, the frame's control block and the frame): a decoder asked
// for one picture reads the first frame only, and the rest (other frames,
// comments, application blocks) is no part of it. Bytes past a block that
// does not end within them are kept as they are; bytes that are no GIF, or
// hold no frame, are given back unchanged.
std::string GifFirstFrame(std::string_view bytes);

} // namespace torvane
