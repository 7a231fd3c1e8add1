#pragma once
// An address as the lines of a memo, and the address a memo's lines stand
// for: the customer editor's address boxes and the transaction header's
// billing address read and write addresses the same way.
#include <cstddef>
#include <string>

namespace torvane {

class TibqAddress;

// The lines a memo shows for an address: Line1 to Line4 when not empty, a
// line of city, state and postal code ("Springfield, IL 62701"), the
// country; trailing empty lines dropped.
std::string AddressMemoText(const TibqAddress& address);
// The city line of that memo ("Springfield, IL 62701", "IL 62701"); empty
// when city, state and postal code all are.
std::string AddressCityLine(const TibqAddress& address);

// Writes into address what a memo's lines stand for, so that the memo
// shows the same lines again. shown is the address the memo was filled
// from (null when none was, as for a new customer):
// - a last line equal to the shown country (without case) is the country;
// - the last line (or, when a line follows it, the one before the last) is
//   the city line when it equals the shown city line, whose city, state and
//   postal code it keeps, or when it has the shape the memo shows
//   ("Springfield, IL 62704": a city, a comma, a two-letter state and a ZIP
//   code of five digits or ZIP+4); a line after it is the country;
// - the lines before go into Line1 to Line4.
// Returns how many lines with text found no place (past the fourth address
// line); they are not written.
std::size_t ReadAddressMemo(const std::string& memoText, TibqAddress& address, const TibqAddress* shown = nullptr);

// The same, except that a memo that still holds the lines shown gives that
// address unchanged, so an address nobody edited is written back as read.
std::size_t StoreAddressMemo(const std::string& memoText, TibqAddress& address, const TibqAddress* shown = nullptr);

} // namespace torvane
