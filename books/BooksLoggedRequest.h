#pragma once
// The request text as the package's log keeps it: exactly as it came, but
// with every card number masked ("xxxxxxxxxxxx1111"), whatever element holds
// it and however it is spaced. A card number is an element's whole text of
// 13 to 19 digits, unbroken or in groups of at most six split by blanks and
// dashes ("4111 1111 1111 1111", "3782-822463-10005"; a list id's
// "80000001-1260000001" is none).
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace torvane::books {

// The digits of text when it reads as a card number, else "".
std::string CardNumberDigits(std::string_view text);

// Request as logged. Parsed: the document loaded from request (its nodes'
// offsets are into it), or nullptr for a text that is no XML, when every
// stretch of digits, blanks and dashes that reads as a card number is masked.
// A card number whose place in the text cannot be told (written with
// character references) withholds the whole text.
std::string LoggedRequest(const std::string& request, const pugi::xml_document* parsed);

} // namespace torvane::books
