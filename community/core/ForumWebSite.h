#pragma once
// The outside forum site whose community the forum service relays. Its base
// address is a deployment value, "ForumWebSite" in torvane.conf: the scheme
// and host (and any path) of the site, e.g. "http://127.0.0.1:8471/forum".
// It completes the smiley and site-relative image paths of posts and is the
// page the forum alert opens.
#include <string>

namespace torvane {

// The outside forum site's name, as the forum alert shows it.
inline constexpr const char* kForumWebSiteName = "12 Radi Dazuro";

// The configured address without a trailing "/". Raises EConfigError when
// the key is missing, or when the value is not an http or https address that
// can stand inside an HTML attribute (no blanks, quotes, "<", ">" or "\").
std::string ForumWebSiteAddress();

} // namespace torvane
