#pragma once
// Text from outside (a request, a reply, a file, a local socket line) on its
// way into a log line: escaped so that it can neither start a line of its own
// nor send terminal control sequences.
#include <string>
#include <string_view>

namespace torvane {

// Text as a log line may carry it: control characters (C0, DEL and the C1
// range), bytes that are not part of valid UTF-8, and the backslash itself
// become \xNN (two upper-case hexadecimal digits); everything else stays as
// it is. Escaping the backslash keeps the result unambiguous: a literal
// "\x0A" in the text shows as "\x5Cx0A".
std::string EscapeForLog(std::string_view text);

} // namespace torvane
