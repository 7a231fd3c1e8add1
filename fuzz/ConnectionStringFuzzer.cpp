// The accounting connection string: the input is a connection string, read
// with ParseQBConnectionString as the kit reads it before it connects.
//
// A read must give settings or raise the kit's error for a bad string
// (EIBizQB, code 600) whose message repeats no quoted value of the input (a
// password among them). Settings read must be whole (a local string names its
// company file; a remote one its host, a port from 1 to 65535, a user and a
// time-out from 1 to 3600 seconds) and must come back equal when written again
// as a connection string and read: by a plain writer of every setting, and by
// the program's own (BuildQBConnectionString over the company file, or over
// RemoteQBText and the password; ExtractQBTextPassword taking the password
// back out of a remote text). Anything else (a crash, a sanitizer report,
// another exception, a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a few real
// strings there first (local and remote ones, an IPv6 host, a certificate
// file, quotes of either kind), as a seed corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/SysUtils.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqConnectionString.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnectionText.h"

using namespace torvane;

namespace {

void WriteSeeds(const std::string& folder) {
    const std::string seeds[] = {
        "ApplicationName = \"Torvane\" CompanyFile = \"/home/shop/Shop.qbw\" DelayAfterClose = \"1000\"",
        "URL='books.local:8443' User='frontdesk' Password='s3cret' Timeout = \"60\"",
        "URL='[::1]:8019' User='Admin' Password='' QBCertificate='/etc/torvane/books-ca.pem'",
        "CompanyFile='/srv/books/O\"Neil Audio.qbw'\tApplicationName=\"Shop's desk\"",
        "url=\"127.0.0.1:80\" user=\"a b\" password=\"it's\" timeout='3600'",
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/connection-" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

void Require(bool holds, const char* what) {
    if (!holds)
        Fail(what);
}

// A value between the quotes a plain writer chooses: double ones unless it
// holds one (a value read never holds both kinds).
std::string Quoted(const std::string& value) {
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    return quote + value + quote;
}

std::string Written(const TibqConnectionSettings& s) {
    if (!s.Remote)
        return "ApplicationName = " + Quoted(s.ApplicationName) + " CompanyFile = " + Quoted(s.CompanyFile);
    const std::string host = s.Host.find(':') == std::string::npos ? s.Host : "[" + s.Host + "]";
    std::string text = "URL=" + Quoted(host + ":" + std::to_string(s.Port)) + " User=" + Quoted(s.User) +
                       " Password=" + Quoted(s.Password) + " Timeout=" + Quoted(std::to_string(s.TimeoutSeconds));
    if (!s.CertificateFile.empty())
        text += " QBCertificate=" + Quoted(s.CertificateFile);
    return text;
}

bool Same(const TibqConnectionSettings& a, const TibqConnectionSettings& b) {
    return a.Remote == b.Remote && a.ApplicationName == b.ApplicationName && a.CompanyFile == b.CompanyFile &&
           a.Host == b.Host && a.Port == b.Port && a.User == b.User && a.Password == b.Password &&
           a.TimeoutSeconds == b.TimeoutSeconds && a.CertificateFile == b.CertificateFile;
}

TibqConnectionSettings ReadBack(const std::string& text, const char* what) {
    try {
        return ParseQBConnectionString(text);
    } catch (const EIBizQB&) {
        Fail(what);
    }
}

// Whether the message repeats a span of the input between a quote and the
// next quote of its kind. Only spans holding a byte that neither a setting
// name nor the fixed texts of the messages hold count: the message names
// settings on purpose.
bool RepeatsAQuotedValue(const std::string& input, const std::string& message) {
    const char* const echoed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ \".=:";
    for (std::size_t open = input.find_first_of("\"'"); open != std::string::npos;) {
        const std::size_t close = input.find(input[open], open + 1);
        if (close == std::string::npos)
            break;
        const std::string value = input.substr(open + 1, close - open - 1);
        if (value.size() >= 4 && value.find_first_not_of(echoed) != std::string::npos &&
            message.find(value) != std::string::npos)
            return true;
        open = input.find_first_of("\"'", close + 1);
    }
    return false;
}

void CheckWhole(const TibqConnectionSettings& s) {
    if (!s.Remote) {
        Require(!s.CompanyFile.empty(), "a local string without a company file");
        Require(s.Host.empty() && s.User.empty() && s.Password.empty() && s.CertificateFile.empty(),
                "a local string with remote settings");
        return;
    }
    Require(!s.Host.empty(), "a remote string without a host");
    Require(s.Port >= 1 && s.Port <= 65535, "a port out of range");
    Require(!s.User.empty(), "a remote string without a user");
    Require(s.TimeoutSeconds >= 1 && s.TimeoutSeconds <= 3600, "a time-out out of range");
    Require(s.ApplicationName.empty() && s.CompanyFile.empty(), "a remote string with local settings");
}

// The program's own writers, where they can carry the values.
void CheckProgramWriters(const TibqConnectionSettings& s) {
    if (!s.Remote) {
        // A path with "URL=" (any case) is taken for a remote text, and a
        // double quote cannot stand in the double-quoted values written.
        if (UpperCaseAscii(s.CompanyFile).find("URL=") != std::string::npos ||
            s.CompanyFile.find('"') != std::string::npos || s.ApplicationName.find('"') != std::string::npos)
            return;
        const TibqConnectionSettings back =
            ReadBack(BuildQBConnectionString(s.CompanyFile, s.ApplicationName, ""), "a built local string fails");
        Require(!back.Remote && back.CompanyFile == s.CompanyFile && back.ApplicationName == s.ApplicationName,
                "a built local string reads back changed");
        return;
    }
    if (!IsQuotableQBValue(s.User) || !IsQuotableQBValue(s.Password))
        return;
    const std::string remote = RemoteQBText(s.Host, s.Port, s.User);
    const TibqConnectionSettings back =
        ReadBack(BuildQBConnectionString(remote, "Torvane", s.Password), "a built remote string fails");
    Require(back.Remote && back.Host == s.Host && back.Port == s.Port && back.User == s.User &&
                back.Password == s.Password && back.TimeoutSeconds == 60 && back.CertificateFile.empty(),
            "a built remote string reads back changed");
    // An earlier version's setting kept the password in the text.
    std::string withPassword = remote + " Password='" + s.Password + "'";
    std::string password;
    Require(ExtractQBTextPassword(withPassword, password) && password == s.Password && withPassword == remote,
            "the password taken out of a remote text differs");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TibqConnectionSettings settings;
    try {
        settings = ParseQBConnectionString(text);
    } catch (const EIBizQB& error) {
        Require(error.Code() == qb_codes::kBadConnectionString, "a fault with another code");
        Require(!RepeatsAQuotedValue(text, error.Message()), "a fault repeats a quoted value");
        return 0;
    }
    CheckWhole(settings);
    Require(Same(ReadBack(Written(settings), "a written string fails"), settings),
            "a written string reads back changed");
    CheckProgramWriters(settings);
    return 0;
}
