/*
 * Reads typed numbers in two stages: Canonical checks the trimmed text against the grammar and
 * rewrites it, then from_chars turns the result into a double. The rewriting is needed because
 * from_chars accepts only "." as separator and no leading "+". IsPositiveInput builds on the same
 * parser, and NumberToKeptText writes text that it reads back with the default separator.
 */
#include "SolverInput.h"

#include <charconv>
#include <system_error>

namespace torvane {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string TrimSpaces(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text in the grammar of ParseSolverNumber, rewritten with "." as the
// separator and without a leading "+"; empty when it does not match.
std::string Canonical(const std::string& text, const std::string& separator) {
    std::string out;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out += '-';
        ++i;
    }
    int digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        out += text[i++];
        ++digits;
    }
    // The separator may be several bytes long, so it is compared as a whole. Only one is consumed;
    // a second stops the scan and fails the final length check.
    if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
        i += separator.size();
        out += '.';
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++digits;
        }
    }
    // Digits on either side of the separator count, so ".5" and "5." pass while "." and "-" do
    // not.
    if (digits == 0)
        return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            out += text[i++];
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++exponentDigits;
        }
        // An "e" without digits, as in "1e", refuses the whole text.
        if (exponentDigits == 0)
            return {};
    }
    // Unread characters make the text no number, as in "1,000" with "." as separator.
    return i == text.size() ? out : std::string();
}

} // namespace

std::optional<double> ParseSolverNumber(const std::string& text, const std::string& decimalSeparator) {
    const std::string canonical = Canonical(TrimSpaces(text), decimalSeparator);
    if (canonical.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    // A number such as 1e999 fits the grammar but fails here as out of range.
    if (error != std::errc() || end != canonical.data() + canonical.size())
        return std::nullopt;
    return value;
}

bool IsPositiveInput(const std::string& text, const std::string& decimalSeparator) {
    if (TrimSpaces(text).empty())
        return false;
    // Narrowing to float can turn a tiny positive number into zero: 1e-50 is refused.
    const float value = static_cast<float>(ParseSolverNumber(text, decimalSeparator).value_or(-1.0));
    return value > 0;
}

std::string NumberToKeptText(double value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is cut at the returned end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace torvane
