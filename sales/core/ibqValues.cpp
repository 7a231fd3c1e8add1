/*
 * Converts between qbXML text and the kit's numbers. Reading an amount or integer runs a strict
 * parse and then a rounding range check, so unfit text raises before anything is narrowed to 32
 * bits.
 */
#include "ibqValues.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/SysUtils.h"

namespace torvane {

namespace {
double Number(const std::string& text) {
    const std::string trimmed = Trim(text);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end check refuses "12abc"; it also
    // accepts "inf" and "nan", which isfinite refuses.
    if (trimmed.empty() || end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
        throw EConvertError(Format("'%s' is not a valid number", text.c_str()));
    return value;
}

std::int32_t Whole(double value, const std::string& text) {
    const double rounded = std::round(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw EConvertError(Format("'%s' is out of range", text.c_str()));
    return static_cast<std::int32_t>(rounded);
}
} // namespace

std::string KitAmountText(std::int64_t cents) {
    // Negated as unsigned because the lowest int64 has no positive counterpart.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return Format("%s%llu.%02llu", cents < 0 ? "-" : "", static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
}

// Rounding absorbs binary error: "0.29" times 100 gives 28.999999999999996, stored as 29. Blanks
// alone are not empty and raise.
std::int32_t KitCents(const std::string& text) { return text.empty() ? 0 : Whole(Number(text) * 100.0, text); }

std::int32_t KitInteger(const std::string& text) { return text.empty() ? 0 : Whole(Number(text), text); }

bool KitBool(const std::string& text) { return SameTextAscii(Trim(text), "true"); }

} // namespace torvane
