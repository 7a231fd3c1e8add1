/*
 * Formats and cleans short texts: names, plurals, phone and card numbers, markup, GUIDs and mail
 * parameters. The functions work byte by byte, build a new string and share no state. The letter
 * helpers know ASCII alone, whatever the locale, so bytes of other characters pass through the
 * case changes unaltered.
 */
#include "kbxStringFuncs.h"

#include <sys/random.h>

#include <cstdio>

#include "Tokenizer.h"

namespace torvane {

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EndsInS(const std::string& text) { return !text.empty() && (text.back() == 's' || text.back() == 'S'); }

// True when the last three characters equal the lower-case suffix, without
// regard to case; a text shorter than three matches nothing.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    return LowerCaseAscii(text.substr(text.size() - tail.size())) == tail;
}
} // namespace

// A letter is raised when no letter precedes it, so "o'brien-smith" gives "O'Brien-Smith".
std::string ProperCaseWord(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        result += (i == 0 || !IsLetter(text[i - 1])) ? Upper(text[i]) : Lower(text[i]);
    // The loop raises the s after an apostrophe too; this puts it back, so "john's" gives "John's"
    // and not "John'S". Texts of three characters or fewer are left out.
    if (text.size() > 3 && text[text.size() - 2] == '\'' && (text.back() == 's' || text.back() == 'S'))
        result.back() = 's';
    return result;
}

std::string ProperCase(const std::string& text) {
    std::string result;
    TTokenizer tokenizer(text, " ");
    while (tokenizer.HasMoreTokens()) {
        std::string token = ProperCaseWord(tokenizer.NextToken());
        // A token that is about half dots is taken for an abbreviation. "ph.d." has 5 characters
        // and 2 dots, and 5 / 2 rounds down to 2, so it becomes "PH.D.".
        if (CountChar(token, '.') >= static_cast<int>(token.size() / 2))
            token = UpperCaseAscii(token);
        if (!result.empty())
            result += ' ';
        result += token;
    }
    return result;
}

// Spaces met while a word is awaited are dropped, so leading ones vanish and runs shrink to one,
// but one trailing space stays: "  new   york " gives "New York ". Unlike in ProperCaseWord, only
// a space starts a word: "o'brien" gives "O'brien".
std::string TitleCase(const std::string& text) {
    std::string result;
    bool wordStart = true;
    for (const char c : text) {
        if (wordStart) {
            if (c != ' ') {
                result += Upper(c);
                wordStart = false;
            }
        } else if (c == ' ') {
            result += c;
            wordStart = true;
        } else {
            result += Lower(c);
        }
    }
    return result;
}

// Two characters are taken for an abbreviation, so "ny" gives "NY"; longer names are cased word by
// word.
std::string FormatStateName(const std::string& text) {
    if (text.size() == 2)
        return UpperCaseAscii(text);
    if (text.empty())
        return text;
    return ProperCaseWord(text);
}

std::string Pluralize(const std::string& word) {
    if (word.empty() || EndsInS(word))
        return word;
    return word + "s";
}

std::string Singularize(const std::string& word) {
    if (!EndsInS(word))
        return word;
    // The longer endings are tested before the plain s: "cities" gives "city", "classes" gives
    // "class" and "items" falls through to "item".
    if (EndsWithNoCase(word, "ies"))
        return word.substr(0, word.size() - 3) + "y";
    if (EndsWithNoCase(word, "ses"))
        return word.substr(0, word.size() - 2);
    return word.substr(0, word.size() - 1);
}

std::string SpacePunctuation(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        // A result of one character has no character before its last one,
        // which counts as "not a space".
        const bool spaceBeforeLast = result.size() >= 2 && result[result.size() - 2] == ' ';
        if ((code < 65 || code > 122) && c != ' ' && !IsDigit(c) && !result.empty() && !spaceBeforeLast) {
            result += ' ';
            result += c;
            result += ' ';
        } else {
            result += c;
        }
    }
    return Trim(result);
}

