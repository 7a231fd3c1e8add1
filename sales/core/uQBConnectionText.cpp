#include "uQBConnectionText.h"

#include "platform/SysUtils.h"

namespace torvane {

namespace {

constexpr const char* kPasswordPart = "PASSWORD='";

} // namespace

bool IsRemoteQBText(const std::string& text) { return text.find("URL=") != std::string::npos; }

std::string BuildQBConnectionString(const std::string& text, const std::string& productTitle,
                                    const std::string& password) {
    const std::string upper = UpperCaseAscii(text);
    if (upper.find("URL=") == std::string::npos)
        return "ApplicationName = \"" + productTitle + "\" CompanyFile = \"" + text + "\" DelayAfterClose = \"1000\"";
    std::string result = text;
    if (upper.find(kPasswordPart) == std::string::npos)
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
    const std::string upper = UpperCaseAscii(text);
    const std::size_t start = upper.find(kPasswordPart);
    if (start == std::string::npos)
        return false;
    const std::size_t valueStart = start + std::char_traits<char>::length(kPasswordPart);
    const std::size_t valueEnd = text.find('\'', valueStart);
    if (valueEnd == std::string::npos)
        return false;
    password = text.substr(valueStart, valueEnd - valueStart);
    std::size_t cutStart = start;
    while (cutStart > 0 && text[cutStart - 1] == ' ')
        --cutStart;
    text.erase(cutStart, valueEnd + 1 - cutStart);
    return true;
}

} // namespace torvane
