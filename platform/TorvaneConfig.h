#pragma once
// The program-wide configuration file torvane.conf: deployment values (hosts,
// the outside forum site's address) and the secrets that must not live in
// source (envelope password, cipher key, update public key). Client and
// stand-in server read the same file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "SysUtils.h"

namespace torvane {

class EConfigError : public Exception {
public:
    using Exception::Exception;
};

class TorvaneConfig {
public:
    // Key names of the file.
    static constexpr const char* kContentHost = "ContentHost";
    static constexpr const char* kDocumentsHost = "DocumentsHost";
    static constexpr const char* kEnvelopePassword = "EnvelopePassword";
    static constexpr const char* kDefaultCipherKey = "DefaultCipherKey";
    static constexpr const char* kUpdatePublicKey = "UpdatePublicKey";
    static constexpr const char* kForumWebSite = "ForumWebSite";
    // The stand-in server's: minutes a session lives without a call.
    static constexpr const char* kSessionIdleMinutes = "SessionIdleMinutes";
    // The program's: the largest document download, in megabytes.
    static constexpr const char* kDocumentDownloadLimitMB = "DocumentDownloadLimitMB";
    // The program's: the largest update setup downloaded, in megabytes.
    static constexpr const char* kUpdateDownloadLimitMB = "UpdateDownloadLimitMB";

    // Card charges: the merchant service (host[:port]), the host of its web
    // site (the sign-up page) and of its sign-in pages (the ticket pages).
    static constexpr const char* kMerchantService = "MerchantService";
    static constexpr const char* kMerchantWebSite = "MerchantWebSite";
    static constexpr const char* kMerchantSignInHost = "MerchantSignInHost";

    // The weekly market-research report: the firm's FTP server (host[:port])
    // and the host of its retailer page.
    static constexpr const char* kNPDFtpHost = "NPDFtpHost";
    static constexpr const char* kNPDRetailerHost = "NPDRetailerHost";
    // A certificate file to trust for the FTP server's TLS, besides the
    // system's (optional; a server with a certificate of its own).
    static constexpr const char* kNPDFtpCAFile = "NPDFtpCAFile";
    // "yes": the report may go to an FTP server without TLS, in the clear
    // (off when missing; the report's dialog warns while it is on).
    static constexpr const char* kNPDAllowPlainFtp = "NPDAllowPlainFtp";

    // The largest file read: a few dozen lines are expected.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // Parses "Key = Value" lines; "#" or ";" at the start of a line is a
    // comment. Raises EConfigError when the file cannot be read: only a
    // regular file of at most kMaxFileBytes is (a link followed to one;
    // FileRead.h).
    static TorvaneConfig LoadFile(const std::string& path);

    // The file found from $TORVANE_CONFIG, else $TORVANE_HOME/torvane.conf,
    // else beside the executable (empty when none exists).
    static std::string Locate();

    // The process-wide configuration, loaded from Locate() on first use and
    // again whenever the located path changes (tests point at their own).
    static const TorvaneConfig& Current();

    // The value of Key; raises EConfigError naming the file and the key when
    // the key is missing or empty.
    std::string Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const;
    // The bytes of a size given in megabytes ("200"): FallbackMB when the
    // key is missing or empty; raises EConfigError naming the file and the
    // key for anything but a whole number from 1 to MaxMB.
    std::int64_t MegabytesOr(const std::string& key, std::int64_t fallbackMB, std::int64_t maxMB) const;
    bool Has(const std::string& key) const;
    const std::string& Path() const { return path_; }

    // Test seam: a configuration built in memory.
    static TorvaneConfig FromText(const std::string& text, const std::string& path = "(memory)");

private:
    std::string path_;
    std::map<std::string, std::string> values_; // keyed by lower-case name
};

// host[:port] split; Port 0 when no port was given.
struct HostAndPort {
    std::string Host;
    int Port = 0;
};
HostAndPort SplitHostPort(const std::string& hostPort);

// Whether a host name (no port) is this machine's loopback: "localhost",
// "::1" or an address 127.x.x.x.
bool IsLoopbackHost(const std::string& host);

} // namespace torvane
