#pragma once
// A GUID value, its text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and its
// 16-byte wire form.
#include <array>
#include <compare>
#include <cstdint>
#include <string>

#include "platform/remoting/ROException.h" // EConvertError

namespace torvane {

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    bool IsEmpty() const { return *this == TGUID{}; }
    auto operator<=>(const TGUID&) const = default;

    // 16 bytes: D1, D2, D3 little-endian, then D4 as it stands.
    std::array<std::uint8_t, 16> ToBytes() const;
    static TGUID FromBytes(const std::uint8_t* bytes);

    // A random (version 4) GUID.
    static TGUID Create();
};

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case);
// anything else raises EConvertError with "'%s' is not a valid GUID value".
TGUID StringToGUID(const std::string& text);
// Upper-case text form in braces.
std::string GUIDToString(const TGUID& guid);

} // namespace torvane
