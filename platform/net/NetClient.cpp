/*
 * Runs blocking HTTP requests and FTP uploads on one libcurl easy handle per client. Each call
 * takes the busy lock, fetches the handle through ForCall, sets its options afresh and passes a
 * TTransfer on its own stack to the callbacks. The callbacks note in it why they stopped the
 * transfer, since libcurl reports such stops with general codes only. After libcurl returns, those
 * notes are looked at before the result code and turned into an exception. The handle outlives the
 * call, which lets connections and cookies carry over.
 */
#include "platform/net/NetClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <exception>

namespace torvane {

namespace {

// libcurl wants its global set-up done before other use, and not by two threads at once. The once
// flag makes clients constructed at the same time wait for a single set-up.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address as shown in messages: without a user name and password.
std::string DisplayUrl(const std::string& url) {
    // With u:p in front of the host of an http address, start is 7 and at is 10, so the text
    // resumes at 11 with the host.
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t start = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    // The search runs backwards from the end of the host part: a password that itself contains @
    // is dropped whole, while an @ in the path or query is not taken for the end of a log-in.
    const std::size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < start)
        return url;
    return url.substr(0, start) + url.substr(at + 1);
}

// Folds libcurl's codes into the kinds callers can act on. It is asked only after the flags in
// TTransfer have been looked at, because a stop made by a callback shows up here as a general
// code; CURLE_WRITE_ERROR, for one, falls to Other.
TNetErrorKind KindOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return TNetErrorKind::HostUnreachable;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TNetErrorKind::NameNotResolved;
    case CURLE_OPERATION_TIMEDOUT:
        return TNetErrorKind::TimedOut;
    case CURLE_HTTP_RETURNED_ERROR:
        return TNetErrorKind::HttpStatus;
    case CURLE_FILESIZE_EXCEEDED:
        return TNetErrorKind::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return TNetErrorKind::Cancelled;
    case CURLE_LOGIN_DENIED:
        return TNetErrorKind::LoginDenied;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return TNetErrorKind::RemoteRefused;
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PRET_FAILED:
    case CURLE_FTP_BAD_FILE_LIST:
        return TNetErrorKind::Protocol;
    // TLS and certificate failures share this kind with dropped connections and too many
    // redirects, so only the message text tells them apart.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return TNetErrorKind::Protocol;
    default:
        return TNetErrorKind::Other;
    }
}

// Takes the address in host byte order; in network order the ranges would not match on a
// little-endian machine.
bool PublicIPv4(std::uint32_t a) {
    // Compares the leading bits only. For the 12-bit range 0xAC100000 both sides shift by 20:
    // 0xAC1F0001 gives 0xAC1 and matches, 0xAC200001 gives 0xAC2 and does not. bits must stay
    // between 1 and 32, as shifting a 32-bit value by 32 is undefined.
    const auto in = [a](std::uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000, 8) ||  // "this" network
             in(0x0A000000, 8) ||  // private
             in(0x64400000, 10) || // shared (carrier-grade NAT)
             in(0x7F000000, 8) ||  // loopback
             in(0xA9FE0000, 16) || // link-local
             in(0xAC100000, 12) || // private
             in(0xC0000000, 24) || // protocol assignments
             in(0xC0A80000, 16) || // private
             in(0xC6120000, 15) || // benchmarking
             in(0xE0000000, 4) ||  // multicast
             in(0xF0000000, 4));   // reserved, broadcast
}

// Address families other than IPv4 and IPv6 count as not public, so an unexpected one is refused
// rather than let through.
bool PublicAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET)
        return PublicIPv4(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
    if (address->sa_family != AF_INET6)
        return false;
    const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    // An IPv6 address that only wraps an IPv4 one is judged by the IPv4 ranges; otherwise a
    // wrapped loopback or private address would pass the IPv6 tests below. The last four bytes
    // hold it, highest byte first.
    if (IN6_IS_ADDR_V4MAPPED(&a) || IN6_IS_ADDR_V4COMPAT(&a)) {
        const std::uint32_t v4 = (std::uint32_t{a.s6_addr[12]} << 24) | (std::uint32_t{a.s6_addr[13]} << 16) |
                                 (std::uint32_t{a.s6_addr[14]} << 8) | a.s6_addr[15];
        return PublicIPv4(v4);
    }
    // The mask 0xFE ignores the lowest bit of the first byte, so both 0xFC and 0xFD count as
    // unique local.
    return !(IN6_IS_ADDR_UNSPECIFIED(&a) || IN6_IS_ADDR_LOOPBACK(&a) || IN6_IS_ADDR_LINKLOCAL(&a) ||
             IN6_IS_ADDR_SITELOCAL(&a) || IN6_IS_ADDR_MULTICAST(&a) || (a.s6_addr[0] & 0xFE) == 0xFC); // unique local
}

