// Date forms and the display formats of resistances, byte counts and
// durations (unit kbxStringFuncs).
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
// Days from 1970-01-01 back to 1899-12-30, the day numbered 0.
constexpr std::int64_t kUnixDateDelta = 25569;
// The scanner's year check of 1 to 9999 covers the same span of days, so a change to either limit
// has to be made in both places.
constexpr double kMinDateTime = -693593.0; // 0001-01-01
constexpr double kMaxDateTime = 2958466.0; // 10000-01-01, excluded

// Proleptic Gregorian day count from 1970-01-01 and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start on 1 March here, so January and February count to the year before and a leap day
    // comes last, where it shifts no other month.
    y -= m <= 2;
    // An era is 400 years. Taking 399 off a negative year makes the truncating division round
    // down, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves the zero from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil step by step: era, year of era, day of the March-based year, then month and
// day. The two must keep the same offsets, or a date would not survive the way there and back.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next calendar year, as the counted year began in March.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, as it indexes the table; Scan checks that first.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The year is taken in UTC, so around New Year it can differ from the local one.
int CurrentYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

enum class TDateOrder { MDY, YMD };

// Reads a date in the given order and separator, optionally followed by a
// time of day: h[:n[:s[.zzz]]] with an optional AM or PM (and, in the ISO
// form, a zone designator). Blanks may stand around every part.
class TDateScanner {
public:
    TDateScanner(const std::string& text, bool allowZone) : s_(text), allowZone_(allowZone) {}

    // Works through the text once from pos_, which is not reset, so a scanner serves one call. The
    // value is written only when the whole text fits.
    bool Scan(TDateOrder order, char dateSeparator, char timeSeparator, TDateTime& value) {
        int n1, n2, n3, l1, l2, l3;
        if (!ScanNumber(n1, l1) || !ScanChar(dateSeparator) || !ScanNumber(n2, l2) || !ScanChar(dateSeparator) ||
            !ScanNumber(n3, l3))
            return false;
        int year, month, day, yearLength;
        if (order == TDateOrder::YMD) {
            year = n1, yearLength = l1, month = n2, day = n3;
        } else {
            month = n1, day = n2, year = n3, yearLength = l3;
        }
        // The digits written decide, not the number: "0099" is the year 99. With 2030 as the
        // current year the base is 1980, so 80 becomes 1980, while 79 becomes 1979, lies below the
        // base and ends as 2079.
        if (yearLength <= 2) {
            // Two-digit years fall within fifty years either side of today.
            const int centuryBase = CurrentYear() - 50;
            year += centuryBase / 100 * 100;
            if (year < centuryBase)
                year += 100;
        }
        // The order of the tests counts: the month is known to be valid before DaysInMonth uses
        // it.
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
            return false;
        const double date = static_cast<double>(
            DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixDateDelta);
        SkipBlanks();
        double time = 0.0;
        if (pos_ < s_.size() && !ScanTime(timeSeparator, time))
            return false;
        // Before day 0 the time is still the distance from the whole number, so it is subtracted:
        // 1899-12-29 06:00 is -1.25, not -0.75. DecodeDateTime relies on this.
        value = date >= 0 ? date + time : date - time;
        return true;
    }

private:
    void SkipBlanks() {
        while (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
    }

    bool ScanNumber(int& n, int& length) {
        SkipBlanks();
        n = 0;
        length = 0;
        // Stops once n has reached 1000, so n is at most 9999 and cannot overflow. A further digit
        // stays unread and makes the next step fail.
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && n < 1000) {
            n = n * 10 + (s_[pos_] - '0');
            ++pos_;
            ++length;
        }
        return length > 0;
    }

