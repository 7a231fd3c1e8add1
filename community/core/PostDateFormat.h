#pragma once
// The parts of the user's locale that forum edit stamps are written with:
// the short month names and the date and time separators.
#include <array>
#include <optional>
#include <string>

namespace torvane {

struct TPostDateFormat {
    std::array<std::string, 12> ShortMonthNames; // January first
    std::string DateSeparator;
    std::string TimeSeparator;
};

// The month names and separators of a locale ("" is the user's, from the
// environment); a locale the system does not know reads as "C": "Jan" to
// "Dec", "/" and ":".
TPostDateFormat LocalePostDateFormat(const std::string& LocaleName);

// What edit stamps use: the format set with SetPostDateFormat, else the
// user's locale (read once).
const TPostDateFormat& PostDateFormat();
// Pins the format (tests); std::nullopt goes back to the user's locale.
void SetPostDateFormat(std::optional<TPostDateFormat> Format);

} // namespace torvane
