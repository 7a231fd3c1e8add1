/*
 * Finds, parses and caches the program's key and value settings. Current() asks Locate() for a
 * path, LoadFile() reads that file within a size limit, and FromText() turns its text into a map.
 * The getters then look keys up in lower case, so spelling in the file and in the caller may
 * differ in case. A key with an empty value counts as missing throughout. Two free functions at
 * the end take apart and classify host names.
 */
#include "TorvaneConfig.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "Paths.h"
#include "platform/FileRead.h"

namespace torvane {

TorvaneConfig TorvaneConfig::FromText(const std::string& text, const std::string& path) {
    TorvaneConfig config;
    config.path_ = path;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also drops the carriage return that getline leaves on lines ending in CR LF.
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';')
            continue;
        // Only the first "=" separates, so "Key = a=b" yields the value "a=b". A line without one
        // is skipped silently.
        const auto eq = trimmed.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = Trim(trimmed.substr(0, eq));
        // A key given twice keeps its last value. A "#" behind a value is part of that value.
        if (!key.empty())
            config.values_[LowerCaseAscii(key)] = Trim(trimmed.substr(eq + 1));
    }
    return config;
}

TorvaneConfig TorvaneConfig::LoadFile(const std::string& path) {
    // The installation's file may be a link to one kept elsewhere: it is
    // followed, but only to a regular file of a configuration's size.
    const TFileRead file = ReadFileWithin(path, kMaxFileBytes, TFileLinks::Followed);
    if (!file.Read())
        throw EConfigError(Format("Cannot read the configuration file \"%s\": %s.", path.c_str(),
                                  FileReadRefusal(file.Result, kMaxFileBytes, file.Error).c_str()));
    return FromText(file.Bytes, path);
}

std::string TorvaneConfig::Locate() {
    namespace fs = std::filesystem;
    // An explicit path is returned without checking that it exists, so a mistyped one fails in
    // LoadFile instead of quietly selecting another file.
    if (const char* explicitPath = std::getenv("TORVANE_CONFIG"); explicitPath && *explicitPath)
        return explicitPath;
    std::error_code ec;
    if (const char* home = std::getenv("TORVANE_HOME"); home && *home) {
        const std::string candidate = paths::IncludeTrailingSlash(home) + "torvane.conf";
        // With the error code overload, a folder that cannot be examined counts as having no file
        // instead of raising.
        if (fs::exists(candidate, ec))
            return candidate;
    }
    const std::string besideProgram = paths::ExecutableFolder() + "torvane.conf";
    if (fs::exists(besideProgram, ec))
        return besideProgram;
    return std::string();
}

const TorvaneConfig& TorvaneConfig::Current() {
    static std::mutex mutex;
    static TorvaneConfig cached;
    static std::string cachedPath;
    static bool loaded = false;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string path = Locate();
    // Only a changed path causes a reload; edits to the file already loaded are not noticed.
    if (!loaded || path != cachedPath) {
        if (path.empty())
            throw EConfigError("No configuration file torvane.conf was found (set TORVANE_CONFIG, "
                               "or place it in TORVANE_HOME or beside the program).");
        // The path and the flag are set only after the load succeeds, so a failed load is tried
        // again on the next call.
        cached = LoadFile(path);
        cachedPath = path;
        loaded = true;
    }
    return cached;
}

bool TorvaneConfig::Has(const std::string& key) const {
    const auto it = values_.find(LowerCaseAscii(key));
    return it != values_.end() && !it->second.empty();
}

std::string TorvaneConfig::Get(const std::string& key) const {
    const auto it = values_.find(LowerCaseAscii(key));
    if (it == values_.end() || it->second.empty())
        throw EConfigError(
            Format("The configuration file \"%s\" has no value for \"%s\".", path_.c_str(), key.c_str()));
    return it->second;
}

std::string TorvaneConfig::GetOr(const std::string& key, const std::string& fallback) const {
    return Has(key) ? Get(key) : fallback;
}

std::int64_t TorvaneConfig::MegabytesOr(const std::string& key, std::int64_t fallbackMB, std::int64_t maxMB) const {
    const std::string text = Trim(GetOr(key, ""));
    if (text.empty())
        return fallbackMB << 20;
    // The limit of seven digits keeps stoll and the later shift within 64 bits. A sign, a decimal
    // point or an inner blank fails the digit test.
    const bool digits = text.size() <= 7 && text.find_first_not_of("0123456789") == std::string::npos;
    // Text that is no number becomes 0, which the range check below rejects with the same message
    // as a number out of range. "200" passes, if maxMB allows it, and returns 200 << 20 =
    // 209715200 bytes.
    const std::int64_t megabytes = digits ? std::stoll(text) : 0;
    if (megabytes < 1 || megabytes > maxMB)
        throw EConfigError(Format("%s in \"%s\" must be a number of megabytes from 1 to %lld.", key.c_str(),
                                  path_.c_str(), static_cast<long long>(maxMB)));
    return megabytes << 20;
}

HostAndPort SplitHostPort(const std::string& hostPort) {
    HostAndPort result;
    const std::string text = Trim(hostPort);
    // The last colon is taken so that a bracketed IPv6 address keeps its own: "[::1]:80" gives
    // host "[::1]" and port 80, while in "[::1]" the tail "1]" is no number and the whole text
    // stays the host.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        result.Host = text;
        return result;
    }
    result.Host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    int value = 0;
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    // Five digits can still exceed the port range: "host:99999" comes back whole as the host, with
    // port 0.
    if (digits && value <= 65535)
        result.Port = value;
    else
        result.Host = text; // not a port: keep the whole text as the host
    return result;
}

bool IsLoopbackHost(const std::string& host) {
    const std::string name = LowerCaseAscii(host);
    // The digits and dots test keeps out a name such as "127.example.com", which only begins like
    // a loopback address.
    return name == "localhost" || name == "::1" || name == "[::1]" ||
           (name.rfind("127.", 0) == 0 && name.find_first_not_of("0123456789.") == std::string::npos);
}

} // namespace torvane