    bool ScanChar(char c) {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ScanWord(const char* word) {
        SkipBlanks();
        const std::string w(word);
        // pos_ does not pass the end of the text, so the subtraction cannot wrap around.
        if (s_.size() - pos_ < w.size() || !SameTextAscii(s_.substr(pos_, w.size()), w))
            return false;
        pos_ += w.size();
        return true;
    }

    bool ScanTime(char separator, double& time) {
        int hour, minute = 0, second = 0, msec = 0, length;
        if (!ScanNumber(hour, length))
            return false;
        // Minutes and seconds may be left out and count as 0, but a separator that was read must
        // be followed by a number.
        if (ScanChar(separator)) {
            if (!ScanNumber(minute, length))
                return false;
            if (ScanChar(separator)) {
                if (!ScanNumber(second, length))
                    return false;
                if (ScanChar('.') && !ScanNumber(msec, length))
                    return false;
            }
        }
        int baseHour = -1;
        if (ScanWord("AM"))
            baseHour = 0;
        else if (ScanWord("PM"))
            baseHour = 12;
        if (baseHour >= 0) {
            // With AM or PM the hour must be 1 to 12. The remainder then turns 12 AM into 0, 12 PM
            // into 12 and 3 PM into 15.
            if (hour == 0 || hour > 12)
                return false;
            hour = hour % 12 + baseHour;
        }
        if (allowZone_)
            ScanZone();
        SkipBlanks();
        // Anything left over fails the scan, including a zone designator that ScanZone did not
        // accept.
        if (pos_ != s_.size() || hour > 23 || minute > 59 || second > 59 || msec > 999)
            return false;
        // Milliseconds since midnight as a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
        time = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec;
        time /= static_cast<double>(kMSecsPerDay);
        return true;
    }

    // A zone designator after the time ("Z", "+hh", "-hh:mm", "+hhmm"), as the
    // accounting package writes its times. The time is kept as written.
    void ScanZone() {
        // Skips no blanks itself; the failed searches for AM and PM in ScanTime have already
        // passed those before the designator.
        if (pos_ >= s_.size())
            return;
        if (s_[pos_] == 'Z') {
            ++pos_;
            return;
        }
        if (s_[pos_] != '+' && s_[pos_] != '-')
            return;
        // Reads ahead with p and moves pos_ only when the designator is complete. An incomplete
        // one such as "+5" stays unread, and ScanTime then rejects the text.
        size_t p = pos_ + 1;
        auto twoDigits = [&](size_t at) {
            return at + 1 < s_.size() && s_[at] >= '0' && s_[at] <= '9' && s_[at + 1] >= '0' && s_[at + 1] <= '9';
        };
        if (!twoDigits(p))
            return;
        p += 2;
        if (p < s_.size() && s_[p] == ':') {
            if (!twoDigits(p + 1))
                return;
            p += 3;
        } else if (twoDigits(p)) {
            p += 2;
        }
        pos_ = p;
    }

    // A reference, so the text must outlive the scanner.
    const std::string& s_;
    bool allowZone_;
    size_t pos_ = 0;
};

// The error names the original, since ISOToDateTime hands over a text whose "T" is already a
// blank. Only the year-first order accepts a zone.
TDateTime ParseDateTime(const std::string& original, const std::string& text, TDateOrder order, char dateSeparator) {
    TDateTime value = 0;
    if (!TDateScanner(text, order == TDateOrder::YMD).Scan(order, dateSeparator, ':', value))
        throw EConvertError(Format("'%s' is not a valid date and time", original.c_str()));
    return value;
}

std::string DecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    if (conv == nullptr || conv->decimal_point == nullptr || *conv->decimal_point == '\0')
        return ".";
    return conv->decimal_point;
}

