#include "uPostEditing.h"

#include <algorithm>
#include <string_view>

#include "community/core/uPostMarkup.h"
#include "platform/SysUtils.h"

namespace torvane {

namespace {

using post_markup::ReplaceAll;
using post_markup::ReplaceAllText;

// Removes the first Opening with everything up to the first Closing after
// it, as long as there is such a pair, in one pass. The kept text holds no
// Opening; one can only form where a removal joins the kept text to what
// follows, so the search looks at the last bytes kept (less than one Opening)
// together with the unread text.
std::string RemovePairs(const std::string& text, std::string_view opening, std::string_view closing) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t rest = 0; // where the unread text starts
    for (;;) {
        // An Opening that starts in the kept text and ends in the unread one.
        std::size_t joined = std::string::npos;
        const std::size_t tail = std::min(kept.size(), opening.size() - 1);
        for (std::size_t start = kept.size() - tail; start < kept.size() && joined == std::string::npos; ++start) {
            const std::size_t inKept = kept.size() - start;
            if (std::string_view(kept).substr(start) == opening.substr(0, inKept) &&
                std::string_view(text).substr(rest, opening.size() - inKept) == opening.substr(inKept))
                joined = start;
        }
        std::size_t openingEnd;
        std::size_t found = std::string::npos;
        if (joined != std::string::npos) {
            openingEnd = rest + opening.size() - (kept.size() - joined);
        } else {
            found = text.find(opening, rest);
            if (found == std::string::npos)
                break;
            openingEnd = found + opening.size();
        }
        const std::size_t end = text.find(closing, openingEnd);
        if (end == std::string::npos)
            break;
        if (joined != std::string::npos)
            kept.resize(joined);
        else
            kept.append(text, rest, found - rest);
        rest = end + closing.size();
    }
    kept.append(text, rest, std::string::npos);
    return kept;
}

// Deletes every tag from "<" to the next ">"; a "<" without a ">" after it
// ends the deletion and stays with the rest of the text.
std::string RemoveTags(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find('<', from);
        const std::size_t close = open == std::string::npos ? open : text.find('>', open + 1);
        if (close == std::string::npos)
            break;
        result.append(text, from, open - from);
        from = close + 1;
    }
    result.append(text, from, std::string::npos);
    return result;
}

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

[[noreturn]] void InvalidReference(const std::string& text, std::size_t at) {
    const std::string shown = text.substr(at, 2);
    throw EConvertError(Format("Invalid HTML encoded character (%s) at position %zu", shown.c_str(), at + 1));
}

// The named references the forum writes.
constexpr struct {
    std::string_view Name;
    char Character;
} kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};

// "&amp;", "&lt;", "&gt;", "&quot;" and "&#<decimal code>;" as their
// characters (codes above 127 in UTF-8).
std::string DecodeReferences(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '&') {
            result += c;
            ++i;
            continue;
        }
        const std::string_view rest = std::string_view(text).substr(i);
        bool named = false;
        for (const auto& entity : kNamed) {
            if (rest.substr(0, entity.Name.size()) == entity.Name) {
                result += entity.Character;
                i += entity.Name.size();
                named = true;
                break;
            }
        }
        if (named)
            continue;
        if (rest.size() < 2 || rest[1] != '#')
            InvalidReference(text, i);
        std::size_t j = 2;
        unsigned long code = 0;
        while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9' && code <= 0x10FFFF)
            code = code * 10 + static_cast<unsigned long>(rest[j++] - '0');
        const bool valid =
            j > 2 && j < rest.size() && rest[j] == ';' && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid)
            InvalidReference(text, i);
        AppendUtf8(result, code);
        i += j + 1;
    }
    return result;
}

} // namespace

std::string StripEditStamps(const std::string& Text) { return RemovePairs(Text, "<edited>", "</edited>"); }

std::string StripAppSignatures(const std::string& Text) { return RemovePairs(Text, "<appsig>", "</appsig>"); }

std::string StripPostMarkup(const std::string& Text) { return StripAppSignatures(StripEditStamps(Text)); }

std::string PostBodyToEditText(const std::string& Body) {
    std::string text = StripPostMarkup(Body);
    text = ReplaceAllText(text, "&nbsp;", " ");
    for (const char* lineBreak : {"<br>", "</br>", "<tr>", "</tr>"})
        text = ReplaceAllText(text, lineBreak, "\r\n");
    // Tags go before references are decoded, so an encoded "<" or ">" is
    // text, never the start or end of a tag.
    text = RemoveTags(text);
    return DecodeReferences(text);
}

std::string AppendAppSignature(const std::string& Text) {
    if (Text.find(kAppSignature) != std::string::npos)
        return Text;
    return Text + kAppSignature;
}

std::string EncodePostText(const std::string& Text) {
    std::string encoded;
    encoded.reserve(Text.size() + Text.size() / 8);
    for (const char c : Text) {
        switch (c) {
        case '"':
            encoded += "&quot;";
            break;
        case '&':
            encoded += "&amp;";
            break;
        case '<':
            encoded += "&lt;";
            break;
        case '>':
            encoded += "&gt;";
            break;
        default:
            encoded += c;
        }
    }
    return encoded;
}

std::string SubjectToEditText(const std::string& Subject) {
    std::string text;
    text.reserve(Subject.size());
    for (std::size_t i = 0; i < Subject.size();) {
        bool named = false;
        if (Subject[i] == '&') {
            const std::string_view rest = std::string_view(Subject).substr(i);
            for (const auto& entity : kNamed) {
                if (rest.substr(0, entity.Name.size()) == entity.Name) {
                    text += entity.Character;
                    i += entity.Name.size();
                    named = true;
                    break;
                }
            }
        }
        if (!named)
            text += Subject[i++];
    }
    return text;
}

std::string EditTextToPostBody(const std::string& Text) {
    std::string body = EncodePostText(Text);
    body = AppendAppSignature(body);
    for (const char* lineBreak : {"\r\n", "\n\r", "\n", "\r"})
        body = ReplaceAll(body, lineBreak, "<br>");
    return body;
}

} // namespace torvane
