#include "SolverFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace torvane {

namespace {

constexpr int kDecimals = 4;
// Enough places that the digit after the fourth decides the rounding
// exactly: a long double differs from a decimal tie by far more than 1e-30
// wherever a tie at four places is possible.
constexpr int kPrintedPlaces = 30;

// Adds one to the last digit of Digits (all ASCII digits), carrying left;
// answers true when the carry ran out of the leftmost digit.
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

std::string GroupThousands(const std::string& digits, const std::string& separator) {
    std::string grouped;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

std::string FormatResult(long double value, const TNumberSeparators& separators) {
    if (!std::isfinite(value))
        return {};
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    // The largest long double has 4933 integer digits.
    std::vector<char> buffer(5000);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*Lf", kPrintedPlaces, magnitude);
    const std::string printed(buffer.data(), static_cast<std::size_t>(length));

    const std::size_t point = printed.find('.');
    std::string integer = printed.substr(0, point);
    std::string fraction = printed.substr(point + 1, kDecimals);
    if (printed[point + 1 + kDecimals] >= '5') {
        if (IncrementDigits(fraction) && IncrementDigits(integer))
            integer.insert(integer.begin(), '1');
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    const bool zero = fraction.empty() && integer.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text += GroupThousands(integer, separators.Thousands);
    if (!fraction.empty())
        text += separators.Decimal + fraction;
    return text;
}

} // namespace torvane