// A line break would let a value start a header of its own, and a zero byte would cut the line
// short, since THeaderList passes it to libcurl as a C string.
bool ValidHeaderPart(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos && text.find('\0') == std::string::npos;
}

// One call's state, shared with the libcurl callbacks.
struct TTransfer {
    // The raw pointers are borrowed. The struct sits on the stack of the running call, and libcurl
    // gets its address as the user pointer, so it has to stay in place until curl_easy_perform
    // returns.
    TNetClient* Client = nullptr;
    CURL* Curl = nullptr;
    INetSink* Sink = nullptr;
    // The file an upload reads from.
    std::FILE* Source = nullptr;
    // Zero means no limit to WriteBody. WriteListing makes no such exception, so a listing needs a
    // limit above zero.
    std::uint64_t Limit = 0;
    // Bytes accepted so far. WriteBody also counts those of an error page that it keeps from the
    // sink.
    std::uint64_t Received = 0;
    // The three flags record why a callback stopped or refused something; the caller reads them
    // after libcurl has returned, to pick the matching error.
    bool TooLarge = false;
    bool Cancelled = false;
    bool RefusedAddress = false;
    // An exception of the sink or a callback, raised again once libcurl has returned.
    std::exception_ptr Error;

    // The answer sticks: once CancelRequested has said true, a later false does not take it back.
    bool AskCancel() {
        if (Client->CancelRequested && Client->CancelRequested())
            Cancelled = true;
        return Cancelled;
    }
};

// Returning anything but the size given makes libcurl stop with a write error.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before the piece is counted or passed on. With a limit of 100 and 80 bytes received,
    // a piece of 30 would make 110, so it is refused whole and the sink has seen 80 bytes.
    if (transfer->Limit && transfer->Received + bytes > transfer->Limit) {
        transfer->TooLarge = true;
        return 0;
    }
    transfer->Received += bytes;
    try {
        if (transfer->AskCancel())
            return 0;
        // An error page is read to its end, so the connection stays usable,
        // but never reaches the sink.
        long status = 0;
        // Asked for each piece, because the status belongs to the answer now arriving.
        curl_easy_getinfo(transfer->Curl, CURLINFO_RESPONSE_CODE, &status);
        if (transfer->Client->FailOnHttpError && status >= 400)
            return bytes;
        // The view points into libcurl's buffer, which is valid only during this callback; a sink
        // that keeps the bytes has to copy them.
        transfer->Sink->Write(std::string_view(data, bytes));
    } catch (...) {
        // An exception must not unwind through libcurl's C code. It is parked here, and returning
        // 0 ends the transfer so that Perform can raise it again.
        transfer->Error = std::current_exception();
        return 0;
    }
    return bytes;
}

// Hands libcurl the next piece of an upload.
std::size_t ReadSource(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    if (transfer->AskCancel())
        return CURL_READFUNC_ABORT;
    // An element size of 1 makes the result a byte count, which is what libcurl expects back.
    const std::size_t read = std::fread(data, 1, size * count, transfer->Source);
    // A result of 0 tells libcurl that the upload is complete, so a read error has to be told
    // apart from the end of the file.
    if (read == 0 && std::ferror(transfer->Source))
        return CURL_READFUNC_ABORT;
    return read;
}

// libcurl stops the transfer when this returns anything but 0. OnProgress runs before the cancel
// question, so a handler that decides to cancel takes effect in the same step.
int Progress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto* transfer = static_cast<TTransfer*>(user);
    try {
        if (transfer->Client->OnProgress) {
            long status = 0;
            curl_easy_getinfo(transfer->Curl, CURLINFO_RESPONSE_CODE, &status);
            transfer->Client->OnProgress(TNetProgress{downloadTotal, downloaded, uploadTotal, uploaded, status});
        }
        return transfer->AskCancel() ? 1 : 0;
    } catch (...) {
        transfer->Error = std::current_exception();
        return 1;
    }
}

