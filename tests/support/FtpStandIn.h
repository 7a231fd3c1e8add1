#pragma once
// The tests' FTP server (tools/ftp_standin.py, run by the system's python3
// with pyftpdlib): one user and password, a root folder with "data.in", on
// 127.0.0.1 and an ephemeral port; stopped with the object. With tls it
// speaks only FTP over TLS, with a self-signed certificate made for it.
#include <string>
#include <sys/types.h>

namespace torvane::test {

class TFtpStandIn {
public:
    // Raises std::runtime_error when the server does not start.
    TFtpStandIn(const std::string& user, const std::string& password, bool refuseDelete = false, bool tls = false);
    ~TFtpStandIn();
    TFtpStandIn(const TFtpStandIn&) = delete;
    TFtpStandIn& operator=(const TFtpStandIn&) = delete;

    int Port() const { return port_; }
    // "ftp://127.0.0.1:<port>/"
    std::string Url() const;
    // The served folder, ending in "/".
    const std::string& Root() const { return root_; }
    // The certificate a client trusts the server by (empty without TLS).
    const std::string& CertificateFile() const { return certificate_; }
    // The commands received so far, one a line ("STOR SALE1.zip").
    std::string Log() const;

private:
    std::string folder_;
    std::string root_;
    std::string log_;
    std::string certificate_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace torvane::test
