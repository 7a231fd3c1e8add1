#pragma once
// The program's network client over libcurl. One client owns one handle that
// every call reuses, so a connection to the same server stays open between
// calls (keep-alive). The settings below apply to every call made after they
// are set; a call runs on the calling thread and returns when the transfer
// has ended. One call at a time per client: a second call while one runs (from
// another thread or from a callback) fails with TNetErrorKind::Other.
//
// Failures raise ENetError with their kind. An exception raised by the sink or
// a callback stops the transfer and reaches the caller unchanged.
//
// Get and Post speak http and https only; FtpUpload speaks ftp only (TLS
// asked for when the server offers it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/NetError.h"
#include "platform/net/NetSink.h"

namespace torvane {

// Extra request headers, name and value, sent in this order.
using TNetHeaders = std::vector<std::pair<std::string, std::string>>;

enum class TNetMethod { Get, Post };

struct TNetRequest {
    TNetMethod Method = TNetMethod::Get;
    std::string Url;
    // The body of a POST; it must stay valid until the call returns.
    std::string_view Body;
    TNetHeaders Headers;
};

struct TNetResponse {
    long Status = 0;
    std::string ContentType;  // as the server sent it ("" when none)
    std::string EffectiveUrl; // the address answered last (after redirects)
    // Where a redirect not followed leads (absolute; "" for any other answer).
    std::string RedirectUrl;
    std::uint64_t BodySize = 0;
};

// Bytes moved so far; a total is 0 while it is not known.
struct TNetProgress {
    std::int64_t DownloadTotal = 0;
    std::int64_t Downloaded = 0;
    std::int64_t UploadTotal = 0;
    std::int64_t Uploaded = 0;
    // The status of the answer being received (0 before its first line): a
    // redirect or an error page announces a length of its own.
    long Status = 0;
};

// One file sent to a folder of an FTP server. The user name and password
// never appear in an error text.
struct TFtpUpload {
    // The server's folder: "ftp://host[:port]/folder/" (ending in "/"; no
    // user name or password in it).
    std::string FolderUrl;
    std::string UserName;
    std::string Password;
    // Passive mode (the client opens the data connection); else active.
    bool Passive = true;
    // The local file sent.
    std::string LocalFile;
    // The name it gets in the folder: a bare name (no "/", backslash or control
    // character), refused otherwise.
    std::string RemoteName;
    // The session runs over TLS with the server's certificate verified, or
    // not at all (before the user name is sent). True lets a server without
    // TLS have it in the clear, user name and password included.
    bool AllowPlain = false;
};

class TNetClient {
public:
    TNetClient();
    ~TNetClient();
    TNetClient(const TNetClient&) = delete;
    TNetClient& operator=(const TNetClient&) = delete;

    // Milliseconds allowed to open the connection (0: libcurl's default).
    long ConnectTimeoutMs = 10000;
    // Milliseconds allowed for the whole call (0: no limit).
    long TimeoutMs = 0;
    // Seconds without a single byte moved after which the call fails (0:
    // none). Unlike TimeoutMs it never ends a long transfer that progresses.
    long StallTimeoutSeconds = 0;
    // The largest body accepted (0: no limit); a longer one fails with
    // TooLarge, before anything is received when the server states its length.
    std::uint64_t MaxBodySize = 0;
    // Redirects followed, http and https targets only (0: none; a redirect is
    // then answered like any other status). One more fails with Protocol.
    long MaxRedirects = 0;
    // An answer with a status of 400 or above fails with HttpStatus, without
    // its body reaching the sink; when false it is returned like any other.
    bool FailOnHttpError = true;
    // Cookies the server sets are kept in memory for this client's later
    // calls and redirects.
    bool KeepCookies = false;
    std::string UserAgent;
    // Connections only to public addresses: loopback, private, link-local,
    // shared, multicast and unspecified ones (IPv4 and IPv6) are refused with
    // HostUnreachable, also after a redirect and whatever the name resolved to;
    // connections (and cookies) kept by an earlier call without it are dropped.
    bool PublicAddressesOnly = false;
    // https: a PEM file of the certificate authorities to trust instead of
    // the system's (empty: the system's). Certificates and host names are
    // always verified.
    std::string CAFile;

    // Called while the transfer runs (about once a second while nothing
    // moves, more often while bytes arrive).
    std::function<void(const TNetProgress&)> OnProgress;
    // Asked after each progress step and each piece of the body: true ends
    // the call with Cancelled.
    std::function<bool()> CancelRequested;

    TNetResponse Perform(const TNetRequest& request, INetSink& sink);
    TNetResponse Get(const std::string& url, INetSink& sink, const TNetHeaders& headers = {});
    TNetResponse Post(const std::string& url, std::string_view body, const TNetHeaders& headers, INetSink& sink);

    // Logs in, changes to the folder, lists the remote name there and, when
    // the listing has a line (a failing listing counts as none), deletes that
    // file (a refused deletion is ignored); then stores the file under the
    // name, replacing rather than appending, and disconnects. Failures of the
    // connection (LoginDenied for a refused log-in, RemoteRefused for a
    // refused folder or upload) raise ENetError.
    void FtpUpload(const TFtpUpload& upload);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::mutex busy_;
};

} // namespace torvane
