#include "platform/net/NetClient.h"

#include <curl/curl.h>

#include <exception>

namespace torvane {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address as shown in messages: without a user name and password.
std::string DisplayUrl(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t start = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    const std::size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < start)
        return url;
    return url.substr(0, start) + url.substr(at + 1);
}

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

bool ValidHeaderPart(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos && text.find('\0') == std::string::npos;
}

// One call's state, shared with the libcurl callbacks.
struct TTransfer {
    TNetClient* Client = nullptr;
    CURL* Curl = nullptr;
    INetSink* Sink = nullptr;
    std::uint64_t Limit = 0;
    std::uint64_t Received = 0;
    bool TooLarge = false;
    bool Cancelled = false;
    // An exception of the sink or a callback, raised again once libcurl has returned.
    std::exception_ptr Error;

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
        curl_easy_getinfo(transfer->Curl, CURLINFO_RESPONSE_CODE, &status);
        if (transfer->Client->FailOnHttpError && status >= 400)
            return bytes;
        transfer->Sink->Write(std::string_view(data, bytes));
    } catch (...) {
        transfer->Error = std::current_exception();
        return 0;
    }
    return bytes;
}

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

struct THeaderList {
    curl_slist* List = nullptr;
    ~THeaderList() {
        if (List)
            curl_slist_free_all(List);
    }
    void Add(const std::string& line) {
        curl_slist* grown = curl_slist_append(List, line.c_str());
        if (!grown)
            throw ENetError(TNetErrorKind::Other, "The request headers could not be built.");
        List = grown;
    }
};

} // namespace

struct TNetClient::Handle {
    CURL* Curl = nullptr;
    bool CookiesKept = false;
    ~Handle() {
        if (Curl)
            curl_easy_cleanup(Curl);
    }
};

TNetClient::TNetClient() : handle_(std::make_unique<Handle>()) { GlobalInit(); }

TNetClient::~TNetClient() = default;

TNetResponse TNetClient::Get(const std::string& url, INetSink& sink, const TNetHeaders& headers) {
    return Perform(TNetRequest{TNetMethod::Get, url, {}, headers}, sink);
}

TNetResponse TNetClient::Post(const std::string& url, std::string_view body, const TNetHeaders& headers,
                              INetSink& sink) {
    return Perform(TNetRequest{TNetMethod::Post, url, body, headers}, sink);
}

TNetResponse TNetClient::Perform(const TNetRequest& request, INetSink& sink) {
    std::unique_lock<std::mutex> lock(busy_, std::try_to_lock);
    if (!lock.owns_lock())
        throw ENetError(TNetErrorKind::Other, "The network client is busy with another call.");
    const std::string shownUrl = DisplayUrl(request.Url);
    if (!handle_->Curl && !(handle_->Curl = curl_easy_init()))
        throw ENetError(TNetErrorKind::Other, "The network client could not be created.");
    CURL* curl = handle_->Curl;
    // A reset keeps the open connections, so the next call to the same
    // server reuses them.
    curl_easy_reset(curl);

    THeaderList headers;
    for (const auto& [name, value] : request.Headers) {
        if (name.empty() || !ValidHeaderPart(name) || !ValidHeaderPart(value) || name.find(':') != std::string::npos)
            throw ENetError(TNetErrorKind::Other, Format("The request header \"%s\" is not valid.", name.c_str()));
        headers.Add(name + ": " + value);
    }

    TTransfer transfer;
    transfer.Client = this;
    transfer.Curl = curl;
    transfer.Sink = &sink;
    transfer.Limit = MaxBodySize;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects > 0 ? MaxRedirects : 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TimeoutMs);
    if (StallTimeoutSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallTimeoutSeconds);
    }
    if (MaxBodySize > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodySize));
    if (KeepCookies) {
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // in memory only
        handle_->CookiesKept = true;
    } else if (handle_->CookiesKept) {
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
        handle_->CookiesKept = false;
    }
    if (!UserAgent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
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
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.List);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);

    TNetResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    const char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.ContentType = contentType;
    const char* effectiveUrl = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl)
        response.EffectiveUrl = effectiveUrl;
    response.BodySize = transfer.Received;
    // Nothing of this call (buffers, callbacks, header list) stays set.
    curl_easy_reset(curl);

    if (transfer.Error)
        std::rethrow_exception(transfer.Error);
    if (transfer.Cancelled)
        throw ENetError(TNetErrorKind::Cancelled, Format("The transfer from %s was cancelled.", shownUrl.c_str()));
    if (FailOnHttpError && response.Status >= 400)
        throw ENetError(TNetErrorKind::HttpStatus,
                        Format("The server at %s answered with HTTP status %ld.", shownUrl.c_str(), response.Status),
                        response.Status);
    if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw ENetError(TNetErrorKind::TooLarge,
                        Format("The reply from %s is larger than %llu bytes.", shownUrl.c_str(),
                               static_cast<unsigned long long>(MaxBodySize)));
    if (code != CURLE_OK) {
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        throw ENetError(KindOf(code), Format("The request to %s failed: %s", shownUrl.c_str(), detail.c_str()));
    }
    return response;
}

} // namespace torvane
