#pragma once
// The kit's connection strings, as the scheduling module builds them:
//
//   local:  ApplicationName = "Torvane" CompanyFile = "/path/Shop.qbw" DelayAfterClose = "1000"
//   remote: URL='host:port' User='name' Password='secret' Timeout = "60"
//
// A setting is a name, "=", and a value in double or single quotes (blanks
// around "=" allowed); settings are separated by blanks. A remote string may
// add QBCertificate='<file>': the certificate authorities to trust instead of
// the system's. A malformed string raises EIBizQB (code 600) naming the fault
// and the setting, never a password.
#include <string>

namespace torvane {

struct TibqConnectionSettings {
    bool Remote = false;
    // Local.
    std::string ApplicationName;
    std::string CompanyFile;
    // Remote.
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;
    int TimeoutSeconds = 60;
    std::string CertificateFile;

    // Whether Host is a loopback address, the only kind reached without TLS.
    bool IsLoopback() const;
};

TibqConnectionSettings ParseQBConnectionString(const std::string& text);

} // namespace torvane
