/*
 * Reads a connection string in two passes. Settings splits the text into a map from setting name
 * to value and knows only the syntax and the accepted names; ParseQBConnectionString then tells
 * from the names present whether the connection is local or remote, refuses settings of the other
 * kind and checks the values. A fault found in either pass raises through Fault, so the caller
 * gets a complete result or an exception.
 */
#include "ibqConnectionString.h"

#include <cctype>
#include <map>

#include "platform/TorvaneConfig.h"
#include "sales/core/ibqErrors.h"

namespace torvane {

namespace {

// Never returns, so the checks below need no else branch. Callers pass text without a closing full
// stop and name the setting, not its value.
[[noreturn]] void Fault(const std::string& what) {
    throw EIBizQB(qb_codes::kBadConnectionString, "The accounting connection string is not valid: " + what + ".");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Name to value, names as written; raises on the first fault.
std::map<std::string, std::string> Settings(const std::string& text) {
    static const char* const kKnown[] = {"ApplicationName", "CompanyFile", "DelayAfterClose", "URL", "User",
                                         "Password",        "Timeout",     "QBCertificate"};
    std::map<std::string, std::string> settings;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i == text.size())
        Fault("it is empty");
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        // Reported counting from 1: in User='a' ='b' the second equals sign has index 9 and is
        // named as position 10.
        if (i == start)
            Fault(Format("a setting name is expected at position %zu", start + 1));
        std::string name = text.substr(start, i - start);
        std::string known;
        // The map key is the spelling in kKnown, not the one typed, so the exact-name lookups in
        // ParseQBConnectionString and the duplicate check below hold for each spelling
        // SameTextAscii accepts.
        for (const char* candidate : kKnown)
            if (SameTextAscii(candidate, name))
                known = candidate;
        if (known.empty())
            Fault(Format("the setting \"%s\" is not known", name.substr(0, 40).c_str()));
        skipBlanks();
        if (i == text.size() || text[i] != '=')
            Fault("\"=\" is missing after " + known);
        ++i;
        skipBlanks();
        if (i == text.size() || (text[i] != '"' && text[i] != '\''))
            Fault("the value of " + known + " is not in quotes");
        // Steps past the opening quote so the search cannot find it again. There is no escape: a
        // value holds the other kind of quote but not its own. For User='ann' the value starts at
        // 6, the closing quote is at 9, and substr(6, 3) gives ann.
        const char quote = text[i++];
        const std::size_t end = text.find(quote, i);
        if (end == std::string::npos)
            Fault("the value of " + known + " has no closing quote");
        if (settings.contains(known))
            Fault(known + " is given twice");
        settings[known] = text.substr(i, end - i);
        i = end + 1;
        if (i < text.size() && !IsBlank(text[i]))
            Fault("a blank is missing after the value of " + known);
        // Also takes blanks at the end of the text; left there, they would start another round and
        // raise for a missing name.
        skipBlanks();
    }
    return settings;
}

int WholeNumber(const std::string& text, const std::string& setting, int low, int high) {
    // Nine digits at most keep std::stoi within int, as 999999999 fits. Signs, blanks and the
    // empty string are refused here; leading zeros pass as long as the length does.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        Fault(Format("%s must be a whole number from %d to %d", setting.c_str(), low, high));
    const int value = std::stoi(text);
    if (value < low || value > high)
        Fault(Format("%s must be a whole number from %d to %d", setting.c_str(), low, high));
    return value;
}

} // namespace

bool TibqConnectionSettings::IsLoopback() const { return IsLoopbackHost(Host); }

TibqConnectionSettings ParseQBConnectionString(const std::string& text) {
    std::map<std::string, std::string> settings = Settings(text);
    TibqConnectionSettings result;
    // Presence decides, not content: an empty CompanyFile still makes the string local and is then
    // refused by name.
    const bool local = settings.contains("CompanyFile");
    result.Remote = settings.contains("URL");
    if (local && result.Remote)
        Fault("it names both a company file and a URL");
    if (!local && !result.Remote)
        Fault("it names neither a company file nor a URL");
    if (local) {
        for (const char* remoteOnly : {"User", "Password", "Timeout", "QBCertificate"})
            if (settings.contains(remoteOnly))
                Fault(std::string(remoteOnly) + " belongs to a remote connection");
        // A missing ApplicationName is no fault: the map's operator[] yields an empty string.
        result.ApplicationName = settings["ApplicationName"];
        result.CompanyFile = settings["CompanyFile"];
        if (result.CompanyFile.empty())
            Fault("CompanyFile is empty");
        // Checked but not kept, as TibqConnectionSettings has no member for it; the call is made
        // for its fault alone.
        if (settings.contains("DelayAfterClose"))
            WholeNumber(settings["DelayAfterClose"], "DelayAfterClose", 0, 3600000);
        return result;
    }
    for (const char* localOnly : {"ApplicationName", "DelayAfterClose"})
        if (settings.contains(localOnly))
            Fault(std::string(localOnly) + " belongs to a local connection");
    const std::string url = settings["URL"];
    std::string host;
    std::string port;
    // Brackets let a host hold colons. In [::1]:8019 the bracket closes at 4, so the host is ::1
    // and the port starts at 6. A close at 1 would mean an empty host.
    if (!url.empty() && url[0] == '[') {
        const std::size_t close = url.find(']');
        if (close == std::string::npos || close == 1 || close + 1 >= url.size() || url[close + 1] != ':')
            Fault("URL must be host:port");
        host = url.substr(1, close - 1);
        port = url.substr(close + 2);
    } else {
        // Without brackets exactly one colon is allowed, so ::1:8019 is refused rather than split
        // at a guess.
        const std::size_t colon = url.rfind(':');
        if (colon == std::string::npos || colon == 0 || url.find(':') != colon)
            Fault("URL must be host:port");
        host = url.substr(0, colon);
        port = url.substr(colon + 1);
    }
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':'))
            Fault("the host of URL holds a character a host name cannot hold");
    result.Host = host;
    result.Port = WholeNumber(port, "the port of URL", 1, 65535);
    result.User = settings["User"];
    if (result.User.empty())
        Fault("User is missing or empty");
    // An empty password is accepted, a missing one is not. The test has to come before operator[],
    // which would add the missing entry.
    if (!settings.contains("Password"))
        Fault("Password is missing");
    result.Password = settings["Password"];
    if (settings.contains("Timeout"))
        result.TimeoutSeconds = WholeNumber(settings["Timeout"], "Timeout", 1, 3600);
    result.CertificateFile = settings["QBCertificate"];
    WipeString(settings["Password"]);
    return result;
}

} // namespace torvane
