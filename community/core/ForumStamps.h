#pragma once
// The forum's time stamps as the user reads them. The forum service keeps
// its times 8 hours behind UTC ("m/d/yyyy h:nn:ss AM"); posts, topics and
// the topic grid show them in the desktop's time, turned as the edit stamps
// of posts are (ServerToLocalTime). A stamp without a time of day is a date
// and stays as it is.
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

// The stamp as a local date-time; 0 for a text that is no date.
TDateTime ForumStampToLocal(const std::string& stamp);
// The stamp in local time, written as the forum writes it.
std::string ForumStampText(const std::string& stamp);

} // namespace torvane
