#pragma once
// Percent-encoding of text for a URL path segment or a file URI.
#include <string>
#include <string_view>

namespace torvane {

// Every byte except the unreserved ASCII characters (letters, digits, "-",
// "_", ".", "~") and those listed in keep becomes %XX (upper-case
// hexadecimal): a file name as one path segment with an empty keep, a whole
// path with keep "/".
std::string PercentEncode(std::string_view text, std::string_view keep = {});

} // namespace torvane
