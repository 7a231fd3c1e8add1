/*
 * Turns typed rates into numbers and back, derives line amounts from them and rounds to whole
 * cents. A typed rate goes through ParseRateText to StoreRate, which leaves the row's amount
 * alone, so the caller sets that afterwards. Percentage rows depend on the money rows above them
 * and have to be recalculated once those amounts are final.
 */
#include "sales/core/LineItemAmounts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace torvane {
namespace {

std::string_view TrimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = TrimmedView(text);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number, so "1,200" is refused at its comma. from_chars also reads
    // "inf" and "nan", which the last test turns away.
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double RoundTwoDecimalsAwayFromZero(double value) { return std::round(value * 100.0) / 100.0; }

} // namespace

bool IsPercentRateText(std::string_view text) {
    text = TrimmedView(text);
    return !text.empty() && text.back() == '%';
}

std::optional<TRateEntry> ParseRateText(std::string_view text) {
    text = TrimmedView(text);
    if (text.empty())
        return TRateEntry{};
    const bool percent = text.back() == '%';
    // The part before the sign is trimmed again, so "12.5 %" reads as 12.5, while a lone "%"
    // leaves nothing to parse and gives no entry.
    const auto number = ParseNumber(percent ? text.substr(0, text.size() - 1) : text);
    if (!number)
        return std::nullopt;
    return TRateEntry{percent, *number};
}

std::string FormatRateText(const TRateEntry& entry) {
    const double rounded = RoundTwoDecimalsAwayFromZero(entry.Value) + 0.0; // no "-0"
    char buffer[64];
    if (!entry.IsPercent) {
        std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
        return buffer;
    }
    // At least one decimal, at most four, no trailing zeros beyond the first.
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded);
    std::string text = buffer;
    const auto dot = text.find('.');
    // "12.5000" shrinks to "12.5" and "10.0000" to "10.0", since dot + 2 is the length with one
    // decimal left.
    while (text.size() > dot + 2 && text.back() == '0')
        text.pop_back();
    return text + "%";
}

std::string DisplayRateText(const TLineAmounts& line) {
    if (line.RatePercent != 0)
        return FormatRateText({true, line.RatePercent});
    return FormatRateText({false, line.Rate.ToDouble()});
}

void StoreRate(TLineAmounts& line, const TRateEntry& entry) {
    line.IsPercent = entry.IsPercent;
    line.RatePercent = entry.IsPercent ? entry.Value : 0;
    line.Rate = entry.IsPercent ? Currency() : Currency::FromDouble(entry.Value);
}

Currency AmountFromRate(double quantity, Currency rate) { return Currency::FromDouble(quantity * rate.ToDouble()); }

Currency PercentOf(double percent, Currency base) { return Currency::FromDouble(percent / 100.0 * base.ToDouble()); }

// Must choose the same base as RecalcPercentRows: with 100.00, 10% and 10%, both percentage rows
// take 10.00 from the first row, and the second does not build on the other.
int PercentBaseRow(const std::vector<TLineAmounts>& lines, int row) {
    for (int above = row - 1; above >= 0; --above)
        if (!lines[static_cast<size_t>(above)].IsPercent)
            return above;
    return -1;
}

void ApplyEnteredAmount(TLineAmounts& line, Currency amount) {
    line.Amount = amount;
    // The amount stays as typed and is not recomputed from the rate: 10.00 over a quantity of 3
    // gives about 3.3333, and three times that falls short of 10.00.
    line.Rate = line.Quantity > 0 ? Currency::FromDouble(amount.ToDouble() / line.Quantity) : amount;
    line.RatePercent = 0;
    line.IsPercent = false;
}

void RecalcPercentRows(std::vector<TLineAmounts>& lines) {
    // The base of a percentage row is the last money row seen on the way
    // down, so one pass serves every row.
    Currency base;
    for (auto& line : lines) {
        if (line.IsPercent)
            line.Amount = PercentOf(line.RatePercent, base);
        else
            base = line.Amount;
    }
}

TCents ToKitCents(Currency value) {
    constexpr int64_t perCent = 100; // ten-thousandths in one cent
    int64_t cents = value.Value / perCent;
    const int64_t rest = value.Value % perCent; // same sign as the value
    const int64_t twice = 2 * (rest < 0 ? -rest : rest);
    const int64_t away = rest < 0 ? -1 : 1;
    // 1350 ten-thousandths give 13 cents and a rest of 50, an exact half on an odd count, so 14;
    // -1350 gives -14 by the same steps.
    if (twice > perCent || (twice == perCent && cents % 2 != 0))
        cents += away;
    return cents;
}

int64_t RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    // floor goes down for negatives too: -2.5 gives -3 and a fraction of 0.5, and as -3 is odd the
    // result is -2. The value must be finite and fit an int64_t for the cast.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        result = floor + 1;
    return static_cast<int64_t>(result);
}

} // namespace torvane