// All bytes of a multi-byte UTF-8 character are 128 or more, so it disappears whole. The cast
// matters because char may be signed.
std::string StripNonASCII(const std::string& text) {
    std::string result;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 128)
            result += c;
    return result;
}

std::string DigitsOnly(const std::string& text) {
    std::string result;
    for (const char c : text)
        if (IsDigit(c))
            result += c;
    return result;
}

std::string FormatPhoneNumber(const std::string& text) {
    const std::string d = DigitsOnly(text);
    switch (d.size()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Too few digits for a number: the text is returned with its own punctuation, not reduced
        // to digits.
        return text;
    case 7:
        return d.substr(0, 3) + "-" + d.substr(3);
    case 8:
        return d.substr(0, 1) + "-" + d.substr(1, 3) + "-" + d.substr(4);
    case 9:
        return d.substr(0, 2) + "-" + d.substr(2, 3) + "-" + d.substr(5);
    case 10:
        return d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6);
    case 11:
        // A leading 1 is split off as a prefix: "15551234567" gives "1-555-123-4567". Other
        // 11-digit numbers are grouped 3-4-4.
        if (d[0] == '1')
            return "1-" + d.substr(1, 3) + "-" + d.substr(4, 3) + "-" + d.substr(7);
        return d.substr(0, 3) + "-" + d.substr(3, 4) + "-" + d.substr(7);
    default:
        // Three, four and four digits, then every further digit in one group.
        return d.substr(0, 3) + "-" + d.substr(3, 4) + "-" + d.substr(7, 4) + "-" + d.substr(11);
    }
}

// Up to four characters give a fixed mask that does not show their number. Longer texts keep their
// length and last four characters, so 16 characters become 12 x's and 4 digits; separators count
// as characters.
std::string MaskCardNumber(const std::string& text) {
    if (text.empty())
        return text;
    if (text.size() <= 4)
        return "XXXX";
    return std::string(text.size() - 4, 'x') + text.substr(text.size() - 4);
}

int CountChar(const std::string& text, char c) {
    int count = 0;
    for (const char x : text)
        if (x == c)
            ++count;
    return count;
}

// Removes the first brace of each sort, wherever it stands: "{{a}}" gives "{a}".
std::string StripBraces(const std::string& text) {
    std::string result = text;
    size_t pos = result.find('{');
    if (pos != std::string::npos)
        result.erase(pos, 1);
    pos = result.find('}');
    if (pos != std::string::npos)
        result.erase(pos, 1);
    return result;
}

// Stripping first keeps a text that already has braces from getting a second pair.
std::string AddBraces(const std::string& text) { return "{" + StripBraces(text) + "}"; }

std::string TrimTrailingLineBreaks(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(0, end);
}

// Each input character is replaced once, so inserted entities are not escaped again, but text
// escaped earlier is: "&amp;" becomes "&amp;amp;". Apostrophes stay, so attribute values must
// stand in double quotes.
std::string XMLEscape(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"':
            result += "&quot;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// A leading run shrinks to one space and is not removed; tabs and line breaks are left alone.
std::string CollapseSpaces(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ')
            result += c;
    return result;
}

std::string NewGUIDString() {
    unsigned char bytes[16];
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop continues after those already
    // filled.
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0)
            throw Exception("The system random number generator failed.");
        filled += static_cast<size_t>(n);
    }
    // The masks keep the random low bits and set the fixed high ones: 0xAB becomes 0x4B here, and
    // 0xFF becomes 0xBF on the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string result = "{";
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 38 characters with
        // the braces.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            result += '-';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        result += hex;
    }
    return result + "}";
}

// Not to be applied twice: "A & B" gives "A && B", and a second pass would give four ampersands.
std::string DoubleAmpersands(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}

std::string EncodeMailParameter(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string result;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127, as the table look-up
    // needs. A space, 0x20, becomes "%20".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 15];
        }
    }
    return result;
}

} // namespace torvane