// Opens the socket libcurl asks for, unless the client takes public
// addresses only and this one is not.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* transfer = static_cast<TTransfer*>(user);
    // Tests the resolved address about to be connected to, not the host name, and so covers each
    // redirect and each address a name resolves to. After a refusal libcurl may go on to the next
    // address of the host; the flag can therefore be set on a call that succeeds in the end.
    if (transfer->Client->PublicAddressesOnly && !PublicAddress(&address->addr)) {
        transfer->RefusedAddress = true;
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
}

// Owns the header lines until the end of the call. libcurl does not copy the list when it is set
// as an option, so it has to outlive the transfer.
struct THeaderList {
    curl_slist* List = nullptr;
    ~THeaderList() {
        if (List)
            curl_slist_free_all(List);
    }
    void Add(const std::string& line) {
        // libcurl copies the line and returns the head of the list. On failure it returns null and
        // leaves the old list alone, so List changes only after the check and the destructor still
        // frees what was built.
        curl_slist* grown = curl_slist_append(List, line.c_str());
        if (!grown)
            throw ENetError(TNetErrorKind::Other, "The request headers could not be built.");
        List = grown;
    }
};

} // namespace

// Owns the easy handle together with what must be remembered about its connections and cookies
// from one call to the next. It is used only while the client's busy lock is held.
struct TNetClient::Handle {
    CURL* Curl = nullptr;
    // Whether cookies were switched on for this easy handle, so that Perform knows there may be
    // some to wipe.
    bool CookiesKept = false;
    // Whether every connection kept open was checked to be public.
    bool OnlyPublicConnections = true;
    ~Handle() {
        if (Curl)
            curl_easy_cleanup(Curl);
    }
    // The easy handle for a call, made when missing. Connections kept from a
    // call that took any address are not reused by one limited to public ones.
    CURL* ForCall(bool publicAddressesOnly) {
        // Connections live inside the easy handle, so dropping them means dropping the handle, and
        // its cookies go too. After an unrestricted call the flag is false: the next restricted
        // call starts with a new handle and sets the flag to true, and a further restricted call
        // keeps that handle.
        if (publicAddressesOnly && !OnlyPublicConnections && Curl) {
            curl_easy_cleanup(Curl);
            Curl = nullptr;
            CookiesKept = false;
        }
        OnlyPublicConnections = publicAddressesOnly;
        if (!Curl && !(Curl = curl_easy_init()))
            throw ENetError(TNetErrorKind::Other, "The network client could not be created.");
        return Curl;
    }
};

// The easy handle is not made here but by the first call that needs it, so a failure to create it
// surfaces there as ENetError.
TNetClient::TNetClient() : handle_(std::make_unique<Handle>()) { GlobalInit(); }

// Defined here because Handle is complete only in this source file, and unique_ptr needs the
// complete type to delete it.
TNetClient::~TNetClient() = default;

TNetResponse TNetClient::Get(const std::string& url, INetSink& sink, const TNetHeaders& headers) {
    return Perform(TNetRequest{TNetMethod::Get, url, {}, headers}, sink);
}

TNetResponse TNetClient::Post(const std::string& url, std::string_view body, const TNetHeaders& headers,
                              INetSink& sink) {
    // The request holds only a view of the body. That is enough because Perform returns after the
    // transfer has ended, while the caller's bytes are still there.
    return Perform(TNetRequest{TNetMethod::Post, url, body, headers}, sink);
}

