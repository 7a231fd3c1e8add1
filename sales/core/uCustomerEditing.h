#pragma once
// The customer editor's rules that need no window: the names it builds from
// a person's name parts, the address lines of a memo, the card's expiry
// year and the raw change of a customer's
// preferred payment method.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

class TibqAddress;

// "NameFormat": -1 ask, 0 first name first, 1 last name first.
inline constexpr int kNameFormatAsk = -1;
inline constexpr int kNameFormatFirstNameFirst = 0;
inline constexpr int kNameFormatLastNameFirst = 1;

// "Jill M Jones"; blanks trimmed, double blanks made single.
std::string FirstNameFirst(const std::string& first, const std::string& initial, const std::string& last);
// "Jones, Jill M" the same way ("Jones," with the last name alone).
std::string LastNameFirst(const std::string& first, const std::string& initial, const std::string& last);

// The lines a memo shows for an address: Line1 to Line4 when not empty, a
// line of city, state and postal code ("Springfield, IL 62701"), the
// country; trailing empty lines dropped.
std::string AddressMemoText(const TibqAddress& address);
// The city line of that memo ("Springfield, IL 62701", "IL 62701"); empty
// when city, state and postal code all are.
std::string AddressCityLine(const TibqAddress& address);

// Writes into address what a memo's text stands for, so that the memo
// shows the same lines again. shown is the address the memo was filled
// from (null for a new customer):
// - a memo that still holds the lines shown gives that address unchanged;
// - a last line equal to the shown country (without case) is the country;
// - the last line (or, when a line follows it, the one before the last) is
//   the city line when it equals the shown city line, whose city, state and
//   postal code it keeps, or when it has the shape the memo shows
//   ("Springfield, IL 62704": a city, a comma, a two-letter state and a ZIP
//   code of five digits or ZIP+4); a line after it is the country;
// - the lines before go into Line1 to Line4.
// Returns how many lines found no place (past the fourth address line); they
// are not written.
std::size_t StoreAddressMemo(const std::string& memoText, TibqAddress& address, const TibqAddress* shown = nullptr);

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
