/*
 * Reduces an address to a comparable origin with libcurl's URL parser; the parser handle and each
 * text it returns are released by small deleters.
 */
#include "platform/net/UrlOrigin.h"

#include <curl/curl.h>

#include <memory>

#include "platform/SysUtils.h"

namespace torvane {

namespace {

struct TUrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TTextFree {
    void operator()(char* text) const { curl_free(text); }
};

std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    // A part that is absent or cannot be read becomes an empty string, which UrlOrigin takes as
    // failure.
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw)
        return std::string();
    const std::unique_ptr<char, TTextFree> text(raw);
    return text.get();
}

} // namespace

std::string UrlOrigin(const std::string& url) {
    const std::unique_ptr<CURLU, TUrlFree> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::string();
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    const std::string host = Part(parsed.get(), CURLUPART_HOST);
    const std::string port = Part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (scheme.empty() || host.empty() || port.empty())
        return std::string();
    return LowerCaseAscii(scheme + "://" + host + ":" + port);
}

} // namespace torvane