TNetResponse TNetClient::Perform(const TNetRequest& request, INetSink& sink) {
    // Tried without waiting: a second thread gets the error at once instead of blocking for the
    // length of a transfer. The lock is held until the method returns and guards the shared
    // handle.
    std::unique_lock<std::mutex> lock(busy_, std::try_to_lock);
    if (!lock.owns_lock())
        throw ENetError(TNetErrorKind::Other, "The network client is busy with another call.");
    const std::string shownUrl = DisplayUrl(request.Url);
    CURL* curl = handle_->ForCall(PublicAddressesOnly);
    // A reset keeps the open connections, so the next call to the same
    // server reuses them.
    curl_easy_reset(curl);

    THeaderList headers;
    for (const auto& [name, value] : request.Headers) {
        // A colon inside the name would shift the border between name and value, so it is refused
        // along with an empty name.
        if (name.empty() || !ValidHeaderPart(name) || !ValidHeaderPart(value) || name.find(':') != std::string::npos)
            throw ENetError(TNetErrorKind::Other, Format("The request header \"%s\" is not valid.", name.c_str()));
        headers.Add(name + ": " + value);
    }

    TTransfer transfer;
    transfer.Client = this;
    transfer.Curl = curl;
    transfer.Sink = &sink;
    transfer.Limit = MaxBodySize;
    // Starts empty so that the text shows whether libcurl wrote a message. libcurl keeps the
    // pointer, so the buffer must live until the handle is reset.
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited by an option of their own, so a server cannot send the call on
    // to another scheme.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, MaxRedirects > 0 ? 1L : 0L);
    // libcurl reads -1 as unlimited redirects; a negative setting is turned into 0 here, and
    // following is switched off above.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects > 0 ? MaxRedirects : 0L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TimeoutMs);
    if (StallTimeoutSeconds > 0) {
        // Together these mean less than 1 byte per second over the whole stall time.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallTimeoutSeconds);
    }
    // Takes effect only when the server states a length; WriteBody counts the bytes for replies
    // that do not.
    if (MaxBodySize > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodySize));
    if (KeepCookies) {
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // in memory only
        handle_->CookiesKept = true;
    } else if (handle_->CookiesKept) {
        // The reset leaves cookies in the handle, so those of earlier calls have to be wiped once
        // KeepCookies has been switched off.
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
        handle_->CookiesKept = false;
    }
    if (!UserAgent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks for a certificate that matches the host name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CAFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, CAFile.c_str());

    if (request.Method == TNetMethod::Post) {
        // Bodies go at once rather than after a "100 Continue" round trip.
        headers.Add("Expect:");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body must still be a body: a null pointer would make
        // libcurl read one from a callback.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.empty() ? "" : request.Body.data());
        // The size is given because the body is a view without a closing zero and may contain zero
        // bytes; libcurl would otherwise measure it as a C string. The bytes are not copied and
        // have to stay valid during the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // Set only after the last Add, because the first line added to an empty list creates its head;
    // set earlier, the option could hold a null pointer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.List);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves progress calls off by default; without this line Progress would not run, and
    // a transfer that moves no bytes could not be cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);

    // The answer's details are read before the reset, and the strings are copied because libcurl
    // owns them. A null pointer leaves the field empty.
    TNetResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    const char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.ContentType = contentType;
    const char* effectiveUrl = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl)
        response.EffectiveUrl = effectiveUrl;
    const char* redirectUrl = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirectUrl) == CURLE_OK && redirectUrl)
        response.RedirectUrl = redirectUrl;
    response.BodySize = transfer.Received;
    // What the request's bytes sent tell a failure: nothing went out, or the
    // server may have acted on it.
    long requestSize = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestSize);
    // Nothing of this call (buffers, callbacks, header list) stays set.
    curl_easy_reset(curl);

    // The order of the checks decides which error is seen. What the callbacks recorded comes
    // first, because libcurl reports those stops only as a write error or an aborted callback.
    if (transfer.Error)
        std::rethrow_exception(transfer.Error);
    if (transfer.Cancelled)
        throw ENetError(TNetErrorKind::Cancelled, Format("The transfer from %s was cancelled.", shownUrl.c_str()));
    // Comes before the size check, so an error page longer than the limit is still reported by its
    // HTTP status.
    if (FailOnHttpError && response.Status >= 400)
        throw ENetError(TNetErrorKind::HttpStatus,
                        Format("The server at %s answered with HTTP status %ld.", shownUrl.c_str(), response.Status),
                        response.Status, true);
    // The flag covers a body that grew past the limit while arriving, the code one whose stated
    // length was already too large.
    if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw ENetError(TNetErrorKind::TooLarge,
                        Format("The reply from %s is larger than %llu bytes.", shownUrl.c_str(),
                               static_cast<unsigned long long>(MaxBodySize)),
                        0, requestSize > 0);
    // The result code is tested too, since one refused address does not matter when another
    // address of the same host was accepted.
    if (transfer.RefusedAddress && code != CURLE_OK)
        throw ENetError(TNetErrorKind::HostUnreachable,
                        Format("The request to %s was refused: the host is not a public address.", shownUrl.c_str()));
    if (code != CURLE_OK) {
        // The buffer usually says more than the general text for the code, but libcurl does not
        // fill it for every failure.
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        throw ENetError(KindOf(code), Format("The request to %s failed: %s", shownUrl.c_str(), detail.c_str()), 0,
                        requestSize > 0);
    }
    return response;
}

