#include "platform/remoting/transport/ROHTTPChannel.h"

#include <curl/curl.h>

namespace torvane {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    TROBytes* Out;
    std::size_t Limit;
    bool Overflow = false;
};

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->Out->size() + n > sink->Limit) {
        sink->Overflow = true;
        return 0; // makes curl stop with a write error
    }
    sink->Out->insert(sink->Out->end(), data, data + n);
    return n;
}

} // namespace

struct TROHTTPChannel::Handle {
    CURL* Curl = nullptr;
    curl_slist* Headers = nullptr;
    ~Handle() {
        if (Headers)
            curl_slist_free_all(Headers);
        if (Curl)
            curl_easy_cleanup(Curl);
    }
};

TROHTTPChannel::TROHTTPChannel() { GlobalInit(); }

TROHTTPChannel::~TROHTTPChannel() = default;

TROBytes TROHTTPChannel::SendRequest(std::span<const std::uint8_t> request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Trim(targetURL_).empty())
        throw EROTransportError("The channel has no target URL.");
    if (!handle_) {
        auto h = std::make_unique<Handle>();
        h->Curl = curl_easy_init();
        if (!h->Curl)
            throw EROTransportError("The HTTP channel could not be created.");
        h->Headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
        // Large bodies go at once rather than after a "100 Continue" round trip.
        h->Headers = curl_slist_append(h->Headers, "Expect:");
        handle_ = std::move(h);
    }
    CURL* curl = handle_->Curl;
    TROBytes reply;
    Sink sink{&reply, MaxReplySize};
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, targetURL_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Timeout);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.data()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle_->Headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (sink.Overflow)
        throw EROTransportError(Format("The reply from %s is larger than %zu bytes.",
                                       targetURL_.c_str(), MaxReplySize));
    if (rc != CURLE_OK) {
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(rc);
        throw EROTransportError(Format("The request to %s failed: %s", targetURL_.c_str(), detail.c_str()));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        throw EROTransportError(Format("The server at %s answered with HTTP status %ld.",
                                       targetURL_.c_str(), status));
    return reply;
}

} // namespace torvane
