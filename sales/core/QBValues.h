#pragma once
// The values of qbXML text, written and read one way by the kit, the
// accounting layer and the stand-in package: money as whole cents ("12.34"
// is 1234, read on the digits, never through a binary fraction), Booleans,
// dates and numbers. A text that is no such value raises EConvertError; the
// kit reports it as its component's error, the package answers it with
// status 3002.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/SysUtils.h"
#include "sales/core/Cents.h"

namespace torvane {

// Amounts: an optional sign, digits, an optional point and digits, blanks
// around ignored ("12.34", "-5", " 7.5 ", ".5"); no exponent, no separator.
// Below 10^13 units, so any sum the package keeps fits 64 bits.
inline constexpr TCents kQBAmountLimitCents = 1'000'000'000'000'000;

// Cents as an amount: "-0.50", "12.34".
std::string QBAmountText(TCents cents);
// What becomes of digits beyond the cent.
enum class TSubCent { RoundHalfAway, Drop };
// An amount text in cents; raises EConvertError for any other text.
TCents QBAmountCents(const std::string& text, TSubCent subCent = TSubCent::RoundHalfAway);
// As QBAmountCents; the empty text is 0.
TCents QBAmountCentsOrZero(const std::string& text);
// An amount as currency (its cents).
Currency QBCurrency(const std::string& text);

// "true" or "false".
const char* QBBoolText(bool value);
// "true" or "false" without case; nothing for any other text (the empty one
// and one with blanks included).
std::optional<bool> ParseQBBool(const std::string& text);
// ParseQBBool; any other text is false.
bool QBBoolOrFalse(const std::string& text);

// A date as "yyyy-mm-dd".
std::string QBDateText(TDateTime value);
// Whether text has the shape "yyyy-mm-dd".
bool IsQBDateText(const std::string& text);

// A number ("7.25", "-1e2") below 10^15 in magnitude, blanks around ignored.
double QBNumber(const std::string& text);
// QBNumber rounded to a whole number.
std::int64_t QBRoundedNumber(const std::string& text);
// QBRoundedNumber within 32 bits; the empty text is 0.
std::int32_t QBRoundedInteger(const std::string& text);
// A whole number of 32 bits ("12", "-3"); any other text raises.
std::int32_t QBInteger(const std::string& text);

} // namespace torvane
