/*
 * Turns a request into its log copy by finding the stretches that spell a card number and
 * rebuilding the text with each one masked. With a parsed document, the element tree says which
 * texts to test and node offsets lead back to the raw text; without one, the raw text is scanned
 * for runs of digits. Both ways judge a candidate with CardNumberDigits and pass spans to
 * Replaced. If a number found in the tree cannot be located in the raw text, kWithheld is returned
 * instead.
 */
#include "books/BooksLoggedRequest.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "utils/kbxStringFuncs.h"

namespace torvane::books {

namespace {

constexpr std::size_t kMinCardDigits = 13;
constexpr std::size_t kMaxCardDigits = 19;
constexpr std::size_t kMaxGroupDigits = 6;
constexpr const char* kWithheld = "(request withheld from the log: a card number in it could not be masked)";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsSeparator(char c) { return c == ' ' || c == '-'; }

// Where a masked number replaces a stretch of the text.
struct TSpan {
    std::size_t Start = 0;
    std::size_t End = 0;
    std::string Digits;
};

// Copies the text between spans in one forward pass, so the spans must be in order, inside the
// text and not overlapping: span.Start - at is unsigned and would wrap if a span began before the
// previous one ended.
std::string Replaced(const std::string& text, std::vector<TSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.Start < b.Start; });
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (const TSpan& span : spans) {
        out.append(text, at, span.Start - at);
        out += MaskCardNumber(span.Digits);
        at = span.End;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// The stretch of request that holds the text of node (character data up to
// the next tag, or a CDATA section's inside); false when it cannot be told.
bool RawSpan(const std::string& request, const pugi::xml_node& node, TSpan& span) {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || static_cast<std::size_t>(offset) >= request.size())
        return false;
    span.Start = static_cast<std::size_t>(offset);
    // Character data cannot hold a bare "<", but a CDATA section can, so only "]]>" ends that one.
    span.End = request.find(node.type() == pugi::node_cdata ? "]]>" : "<", span.Start);
    if (span.End == std::string::npos)
        span.End = request.size();
    // The stretch must spell the number itself: no reference stands in for a digit.
    return CardNumberDigits(std::string_view(request).substr(span.Start, span.End - span.Start)) == span.Digits;
}

void CollectElementTexts(const std::string& request, const pugi::xml_node& parent, std::vector<TSpan>& spans,
                         bool& lost) {
    for (const pugi::xml_node& node : parent.children()) {
        if (node.type() == pugi::node_element) {
            CollectElementTexts(request, node, spans, lost);
            continue;
        }
        if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata)
            continue;
        TSpan span;
        // Filled before RawSpan runs, because RawSpan compares the raw stretch with these digits.
        span.Digits = CardNumberDigits(node.value());
        if (span.Digits.empty())
            continue;
        if (RawSpan(request, node, span))
            spans.push_back(std::move(span));
        else
            lost = true;
    }
}

// Every stretch of digits, blanks and dashes of a text that is no XML.
std::vector<TSpan> DigitStretches(const std::string& text) {
    std::vector<TSpan> spans;
    for (std::size_t at = 0; at < text.size();) {
        if (!IsDigit(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && (IsDigit(text[end]) || IsSeparator(text[end])))
            ++end;
        // Separators after the last digit belong to what follows.
        std::size_t last = end;
        // Stops at text[at] at the latest, which is a digit. In "id 4111111111111111 -x" at is 3,
        // end 21 and last 19. Left in, the dash would count as grouping, and the unbroken 16
        // digits would then fail the limit of six per group.
        while (!IsDigit(text[last - 1]))
            --last;
        TSpan span{at, last, CardNumberDigits(std::string_view(text).substr(at, last - at))};
        if (!span.Digits.empty())
            spans.push_back(std::move(span));
        at = end;
    }
    return spans;
}

} // namespace

std::string CardNumberDigits(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    std::string digits;
    std::size_t group = 0;
    std::size_t longest = 0;
    bool grouped = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            digits += c;
            longest = std::max(longest, ++group);
            if (digits.size() > kMaxCardDigits)
                return {};
        } else if (IsSeparator(c) && !digits.empty()) {
            grouped = true;
            group = 0;
        } else {
            return {};
        }
    }
    // The group limit applies only once a separator was seen. "3782-822463-10005" has 15 digits
    // and a longest group of 6, so it passes; "80000001-1260000001" has 18 digits but a group of
    // 10, so it does not.
    if (digits.size() < kMinCardDigits || (grouped && longest > kMaxGroupDigits))
        return {};
    return digits;
}

std::string LoggedRequest(const std::string& request, const pugi::xml_document* parsed) {
    if (!parsed)
        return Replaced(request, DigitStretches(request));
    std::vector<TSpan> spans;
    bool lost = false;
    CollectElementTexts(request, *parsed, spans, lost);
    return lost ? std::string(kWithheld) : Replaced(request, std::move(spans));
}

} // namespace torvane::books
