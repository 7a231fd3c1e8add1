#pragma once
// Reading what the user typed into a calculator input.
#include <optional>
#include <string>

namespace torvane {

// The number a text shows: optional spaces around an optional sign, digits
// with at most one decimal separator (at least one digit in all) and an
// optional exponent ("1e3", "2.5E-2"). No thousands separators. Empty for
// any other text and for a number outside the double range.
std::optional<double> ParseSolverNumber(const std::string& text, const std::string& decimalSeparator = ".");

// The key-release test of every input: true when the trimmed text is not
// empty and its number, held in single precision, is above zero. A text that
// is not a number counts as -1.
bool IsPositiveInput(const std::string& text, const std::string& decimalSeparator = ".");

// A number as kept text and back: the shortest C-locale text that reads
// back to the same double.
std::string NumberToKeptText(double value);

} // namespace torvane
