#pragma once
// Plain-C++ font and colour values (the class library's TFont and TColor), so
// the core can store fonts without Qt.
#include <cstdint>
#include <string>

namespace torvane {

using TColor = std::uint32_t; // 0x00BBGGRR, or a system-colour code

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::uint8_t CharSet = 1; // DEFAULT_CHARSET
    TColor Color = 0;
    std::string Name = "Tahoma";
    int Size = 8;
    std::uint8_t Style = 0; // TFontStyle bits
};

} // namespace torvane
