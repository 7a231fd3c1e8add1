#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding) for values that travel as
// text, such as binary values in XML messages.
#include <string>
#include <string_view>

namespace torvane {

std::string Base64Encode(std::string_view bytes);

// Decodes text without white space; the padding may be left out. False for
// anything else (a character outside the alphabet, a misplaced "=", a length
// that no bytes have); bytes is then unspecified.
bool Base64Decode(std::string_view text, std::string& bytes);

} // namespace torvane
