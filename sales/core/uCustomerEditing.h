#pragma once
// The customer editor's rules that need no window: the names it builds from
// a person's name parts, an address aggregate's parts, the card's expiry
// year and the raw change of a customer's preferred payment method (an
// address memo's lines are in AddressMemo.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

// "NameFormat": -1 ask, 0 first name first, 1 last name first.
inline constexpr int kNameFormatAsk = -1;
inline constexpr int kNameFormatFirstNameFirst = 0;
inline constexpr int kNameFormatLastNameFirst = 1;

// "Jill M Jones"; blanks trimmed, double blanks made single.
std::string FirstNameFirst(const std::string& first, const std::string& initial, const std::string& last);
// "Jones, Jill M" the same way ("Jones," with the last name alone).
std::string LastNameFirst(const std::string& first, const std::string& initial, const std::string& last);

// An address's parts.
struct TAddressParts {
    std::string Line1, Line2, Line3, Line4, City, State, PostalCode, Country;
};
// The parts of an address aggregate; nullopt for empty text and for text
// that is no aggregate (a card address the package holds as plain text).
std::optional<TAddressParts> ReadAddressAggregate(const std::string& text);

// A card's expiry year as typed: 1 to 999 are years of this century.
std::int32_t FullExpiryYear(std::int32_t year);

// The raw request that sets an existing customer's preferred payment method
// (an empty method id clears it); every value escaped. Its declaration is
// "<?xml version="1.0"?>", without the space the common envelope has.
std::string PreferredPaymentMethodRequest(const std::string& customerId, const std::string& editSequence,
                                          const std::string& methodId);

// The entry a typed text stands for: the first whose shown name equals the
// text without case; -1 when none (or the text is empty).
std::int32_t IndexOfShownName(const std::vector<std::string>& shownNames, const std::string& text);

} // namespace torvane
