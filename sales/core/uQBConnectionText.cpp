/*
 * Builds connection strings and takes the password out of stored ones. A text with "URL=" is kept
 * as a list of settings and gains what it lacks, while other text becomes the company file path
 * inside a complete local string. Building and extracting both rely on FindPasswordSetting, so
 * they agree on what counts as a password setting.
 */
#include "uQBConnectionText.h"

#include "platform/SysUtils.h"

namespace torvane {

namespace {

constexpr const char* kPasswordPart = "PASSWORD='";

// Where the password setting starts, looked for outside the quoted values
// only: a user name may hold the same letters. npos when there is none.
std::size_t FindPasswordSetting(const std::string& text) {
    // Upper-casing ASCII letters keeps the length, so a position found in the upper-cased copy is
    // also right for the original text.
    const std::string upper = UpperCaseAscii(text);
    const std::size_t length = std::char_traits<char>::length(kPasswordPart);
    // Holds the quote character that opened the current value, 0 outside one. The other kind of
    // quote is plain content: in User="PASSWORD='x'" the double quote is still open, so nothing is
    // found.
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (upper.compare(at, length, kPasswordPart) == 0) {
            return at;
        } else if (c == '\'' || c == '"') {
            quote = c;
        }
    }
    return std::string::npos;
}

} // namespace

bool IsRemoteQBText(const std::string& text) { return text.find("URL=") != std::string::npos; }

std::string BuildQBConnectionString(const std::string& text, const std::string& productTitle,
                                    const std::string& password) {
    const std::string upper = UpperCaseAscii(text);
    if (upper.find("URL=") == std::string::npos)
        return "ApplicationName = \"" + productTitle + "\" CompanyFile = \"" + text + "\" DelayAfterClose = \"1000\"";
    std::string result = text;
    if (FindPasswordSetting(text) == std::string::npos)
        result += " Password='" + password + "'";
    result += " Timeout = \"60\"";
    return result;
}

std::string RemoteQBText(const std::string& host, int port, const std::string& userName) {
    // An IPv6 address goes in brackets, or its colons would be read as the
    // port's.
    const bool bracket = host.find(':') != std::string::npos && !host.starts_with('[');
    const std::string shownHost = bracket ? "[" + host + "]" : host;
    return "URL='" + shownHost + ":" + std::to_string(port) + "' User='" + userName + "'";
}

bool IsQuotableQBValue(const std::string& value) { return value.find('\'') == std::string::npos; }

bool ExtractQBTextPassword(std::string& text, std::string& password) {
    const std::size_t start = FindPasswordSetting(text);
    if (start == std::string::npos)
        return false;
    // The searched part includes the opening quote, so the value starts right behind it. Without a
    // closing quote the method returns before either argument has changed.
    const std::size_t valueStart = start + std::char_traits<char>::length(kPasswordPart);
    const std::size_t valueEnd = text.find('\'', valueStart);
    if (valueEnd == std::string::npos)
        return false;
    password = text.substr(valueStart, valueEnd - valueStart);
    std::size_t cutStart = start;
    // The blanks in front go too: "URL='h:1' User='a' Password='x'" becomes "URL='h:1' User='a'"
    // with password "x".
    while (cutStart > 0 && text[cutStart - 1] == ' ')
        --cutStart;
    text.erase(cutStart, valueEnd + 1 - cutStart);
    return true;
}

} // namespace torvane
