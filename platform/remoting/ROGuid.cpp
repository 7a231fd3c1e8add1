/*
 * Converts GUIDs between the struct, 16 wire bytes and braced text, and makes random ones. The two
 * byte forms differ: the wire form stores D1, D2 and D3 low byte first, while the text shows them
 * high byte first. For that reason StringToGUID assembles the fields itself instead of calling
 * FromBytes, which Create can use because its bytes are random.
 */
#include "platform/remoting/ROGuid.h"

#include <sys/random.h>

#include <cerrno>

namespace torvane {

// D1 = 0x01020304 gives the bytes 04 03 02 01.
std::array<std::uint8_t, 16> TGUID::ToBytes() const {
    std::array<std::uint8_t, 16> b{};
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(D1 >> (8 * i));
    b[4] = static_cast<std::uint8_t>(D2);
    b[5] = static_cast<std::uint8_t>(D2 >> 8);
    b[6] = static_cast<std::uint8_t>(D3);
    b[7] = static_cast<std::uint8_t>(D3 >> 8);
    for (int i = 0; i < 8; ++i)
        b[8 + i] = D4[i];
    return b;
}

// The caller must supply 16 readable bytes. Each byte of D1 is widened before its shift, because
// b[3] << 24 as a signed int could reach the sign bit.
TGUID TGUID::FromBytes(const std::uint8_t* b) {
    TGUID g;
    g.D1 = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    g.D2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    g.D3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i)
        g.D4[i] = b[8 + i];
    return g;
}

TGUID TGUID::Create() {
    // The kernel's random source, the same one the envelope's nonces come from.
    std::uint8_t b[16];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from the bytes already filled.
    while (filled < sizeof b) {
        const ssize_t got = getrandom(b + filled, sizeof b - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("No random bytes are available for a new GUID.");
        }
        filled += static_cast<std::size_t>(got);
    }
    TGUID g = FromBytes(b);
    // Overwrites the version and variant bits: D3 = 0xABCD becomes 0x4BCD, and a D4[0] of 0xFF
    // becomes 0xBF.
    g.D3 = static_cast<std::uint16_t>((g.D3 & 0x0FFF) | 0x4000);
    g.D4[0] = static_cast<std::uint8_t>((g.D4[0] & 0x3F) | 0x80);
    return g;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TGUID StringToGUID(const std::string& text) {
    auto fail = [&]() -> TGUID { throw EConvertError(Format("'%s' is not a valid GUID value", text.c_str())); };
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return fail();
    std::uint8_t digits[16];
    int n = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '-')
            continue;
        const int hi = HexValue(text[i]);
        // The bound keeps the closing brace from being taken as a low digit. A dash inside a pair
        // yields -1 and fails.
        const int lo = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= 16)
            return fail();
        digits[n++] = static_cast<std::uint8_t>(hi << 4 | lo);
        ++i;
    }
    // Extra dashes between pairs are skipped above, but they leave fewer than 16 bytes and are
    // caught here.
    if (n != 16)
        return fail();
    TGUID g;
    g.D1 = std::uint32_t(digits[0]) << 24 | std::uint32_t(digits[1]) << 16 | std::uint32_t(digits[2]) << 8 | digits[3];
    g.D2 = static_cast<std::uint16_t>(digits[4] << 8 | digits[5]);
    g.D3 = static_cast<std::uint16_t>(digits[6] << 8 | digits[7]);
    for (int i = 0; i < 8; ++i)
        g.D4[i] = digits[8 + i];
    return g;
}

std::string GUIDToString(const TGUID& g) {
    return Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2],
                  g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
}

} // namespace torvane
