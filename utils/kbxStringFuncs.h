#pragma once
// Free text functions: capitalisation, plural and singular of captions, text
// clean-up for translation, phone and card numbers, braces and identifiers;
// and the fixed date forms and the display formats of resistances, byte
// counts and durations. Texts are 8-bit strings; case changes touch ASCII
// letters only.
#include <cstdint>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// A text that is not a date and time in the expected form raises
// EConvertError (platform/SysUtils.h).

// --- Text -------------------------------------------------------------------

// Word-initial capitals: a character is upper-cased when it is the first or
// follows a non-letter, lower-cased otherwise; a final "'s" stays lower case.
std::string ProperCaseWord(const std::string& text);
// Each space-separated word through ProperCaseWord, joined by single spaces;
// a word with at least half its length (rounded down) in full stops is upper
// case.
std::string ProperCase(const std::string& text);
// First letter of each word upper case, the rest lower case; leading spaces
// dropped and runs of spaces reduced to one.
std::string TitleCase(const std::string& text);
// Every "&" doubled, so a menu or button shows the text as it stands instead
// of taking "&" for an accelerator mark.
std::string DoubleAmpersands(const std::string& text);
// Percent-encodes a text for a "mailto:" parameter: letters, digits and
// "-_.~" stay, every other byte becomes "%" and two hexadecimal digits (so
// CR LF is "%0D%0A" and "&" is "%26").
std::string EncodeMailParameter(const std::string& text);
// Two characters: upper case (a state code); otherwise ProperCaseWord.
std::string FormatStateName(const std::string& text);
// "s" appended unless the word is empty or already ends in "s" or "S".
std::string Pluralize(const std::string& word);
// "ies" -> "y", "ses" -> "s", otherwise a final "s" or "S" removed.
std::string Singularize(const std::string& word);
// Punctuation set apart by spaces, for the translation service.
std::string SpacePunctuation(const std::string& text);
// The text without the bytes of code 128 and above.
std::string StripNonASCII(const std::string& text);
// Only the characters 0-9 of the text, in order.
std::string DigitsOnly(const std::string& text);
// The phone number grouped by its count of digits; up to six digits the
// input is returned unchanged.
std::string FormatPhoneNumber(const std::string& text);
// All but the last four characters as "x"; up to four characters "XXXX".
std::string MaskCardNumber(const std::string& text);
// How many bytes of the text equal c.
int CountChar(const std::string& text, char c);
// The first "{" removed, then the first "}".
std::string StripBraces(const std::string& text);
// "{" + StripBraces(text) + "}".
std::string AddBraces(const std::string& text);
// Carriage returns and line feeds removed from the end.
std::string TrimTrailingLineBreaks(const std::string& text);
// Every run of spaces reduced to one space.
std::string CollapseSpaces(const std::string& text);
// A copy in which '"', '&', '<' and '>' become "&quot;", "&amp;", "&lt;" and
// "&gt;"; every other byte, the apostrophe included, stays.
std::string XMLEscape(const std::string& text);
// A new random identifier: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string NewGUIDString();

// --- Dates, sizes and durations ---------------------------------------------

// "yyyy-mm-dd" with an optional time of day after the first upper-case "T".
// Raises EConvertError "'<text>' is not a valid date and time".
TDateTime ISOToDateTime(const std::string& text);
// "yyyy-mm-ddThh:nn:ss" (24-hour clock, no fraction, no zone).
std::string DateTimeToISO(TDateTime value);
// "yyyy-mm-dd".
std::string DateToISO(TDateTime value);
// Month/day/year with an optional time of day; the empty text gives 0.
// Raises EConvertError as ISOToDateTime.
TDateTime USDateToDateTime(const std::string& text);

// The calendar date and the time of day of a value, rounded to the
// millisecond. Raises EConvertError "Invalid date and time value <value>"
// outside the years 1 to 9999.
struct TDecodedDateTime {
    int year, month, day, hour, minute, second;
};
TDecodedDateTime DecodeDateTime(TDateTime value);

// "4.7 Kohms": the value scaled to ohms, kilohms or megohms with one decimal;
// the scaled value and unit word are handed back too.
std::string FormatOhms(double ohms, double& value, std::string& units);
// "1.5 kilobytes": the count in bytes up to "tarabyte" units.
std::string FormatByteSize(std::int64_t bytes);
// "1 hour, 0 minutes, 5 seconds": milliseconds below one second, otherwise
// from the largest unit reached down to seconds.
std::string FormatDuration(std::int64_t milliseconds);

} // namespace torvane
