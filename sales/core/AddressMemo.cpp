/*
 * Turns an address into memo text and parses such text back into an address. Reading works from
 * the bottom up: the country and the city line are taken off the end, and what remains fills Line1
 * to Line4. AddressCityLine serves both directions, so a change to its format must be matched in
 * ReadCityLine. StoreAddressMemo first checks for an unchanged memo and parses only when the text
 * differs.
 */
#include "AddressMemo.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/ibqAddress.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

std::string AddressCityLine(const TibqAddress& address) {
    std::string place = address.City;
    // The comma needs both neighbours: a city with only a postal code gives "Springfield 62704", a
    // line ReadCityLine would not recognise by its shape.
    if (!address.City.empty() && !address.State.empty())
        place += ",";
    for (const std::string* part : {&address.State, &address.PostalCode})
        if (!part->empty())
            place += (place.empty() ? "" : " ") + *part;
    return place;
}

std::string AddressMemoText(const TibqAddress& address) {
    std::string text;
    for (const std::string* line : {&address.Line1, &address.Line2, &address.Line3, &address.Line4})
        if (!line->empty())
            text += *line + "\n";
    // The break after the city line is added even when that line is empty, so a country can stand
    // below an empty line.
    text += AddressCityLine(address) + "\n" + address.Country;
    return TrimTrailingLineBreaks(Trim(text));
}

namespace {

// The memo's lines without carriage returns, trailing empty lines dropped.
std::vector<std::string> MemoLines(const std::string& memoText) {
    std::vector<std::string> lines;
    std::istringstream in(memoText);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // Leaves the last element, if there is one, as a line with text, which the search from the
    // bottom relies on. Empty lines further up stay.
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A ZIP code: five digits, or ZIP+4 ("62704-1234").
bool IsZipCode(const std::string& text) {
    const auto digits = [&text](std::size_t from, std::size_t count) {
        return std::all_of(text.begin() + from, text.begin() + from + count, IsDigit);
    };
    // The size is tested first; that keeps the iterators in digits within the text.
    return (text.size() == 5 && digits(0, 5)) || (text.size() == 10 && digits(0, 5) && text[5] == '-' && digits(6, 4));
}

// City, state and postal code of a line in the shape a memo shows them:
// "Springfield, IL 62704" (one comma, a two-letter state, a ZIP code).
bool ReadCityLine(const std::string& line, TibqAddress& address) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
        return false;
    const std::string city = Trim(line.substr(0, comma));
    const std::string rest = Trim(line.substr(comma + 1));
    const std::size_t blank = rest.find_first_of(" \t");
    if (city.empty() || blank == std::string::npos)
        return false;
    const std::string state = rest.substr(0, blank);
    const std::string zip = Trim(rest.substr(blank));
    if (state.size() != 2 || !IsAsciiLetter(state[0]) || !IsAsciiLetter(state[1]) || !IsZipCode(zip))
        return false;
    // Written only after every check has passed, so a rejected line leaves the address untouched
    // and the caller can try another. "Springfield, Illinois 62704" is rejected for its state.
    address.City = city;
    address.State = state;
    address.PostalCode = zip;
    return true;
}

} // namespace

std::size_t ReadAddressMemo(const std::string& memoText, TibqAddress& address, const TibqAddress* shown) {
    // Cleared before shown is read, so shown must not point to the same object as address.
    address = TibqAddress();
    std::vector<std::string> lines = MemoLines(memoText);
    const std::string shownCityLine = shown ? AddressCityLine(*shown) : std::string();
    const auto takeCityLine = [&](const std::string& line) {
        // Recognises lines the shape test rejects: "Toronto, ON M5V 2T6" has no ZIP code, yet
        // keeps its three parts if it was the line shown.
        if (!shownCityLine.empty() && Trim(line) == shownCityLine) {
            address.City = shown->City;
            address.State = shown->State;
            address.PostalCode = shown->PostalCode;
            return true;
        }
        return ReadCityLine(line, address);
    };
    if (shown && !shown->Country.empty() && !lines.empty() &&
        LowerCaseAscii(Trim(lines.back())) == LowerCaseAscii(shown->Country)) {
        address.Country = shown->Country;
        lines.pop_back();
    }
    if (!lines.empty() && takeCityLine(lines.back())) {
        lines.pop_back();
    } else if (address.Country.empty() && lines.size() >= 2 && takeCityLine(lines[lines.size() - 2])) {
        // With "1 Main St", "Springfield, IL 62704", "Canada", the second line is the city line,
        // so "Canada" becomes the country and only the street line is left.
        address.Country = Trim(lines.back());
        lines.resize(lines.size() - 2);
    }
    std::string* targets[] = {&address.Line1, &address.Line2, &address.Line3, &address.Line4};
    for (std::size_t at = 0; at < 4 && at < lines.size(); ++at)
        *targets[at] = lines[at];
    // An empty line past the fourth (the empty city line an address without
    // city shows before its country) loses nothing.
    std::size_t unplaced = 0;
    for (std::size_t at = 4; at < lines.size(); ++at)
        unplaced += Trim(lines[at]).empty() ? 0 : 1;
    return unplaced;
}

std::size_t StoreAddressMemo(const std::string& memoText, TibqAddress& address, const TibqAddress* shown) {
    std::string normalized = memoText;
    // AddressMemoText breaks lines with "\n" alone, so carriage returns would make an unedited
    // memo look changed.
    std::erase(normalized, '\r');
    if (shown && Trim(normalized) == AddressMemoText(*shown)) {
        address = *shown;
        return 0;
    }
    return ReadAddressMemo(memoText, address, shown);
}

} // namespace torvane
