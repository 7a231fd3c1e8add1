/*
 * Takes month names and separators from the C library's locale data and serves them to the writers
 * of edit stamps. A pinned format wins on each call; the user's own is cached beside it, so
 * removing the pin brings it back without another read.
 */
#include "PostDateFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>

namespace torvane {

namespace {

// The first separator character of an strftime pattern ("%m/%d/%y" gives
// "/"); Fallback when the pattern shows none.
std::string PatternSeparator(const char* pattern, const std::string& fallback) {
    if (!pattern)
        return fallback;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '%') {
            ++p;
            if (*p == 'E' || *p == 'O')
                ++p;
            if (*p == '\0')
                break;
            if (*p == 'D') // "%m/%d/%y"
                return "/";
            if (*p == 'F') // "%Y-%m-%d"
                return "-";
            if (*p == 'T' || *p == 'R') // "%H:%M:%S", "%H:%M"
                return ":";
            continue;
        }
        // "%d.%m.%Y" gives "."; "%d %b %Y" has only blanks between its fields and ends at the
        // fallback.
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != ' ')
            return std::string(1, *p);
    }
    return fallback;
}

std::optional<TPostDateFormat>& PinnedFormat() {
    static std::optional<TPostDateFormat> pinned;
    return pinned;
}

} // namespace

TPostDateFormat LocalePostDateFormat(const std::string& LocaleName) {
    locale_t locale = newlocale(LC_TIME_MASK, LocaleName.c_str(), static_cast<locale_t>(0));
    if (!locale)
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    TPostDateFormat format;
    for (int i = 0; i < 12; ++i) {
        const char* name = locale ? nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), locale) : nullptr;
        // Copied into a string because the name belongs to the locale, which is freed before the
        // return.
        format.ShortMonthNames[static_cast<size_t>(i)] = name ? name : "";
    }
    format.DateSeparator = PatternSeparator(locale ? nl_langinfo_l(D_FMT, locale) : nullptr, "/");
    format.TimeSeparator = PatternSeparator(locale ? nl_langinfo_l(T_FMT, locale) : nullptr, ":");
    if (locale)
        freelocale(locale);
    return format;
}

const TPostDateFormat& PostDateFormat() {
    // The reference returned here points into the pin itself, so it must not be kept across a call
    // of SetPostDateFormat.
    if (const std::optional<TPostDateFormat>& pinned = PinnedFormat())
        return *pinned;
    // Built at the first call that finds no pin; later changes to the environment's locale
    // settings are not seen.
    static const TPostDateFormat user = LocalePostDateFormat("");
    return user;
}

void SetPostDateFormat(std::optional<TPostDateFormat> Format) { PinnedFormat() = std::move(Format); }

} // namespace torvane
