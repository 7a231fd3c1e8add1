#pragma once
// The origin of an address as the network client reads it: the scheme, host
// and port its request would go to, parsed by the same URL parser the
// transfers use, so that a text that looks like one host to a string search
// ("http://site.test\@other.test/") is compared as the host it reaches.
#include <string>

namespace torvane {

// "scheme://host:port" in lower case, the scheme's default port filled in;
// empty for an address the client cannot parse.
std::string UrlOrigin(const std::string& url);

} // namespace torvane
