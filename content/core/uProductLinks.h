#pragma once
// Which texts of a product or manufacturer record the summary hands to the
// desktop: web addresses only with the http or https scheme, e-mail only
// for a plain address. Anything else is not opened.
#include <string>

namespace torvane {

// "http://..." or "https://..." (scheme without regard to case) with
// something after the "//" and no blank or control character.
bool IsWebAddress(const std::string& text);

// Exactly one "@" and no blank, control character or "?" (which would add
// headers or a body to the mail), with text on both sides of the "@".
bool IsPlainMailAddress(const std::string& text);

// "mailto:" + the address for a plain address; empty otherwise.
std::string MailToAddress(const std::string& text);

} // namespace torvane
