/*
 * Converts between the text of qbXML values and the program's amounts, numbers, booleans and
 * dates. Amounts are read digit by digit into whole cents, so no binary fraction can shift them.
 * The amount and number readers accept a value only if the whole trimmed text fits, and raise
 * EConvertError otherwise; the boolean readers do not raise. Empty text is zero for some functions
 * and an error for others, so the choice of function matters.
 */
#include "QBValues.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void NotAnAmount(const std::string& text) {
    throw EConvertError(Format("'%s' is not a valid amount", text.c_str()));
}
} // namespace

std::string QBAmountText(TCents cents) {
    // Negating as unsigned is defined even for the lowest value. The sign is printed separately
    // because -5 cents has 0 whole units, which would lose it: the text is "-0.05".
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return Format("%s%llu.%02llu", cents < 0 ? "-" : "", static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
}

TCents QBAmountCents(const std::string& text, TSubCent subCent) {
    const std::string trimmed = Trim(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == '-' || trimmed[at] == '+'))
        negative = trimmed[at++] == '-';
    TCents cents = 0;
    std::size_t digits = 0;
    for (; at < trimmed.size() && IsDigit(trimmed[at]); ++at, ++digits) {
        cents = cents * 10 + (trimmed[at] - '0');
        // Tested at each digit, so a long run of digits is refused before it can overflow. It also
        // keeps the multiplication by 100 below the limit.
        if (cents >= kQBAmountLimitCents / 100)
            NotAnAmount(text);
    }
    cents *= 100;
    bool roundUp = false;
    if (at < trimmed.size() && trimmed[at] == '.') {
        ++at;
        // "12.5" gives 1200 + 50 = 1250 cents. The third place matters only for rounding: "12.345"
        // gives 1234, or 1235 with RoundHalfAway. Later places must be digits but change nothing.
        for (int place = 0; at < trimmed.size() && IsDigit(trimmed[at]); ++at, ++digits, ++place) {
            const int digit = trimmed[at] - '0';
            if (place == 0)
                cents += digit * 10;
            else if (place == 1)
                cents += digit;
            else if (place == 2)
                roundUp = subCent == TSubCent::RoundHalfAway && digit >= 5;
        }
    }
    // Digits on either side of the point suffice: ".5" is 50 cents and "5." is 500. A lone sign or
    // point is refused, and so is anything left over, as in "1,200".
    if (digits == 0 || at != trimmed.size())
        NotAnAmount(text);
    // Rounded before the sign is applied, so "-12.345" goes away from zero to -1235.
    if (roundUp)
        ++cents;
    return negative ? -cents : cents;
}

// Only text of no length is zero; blanks alone still raise.
TCents QBAmountCentsOrZero(const std::string& text) { return text.empty() ? 0 : QBAmountCents(text); }

Currency QBCurrency(const std::string& text) { return CurrencyOfCents(QBAmountCents(text)); }

const char* QBBoolText(bool value) { return value ? "true" : "false"; }

std::optional<bool> ParseQBBool(const std::string& text) {
    if (SameTextAscii(text, "true"))
        return true;
    if (SameTextAscii(text, "false"))
        return false;
    return std::nullopt;
}

// Anything but true or false in either case, "1" included, reads as false; ParseQBBool keeps the
// two apart.
bool QBBoolOrFalse(const std::string& text) { return ParseQBBool(text).value_or(false); }

std::string QBDateText(TDateTime value) { return DateToISO(value); }

// Checks the shape alone, not the calendar: "2031-13-45" passes.
bool IsQBDateText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (at != 4 && at != 7 && !IsDigit(text[at]))
            return false;
    return true;
}

double QBNumber(const std::string& text) {
    const std::string trimmed = Trim(text);
    char* end = nullptr;
    // end shows where parsing stopped, so "12abc" is refused. The bound is written as a negated
    // "less than" so that nan, which compares false, is refused too.
    const double value = std::strtod(trimmed.c_str(), &end);
    // Beyond this no amount or quantity fits the whole numbers it becomes.
    if (trimmed.empty() || end != trimmed.c_str() + trimmed.size() || !(std::fabs(value) < 1e15))
        throw EConvertError(Format("'%s' is not a valid floating point value", text.c_str()));
    return value;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. QBNumber's bound keeps the result
// within 64 bits.
std::int64_t QBRoundedNumber(const std::string& text) { return std::llround(QBNumber(text)); }

std::int32_t QBRoundedInteger(const std::string& text) {
    if (text.empty())
        return 0;
    const std::int64_t value = QBRoundedNumber(text);
    // Compared while still 64 bits wide, since narrowing first would hide the excess.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError(Format("'%s' is out of range", text.c_str()));
    return static_cast<std::int32_t>(value);
}

std::int32_t QBInteger(const std::string& text) {
    const std::string trimmed = Trim(text);
    const std::size_t digits = !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    // At most nine digits after the sign, leading zeros counted, so the largest value is 999999999
    // and the conversion below cannot overflow.
    if (trimmed.size() == digits || trimmed.size() > digits + 9 ||
        trimmed.find_first_not_of("0123456789", digits) != std::string::npos)
        throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
    return static_cast<std::int32_t>(std::strtol(trimmed.c_str(), nullptr, 10));
}

} // namespace torvane
