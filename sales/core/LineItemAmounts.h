#pragma once
// The arithmetic of a transaction's line-item grid: rate texts, amounts,
// percentage lines and the cents handed to the accounting kit. Plain values so
// the grid's model and the tests share one set of rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remoting/ROTypes.h"
#include "sales/core/Cents.h"

namespace torvane {

// What the user typed in the Rate column: a money rate or a percentage.
struct TRateEntry {
    bool IsPercent = false;
    double Value = 0; // the money rate, or the percentage before the "%"
};

// The money cells of one grid row (an empty quantity counts as 0).
struct TLineAmounts {
    double Quantity = 0;
    Currency Rate;
    double RatePercent = 0;
    Currency Amount;
    bool IsPercent = false; // its rate text ends with "%"
};

// True when a rate text ends with "%".
bool IsPercentRateText(std::string_view text);

// A rate text read: blank gives a money rate of 0; a text that is no number
// (before its "%", if any) gives nothing.
std::optional<TRateEntry> ParseRateText(std::string_view text);

// "10.0%", "12.5%", "33.33%" for percentages, "19.99" for money; both rounded
// to 2 decimals, halves away from zero.
std::string FormatRateText(const TRateEntry& entry);

// The rate text a row shows: its percentage when it has one, else its rate.
std::string DisplayRateText(const TLineAmounts& line);

// Stores an entered rate into the row: a percentage clears the money rate and
// the other way round.
void StoreRate(TLineAmounts& line, const TRateEntry& entry);

// Quantity x rate.
Currency AmountFromRate(double quantity, Currency rate);

// The share a percentage takes of a base amount.
Currency PercentOf(double percent, Currency base);

// The row whose amount a percentage row at `row` takes as base: the nearest
// row above that is no percentage row, or -1.
int PercentBaseRow(const std::vector<TLineAmounts>& lines, int row);

// An amount typed on a line: the rate follows from the quantity (the amount
// itself when the quantity is not above 0) and the line becomes a money line.
void ApplyEnteredAmount(TLineAmounts& line, Currency amount);

// Gives every percentage row its share of its base row, top to bottom, in one
// pass over the rows.
void RecalcPercentRows(std::vector<TLineAmounts>& lines);

// Whole cents for the kit, halves to even (33.3333 -> 3333, 0.125 -> 12).
TCents ToKitCents(Currency value);

// A whole number, halves to even (2.5 -> 2, 3.5 -> 4).
int64_t RoundHalfEven(double value);

} // namespace torvane
