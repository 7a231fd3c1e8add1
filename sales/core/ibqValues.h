#pragma once
// The kit's values in qbXML text: money as whole cents ("12.34" is 1234),
// whole numbers and Booleans. A text the kit cannot read raises
// EConvertError; the component that read it reports it as its own error.
#include <cstdint>
#include <string>

namespace torvane {

// Cents as a qbXML amount: "-0.50", "12.34".
std::string KitAmountText(std::int64_t cents);
// An amount text in cents, rounded; the empty text is 0. Raises
// EConvertError for a text that is no number or does not fit 32 bits.
std::int32_t KitCents(const std::string& text);
// A whole number; the empty text is 0. Raises EConvertError as KitCents.
std::int32_t KitInteger(const std::string& text);
// "true" (any case) is true; anything else is false.
bool KitBool(const std::string& text);

} // namespace torvane
