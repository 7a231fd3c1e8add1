/*
 * Converts forum stamps to local time and writes them back in the forum's own layout, with 0
 * standing for "no date" between the two steps.
 */
#include "community/core/ForumStamps.h"

#include "community/core/uThreadFormatting.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

TDateTime ForumStampToLocal(const std::string& stamp) {
    TDateTime value = 0;
    try {
        value = USDateToDateTime(stamp);
    } catch (const std::exception&) {
        return 0;
    }
    // A bare date has no time to shift; converting it as midnight could move it to another day.
    if (value == 0 || stamp.find(':') == std::string::npos)
        return value;
    return ServerToLocalTime(value);
}

std::string ForumStampText(const std::string& stamp) {
    if (stamp.find(':') == std::string::npos)
        return stamp;
    const TDateTime local = ForumStampToLocal(stamp);
    if (local == 0)
        return stamp;
    const TDecodedDateTime d = DecodeDateTime(local);
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
    const int hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
    return Format("%d/%d/%04d %d:%02d:%02d %s", d.month, d.day, d.year, hour, d.minute, d.second,
                  d.hour < 12 ? "AM" : "PM");
}

} // namespace torvane
