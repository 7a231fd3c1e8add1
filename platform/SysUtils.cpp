/*
 * Text helpers that work on std::string byte by byte or through the C library. Case folding
 * changes only the 26 ASCII letters, so bytes of multi-byte characters pass through untouched and
 * the result does not depend on the locale. The functions share no state.
 */
#include "SysUtils.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string.h>
#include <vector>

namespace torvane {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up the argument list it is given, so it runs on a copy and leaves
    // args fresh for the writing pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    // A formatting error gives a negative size, which ends as an empty string just like empty
    // output.
    if (size > 0) {
        // One byte extra for the NUL that vsnprintf writes; the result leaves it out.
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        result.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    return result;
}

void WipeString(std::string& text) {
    // The whole buffer, so bytes of a longer secret once held there go too.
    ::explicit_bzero(text.data(), text.capacity());
    text.clear();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty())
        return text;
    // The search resumes behind the inserted text, so the loop ends even when to contains from:
    // "a" to "aa" turns "aba" into "aabaa".
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string Trim(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and be
    // cut off as blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string LocalTimeNowText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when text and NUL do not fit in 64 bytes, and the buffer is then
    // unspecified, so it is not read.
    return std::strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

std::string LowerCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string UpperCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace torvane