namespace {

// A bare remote file name: no folder part and nothing that could end the
// FTP command it goes into.
bool ValidRemoteName(const std::string& name) {
    // The two dot names stand for folders, not files.
    if (name.empty() || name == "." || name == "..")
        return false;
    // Unsigned, because a plain char may be negative for the bytes of UTF-8 letters, and these
    // would then be refused as being below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return true;
}

// The name as one segment of the address's path.
std::string EscapePathSegment(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        // These characters may stand in an address as they are; everything else is written byte by
        // byte as % and two hex digits. A space, 0x20, becomes %20 and #, 0x23, becomes %23; left
        // bare, # would end the path. libcurl decodes the segment again, so the server gets the
        // plain name.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keeps a listing, up to the transfer's limit.
std::size_t WriteListing(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    // Stopping here makes the listing fail, and a listing that fails for its length counts as no
    // file.
    if (transfer->Received + bytes > transfer->Limit || transfer->AskCancel())
        return 0;
    transfer->Received += bytes;
    transfer->Sink->Write(std::string_view(data, bytes));
    return bytes;
}

// Closes the local file on each way out of FtpUpload, the exceptions included.
struct TSourceFile {
    std::FILE* File = nullptr;
    ~TSourceFile() {
        if (File)
            std::fclose(File);
    }
};

// Frees the command list at the end of the upload; libcurl only borrows it.
struct TSlist {
    curl_slist* List = nullptr;
    ~TSlist() {
        if (List)
            curl_slist_free_all(List);
    }
};

} // namespace

void TNetClient::FtpUpload(const TFtpUpload& upload) {
    std::unique_lock<std::mutex> lock(busy_, std::try_to_lock);
    if (!lock.owns_lock())
        throw ENetError(TNetErrorKind::Other, "The network client is busy with another call.");
    const std::string folder = DisplayUrl(upload.FolderUrl);
    // The prefix is tested first, so back is not called on an empty string. DisplayUrl changes
    // only an address that carries a log-in, so a difference means there is one, and the message
    // shows the stripped form.
    if (upload.FolderUrl.rfind("ftp://", 0) != 0 || upload.FolderUrl.back() != '/' || folder != upload.FolderUrl)
        throw ENetError(TNetErrorKind::Other,
                        Format("\"%s\" is no FTP folder address (ftp://host/folder/).", folder.c_str()));
    if (!ValidRemoteName(upload.RemoteName))
        throw ENetError(TNetErrorKind::Other,
                        Format("\"%s\" is no valid remote file name.", upload.RemoteName.c_str()));
    const std::string fileUrl = upload.FolderUrl + EscapePathSegment(upload.RemoteName);

    TSourceFile source;
    // Opened before any connection is made, so a missing local file fails without contacting the
    // server.
    source.File = std::fopen(upload.LocalFile.c_str(), "rb");
    if (!source.File)
        throw ENetError(TNetErrorKind::Other, Format("Cannot open file \"%s\".", upload.LocalFile.c_str()));
    // The size comes from the end position, where ftell gives -1 on failure. Going back to the
    // start matters because ReadSource reads from wherever the file stands.
    std::fseek(source.File, 0, SEEK_END);
    const long size = std::ftell(source.File);
    std::fseek(source.File, 0, SEEK_SET);
    if (size < 0)
        throw ENetError(TNetErrorKind::Other, Format("Cannot read file \"%s\".", upload.LocalFile.c_str()));

    CURL* curl = handle_->ForCall(PublicAddressesOnly);

    // One step of the session: the options every step shares.
    char errorText[CURL_ERROR_SIZE] = {0};
    // The reset clears the options of the step before but keeps the connection. The caller fills
    // in Sink, Source or Limit itself, and both the transfer and the url must outlive the perform
    // that follows.
    const auto prepare = [&](TTransfer& transfer, const std::string& url) {
        curl_easy_reset(curl);
        errorText[0] = 0;
        transfer.Client = this;
        transfer.Curl = curl;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, upload.UserName.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, upload.Password.c_str());
        // CURLUSESSL_ALL ends the session when the server offers no TLS, while CURLUSESSL_TRY goes
        // on without it.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(upload.AllowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!CAFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, CAFile.c_str());
        if (!upload.Passive)
            curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        // A folder missing on the server is an error here and is not created.
        curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TimeoutMs);
        if (StallTimeoutSeconds > 0) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallTimeoutSeconds);
        }
        if (!UserAgent.empty())
            curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent.c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
    };
    // Does not return: each path throws. As in Perform, what the callbacks recorded takes
    // precedence over the code. The error text is a local buffer, so it is still readable after
    // the handle was reset or freed.
    const auto fail = [&](TTransfer& transfer, CURLcode code, const std::string& what) {
        if (transfer.Error)
            std::rethrow_exception(transfer.Error);
        if (transfer.Cancelled)
            throw ENetError(TNetErrorKind::Cancelled, Format("The upload to %s was cancelled.", folder.c_str()));
        if (transfer.RefusedAddress)
            throw ENetError(TNetErrorKind::HostUnreachable,
                            Format("The upload to %s was refused: the host is not a public address.", folder.c_str()));
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        throw ENetError(KindOf(code), Format("%s %s failed: %s", what.c_str(), folder.c_str(), detail.c_str()));
    };

    // The listing of the name: any line means the file is there. A failing
    // listing counts as none.
    bool present = false;
    {
        TTransfer transfer;
        TNetStringSink listing;
        transfer.Sink = &listing;
        // 1,048,576 bytes. A longer listing is cut off with a write error, which leaves present
        // false.
        transfer.Limit = 1u << 20;
        prepare(transfer, upload.FolderUrl);
        // The name goes into the command as it is, since only addresses are percent-encoded.
        // ValidRemoteName has already ruled out line breaks that would end the command early.
        const std::string command = "NLST " + upload.RemoteName;
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteListing);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_reset(curl);
        // A session that could not start (no connection, log-in or folder)
        // ends here; only a failing listing itself counts as no file.
        const bool sessionFailed = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
                                   code == CURLE_OPERATION_TIMEDOUT || code == CURLE_LOGIN_DENIED ||
                                   code == CURLE_REMOTE_ACCESS_DENIED || transfer.RefusedAddress;
        if (transfer.Error || transfer.Cancelled || sessionFailed) {
            // Disconnected: nothing of the session stays open.
            curl_easy_cleanup(curl);
            // Null makes the next ForCall create a new handle and keeps the destructor from
            // freeing this one twice. The local curl is unusable from here on, and fail throws
            // without touching it.
            handle_->Curl = nullptr;
            fail(transfer, code, sessionFailed ? "The FTP session with" : "The listing of");
        }
        if (code == CURLE_OK)
            present = listing.Text().find_first_not_of("\r\n") != std::string::npos;
    }

    // The upload, after the deletion of the file listed (a refused deletion,
    // marked "*", does not stop it); the connection is closed afterwards.
    TTransfer transfer;
    transfer.Source = source.File;
    // Same handle as for the listing, so libcurl can go on with the session already logged in.
    prepare(transfer, fileUrl);
    TSlist deletion;
    if (present) {
        const std::string command = "*DELE " + upload.RemoteName;
        deletion.List = curl_slist_append(nullptr, command.c_str());
        if (!deletion.List)
            throw ENetError(TNetErrorKind::Other, "The FTP commands could not be built.");
        // These commands run after the change to the folder and before the file is sent, so the
        // bare name refers to the right folder. The list is declared outside this block because
        // libcurl reads it during the perform.
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, deletion.List);
    }
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, 0L);
    // Gives Progress an upload total and lets libcurl notice when fewer bytes were sent than
    // announced.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadSource);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_reset(curl);
    // The flags are tested beside the code so that a recorded exception or cancellation is raised
    // even if libcurl reports success.
    if (code != CURLE_OK || transfer.Error || transfer.Cancelled)
        fail(transfer, code, "The upload of \"" + upload.RemoteName + "\" to");
}

} // namespace torvane
