/*
 * Tests texts by their form alone before they are used as links; nothing is looked up or
 * corrected. Both address checks first turn away blanks and control characters, so surrounding
 * spaces are not trimmed but refused.
 */
#include "content/core/uProductLinks.h"

#include <algorithm>

namespace torvane {

namespace {

bool HasBlankOrControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(const std::string& text) {
    if (HasBlankOrControl(text))
        return false;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (StartsWithNoCase(text, prefix))
            return text.size() > prefix.size() && text[prefix.size()] != '/';
    }
    return false;
}

bool IsPlainMailAddress(const std::string& text) {
    if (HasBlankOrControl(text) || text.find('?') != std::string::npos)
        return false;
    const auto at = text.find('@');
    if (at == std::string::npos || text.find('@', at + 1) != std::string::npos)
        return false;
    return at > 0 && at + 1 < text.size();
}

std::string MailToAddress(const std::string& text) {
    return IsPlainMailAddress(text) ? "mailto:" + text : std::string();
}

} // namespace torvane
