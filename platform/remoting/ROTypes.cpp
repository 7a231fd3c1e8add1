/*
 * Fixed-point money, the descriptors of the simple value kinds, and the caseless name comparison
 * that enumeration lookup rests on. TROTypeInfo::Of hands out shared static descriptors, and for
 * Boolean passes on the one from BooleanTypeInfo, so callers may compare descriptors by address.
 * IndexOf goes through SameName, which uses the same folding as CompareNames.
 */
#include "platform/remoting/ROTypes.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace torvane {

// Rounding absorbs the small binary error of the product, which a plain cast would turn into a
// lost ten-thousandth.
Currency Currency::FromDouble(double value) { return FromRaw(static_cast<int64_t>(std::llround(value * 10000.0))); }

std::string Currency::ToString() const {
    const bool negative = Value < 0;
    // Work on the unsigned magnitude so INT64_MIN is handled too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    char buffer[32];
    // The sign is printed apart because the whole part can be zero: -5000 gives magnitude 5000,
    // then 0 and 5000, so "-0.5000".
    std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return buffer;
}

const TROTypeInfo& TROTypeInfo::Of(TROValueKind kind) {
    static const TROTypeInfo integer("Integer", TROValueKind::Integer);
    static const TROTypeInfo int64("Int64", TROValueKind::Int64);
    static const TROTypeInfo string("AnsiString", TROValueKind::String);
    static const TROTypeInfo dateTime("DateTime", TROValueKind::DateTime);
    static const TROTypeInfo dbl("Double", TROValueKind::Double);
    static const TROTypeInfo currency("Currency", TROValueKind::Currency);
    static const TROTypeInfo binary("Binary", TROValueKind::Binary);
    switch (kind) {
    case TROValueKind::Integer:
        return integer;
    case TROValueKind::Int64:
        return int64;
    case TROValueKind::Boolean:
        return BooleanTypeInfo();
    case TROValueKind::String:
        return string;
    case TROValueKind::DateTime:
        return dateTime;
    case TROValueKind::Double:
        return dbl;
    case TROValueKind::Currency:
        return currency;
    case TROValueKind::Binary:
        return binary;
    // Enumeration, Record and Array end here: each such type needs a descriptor of its own.
    default:
        break;
    }
    throw std::logic_error("TROTypeInfo::Of: not a simple kind");
}

int TROEnumInfo::IndexOf(std::string_view valueName) const {
    for (size_t i = 0; i < ValueNames.size(); ++i)
        if (SameName(ValueNames[i], valueName))
            return static_cast<int>(i);
    return -1;
}

const TROEnumInfo& BooleanTypeInfo() {
    // The order matters: the index of each name is the ordinal, so False must stay 0 and True 1.
    static const TROEnumInfo info("Boolean", {"False", "True"});
    return info;
}

namespace {
// Folding to capitals decides where "_" (95) sorts: after "Z" (90), though before "z" (122). Bytes
// above 127 pass unchanged, whatever the locale.
inline unsigned char Upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
} // namespace

int CompareNames(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Upper(a[i]), y = Upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNames(a, b) == 0; }

} // namespace torvane