// Fixed-point text with one decimal and at most five significant digits,
// rounded half away from zero on the value's exact decimal digits; exponent
// form ("1.2346E6") when more than five digits stand before the point.
std::string FormatFixed1(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const int precision = 5;
    const bool negative = std::signbit(value);
    char buffer[64];
    // The sign is kept apart, and the digits are picked out one by one because the separator
    // printed here follows the locale.
    std::snprintf(buffer, sizeof buffer, "%.30e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // One more than the printed exponent: 4700 prints as 4.7e+03 and has 4 digits before the
    // point.
    int exponent = std::atoi(p + 1) + 1; // digits before the decimal point
    if (digits.find_first_not_of('0') == std::string::npos)
        exponent = 0, digits.clear();

    // Keep min(precision, digits before the point + 1) digits, rounding.
    const int keep = std::min(precision, exponent + 1);
    if (!digits.empty()) {
        // Below 0.01 not even rounding reaches the first decimal. With keep at 0 it still can:
        // 0.05 becomes "0.1", 0.04 becomes "0.0".
        if (keep < 0) {
            digits.clear();
        } else {
            const bool roundUp = static_cast<size_t>(keep) < digits.size() && digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (roundUp) {
                int i = keep - 1;
                // Carries through nines. 9.96 keeps "99", which turns into "00" with a 1 put in
                // front, and the exponent grows from 1 to 2, giving "10.0".
                for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
                    digits[static_cast<size_t>(i)] = '0';
                if (i >= 0) {
                    ++digits[static_cast<size_t>(i)];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                }
            }
        }
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    // Reached for zero and for values that round to it; the sign is dropped, so -0.04 gives "0.0".
    if (digits.empty())
        return "0" + DecimalSeparator() + "0";

    std::string result = negative ? "-" : "";
    // Tested after rounding, which can add a digit: 99999.5 becomes "1E5".
    if (exponent > precision) {
        result += digits.substr(0, 1);
        if (digits.size() > 1)
            result += DecimalSeparator() + digits.substr(1);
        return result + "E" + std::to_string(exponent - 1);
    }
    std::string whole =
        exponent > 0 ? digits.substr(0, std::min<size_t>(digits.size(), static_cast<size_t>(exponent))) : "0";
    // Puts back the zeros stripped above, so that "1" with exponent 2 reads "10".
    if (exponent > 0 && whole.size() < static_cast<size_t>(exponent))
        whole.append(static_cast<size_t>(exponent) - whole.size(), '0');
    char decimal = '0';
    if (exponent >= 0 && static_cast<size_t>(exponent) < digits.size())
        decimal = digits[static_cast<size_t>(exponent)];
    return result + whole + DecimalSeparator() + decimal;
}

// The unit word with "s" when the number shown is 0 or greater than 1.
std::string UnitWord(const char* unit, double shown) {
    std::string word(unit);
    if (shown > 1 || shown == 0)
        word += 's';
    return word;
}

} // namespace

// --- Dates ------------------------------------------------------------------

TDecodedDateTime DecodeDateTime(TDateTime value) {
    // The test for finite values is needed because NaN would pass both comparisons and reach the
    // integer cast.
    if (!std::isfinite(value) || value < kMinDateTime || value >= kMaxDateTime)
        throw EConvertError(Format("Invalid date and time value %g", value));
    const double whole = std::trunc(value);
    std::int64_t days = static_cast<std::int64_t>(whole);
    // Truncation and the absolute value read the time alike on both sides of day 0: -1.25 is day
    // -1 at 06:00. Rounding absorbs the error of the binary fraction, which could otherwise show a
    // second too few.
    std::int64_t msec = std::llround(std::fabs(value - whole) * static_cast<double>(kMSecsPerDay));
    if (msec >= kMSecsPerDay) { // rounded up to the next midnight
        msec -= kMSecsPerDay;
        // Moves forward for negative values too, as their time of day also runs towards the next
        // midnight.
        ++days;
    }
    TDecodedDateTime d{};
    CivilFromDays(days - kUnixDateDelta, d.year, d.month, d.day);
    const std::int64_t seconds = msec / 1000;
    d.hour = static_cast<int>(seconds / 3600);
    d.minute = static_cast<int>(seconds / 60 % 60);
    d.second = static_cast<int>(seconds % 60);
    return d;
}

TDateTime ISOToDateTime(const std::string& text) {
    std::string converted = text;
    // A text without "T" passes unchanged, so a blank between date and time works as well.
    const size_t t = converted.find('T');
    if (t != std::string::npos)
        converted[t] = ' ';
    return ParseDateTime(text, converted, TDateOrder::YMD, '-');
}

std::string DateTimeToISO(TDateTime value) {
    const TDecodedDateTime d = DecodeDateTime(value);
    return Format("%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

std::string DateToISO(TDateTime value) {
    const TDecodedDateTime d = DecodeDateTime(value);
    return Format("%04d-%02d-%02d", d.year, d.month, d.day);
}

TDateTime USDateToDateTime(const std::string& text) {
    // The result equals that of 12/30/1899 at midnight, so a caller cannot tell the two apart.
    if (text.empty())
        return 0;
    return ParseDateTime(text, text, TDateOrder::MDY, '/');
}

// --- Display formats ----------------------------------------------------------

std::string FormatOhms(double ohms, double& value, std::string& units) {
    // The unit is chosen before rounding, so 999.96 gives "1000.0 Ohms". The value handed back is
    // the unrounded one.
    if (ohms >= 1000000) {
        value = ohms / 1000000;
        units = "Mohms";
    } else if (ohms >= 1000) {
        value = ohms / 1000;
        units = "Kohms";
    } else {
        value = ohms;
        units = "Ohms";
    }
    return FormatFixed1(value) + " " + units;
}

std::string FormatByteSize(std::int64_t bytes) {
    static const struct {
        double size;
        const char* unit;
    } scales[] = {
        {1099511627776.0, "tarabyte"},
        {1073741824.0, "gigabyte"},
        {1048576.0, "megabyte"},
        {1024.0, "kilobyte"},
    };
    // Runs from the largest unit down, so the first match is the right one: 1536 bytes skip three
    // entries and give "1.5 kilobytes".
    for (const auto& scale : scales) {
        if (static_cast<double>(bytes) >= scale.size) {
            const double shown = static_cast<double>(bytes) / scale.size;
            return FormatFixed1(shown) + " " + UnitWord(scale.unit, shown);
        }
    }
    return std::to_string(bytes) + " " + UnitWord("byte", static_cast<double>(bytes));
}

std::string FormatDuration(std::int64_t milliseconds) {
    auto pair = [](std::int64_t count, const char* unit) {
        return std::to_string(count) + " " + UnitWord(unit, static_cast<double>(count));
    };
    if (milliseconds < 1000)
        return pair(milliseconds, "millisecond");
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t minutes = seconds / 60;
    seconds %= 60;
    std::int64_t hours = minutes / 60;
    minutes %= 60;
    std::int64_t days = hours / 24;
    hours %= 24;
    // Months count as 30 days and years as 12 such months, so 365 days read as 1 year, 0 months
    // and 5 days.
    std::int64_t months = days / 30;
    days %= 30;
    const std::int64_t years = months / 12;
    months %= 12;

    // Built from the seconds upwards, stopping when all larger units are zero. Zeros below the
    // largest unit are therefore shown: 86400000 gives "1 day, 0 hours, 0 minutes, 0 seconds".
    std::string result = pair(seconds, "second");
    if (minutes == 0 && hours == 0 && days == 0 && months == 0 && years == 0)
        return result;
    result = pair(minutes, "minute") + ", " + result;
    if (hours == 0 && days == 0 && months == 0 && years == 0)
        return result;
    result = pair(hours, "hour") + ", " + result;
    if (days == 0 && months == 0 && years == 0)
        return result;
    result = pair(days, "day") + ", " + result;
    if (months == 0 && years == 0)
        return result;
    result = pair(months, "month") + ", " + result;
    if (years == 0)
        return result;
    return pair(years, "year") + ", " + result;
}

} // namespace torvane
