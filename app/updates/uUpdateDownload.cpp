#include "uUpdateDownload.h"

#include <botan/base64.h>
#include <botan/data_src.h>
#include <botan/ed25519.h>
#include <botan/pubkey.h>
#include <botan/x509_key.h>
#include <curl/curl.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/TorvaneConfig.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// --- file name --------------------------------------------------------------------------

std::string UpdateSetupExtension(const std::string& downloadUrl) {
    std::string path = downloadUrl;
    const std::size_t end = path.find_first_of("?#");
    if (end != std::string::npos)
        path.resize(end);
    // Past "scheme://host" only the path counts.
    const std::size_t scheme = path.find("://");
    if (scheme != std::string::npos) {
        const std::size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::size_t slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    const std::string extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > 8)
        return std::string();
    for (char c : extension)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127)
            return std::string();
    return "." + extension;
}

std::string UpdateSetupFileName(const std::string& updatesFolder, const std::string& downloadUrl) {
    return updatesFolder + "setup" + UpdateSetupExtension(downloadUrl);
}

std::int64_t EstimateRemainingMilliseconds(std::int64_t elapsedMs, std::int64_t position, std::int64_t maximum) {
    if (position <= 0 || maximum <= 0 || position > maximum || elapsedMs < 0)
        return -1;
    double remaining = static_cast<double>(elapsedMs) / static_cast<double>(position) *
                       static_cast<double>(maximum - position);
    if (remaining < 1000.0)
        remaining = 1000.0;
    return static_cast<std::int64_t>(std::trunc(remaining));
}

// --- signature --------------------------------------------------------------------------

std::string ConfiguredUpdatePublicKey() {
    try {
        return Trim(TorvaneConfig::Current().GetOr(TorvaneConfig::kUpdatePublicKey, ""));
    } catch (...) {
        return std::string();
    }
}

TUpdateSignatureCheck VerifyUpdateSignature(const std::string& fileName, const std::string& signature,
                                            const std::string& publicKeyText) {
    const std::string keyText = Trim(publicKeyText);
    if (keyText.empty())
        return TUpdateSignatureCheck::NoPublicKey;
    std::unique_ptr<Botan::Public_Key> key;
    try {
        const Botan::secure_vector<std::uint8_t> der = Botan::base64_decode(keyText);
        Botan::DataSource_Memory source(der);
        key.reset(Botan::X509::load_key(source));
    } catch (...) {
        return TUpdateSignatureCheck::BadPublicKey;
    }
    if (!key || key->algo_name() != "Ed25519")
        return TUpdateSignatureCheck::BadPublicKey;
    if (signature.empty())
        return TUpdateSignatureCheck::NoSignature;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return TUpdateSignatureCheck::FileUnreadable;
    try {
        Botan::PK_Verifier verifier(*key, "Pure");
        std::vector<char> buffer(64 * 1024);
        while (file) {
            file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize count = file.gcount();
            if (count > 0)
                verifier.update(reinterpret_cast<const std::uint8_t*>(buffer.data()),
                                static_cast<std::size_t>(count));
        }
        if (file.bad())
            return TUpdateSignatureCheck::FileUnreadable;
        const bool valid = verifier.check_signature(reinterpret_cast<const std::uint8_t*>(signature.data()),
                                                    signature.size());
        return valid ? TUpdateSignatureCheck::Valid : TUpdateSignatureCheck::BadSignature;
    } catch (...) {
        return TUpdateSignatureCheck::BadSignature;
    }
}

std::string UpdateSignatureProblem(TUpdateSignatureCheck check) {
    switch (check) {
    case TUpdateSignatureCheck::Valid:
        return std::string();
    case TUpdateSignatureCheck::NoPublicKey:
        return "no update public key is configured to check its signature";
    case TUpdateSignatureCheck::BadPublicKey:
        return "the configured update public key is not valid";
    case TUpdateSignatureCheck::NoSignature:
        return "no signature was published for it";
    case TUpdateSignatureCheck::BadSignature:
        return "its signature does not match the file";
    case TUpdateSignatureCheck::FileUnreadable:
        return "the file cannot be read";
    }
    return std::string();
}

// --- download ---------------------------------------------------------------------------

namespace {

struct TCurlHandle {
    CURL* Handle = curl_easy_init();
    curl_slist* Headers = nullptr;
    ~TCurlHandle() {
        if (Headers)
            curl_slist_free_all(Headers);
        if (Handle)
            curl_easy_cleanup(Handle);
    }
};

void SetCommonOptions(TCurlHandle& curl, const std::string& url, char* errorBuffer, long stallSeconds) {
    CURL* h = curl.Handle;
    // A server that stops sending must not hold the transfer forever.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookies kept in memory
    curl.Headers = curl_slist_append(curl.Headers, "Accept: text/html, */*");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.Headers);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Torvane update wizard");
}

struct TDownloadState {
    std::FILE* File = nullptr;
    bool WriteFailed = false;
    const TDownloadEvents* Events = nullptr;
    bool* Cancel = nullptr;
    bool Begun = false;
    std::int64_t LastPosition = -1;
    // An exception of an event, raised again once libcurl has returned.
    std::exception_ptr Error;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<TDownloadState*>(user);
    const std::size_t bytes = size * count;
    if (std::fwrite(data, 1, bytes, state->File) != bytes) {
        state->WriteFailed = true;
        return 0;
    }
    return bytes;
}

int DownloadProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* state = static_cast<TDownloadState*>(user);
    if (*state->Cancel)
        return 1;
    try {
        if (!state->Begun && (total > 0 || now > 0)) {
            state->Begun = true;
            if (state->Events->WorkBegin)
                state->Events->WorkBegin(static_cast<std::int64_t>(total));
        }
        if (state->Begun && now != state->LastPosition) {
            state->LastPosition = now;
            if (state->Events->Work)
                state->Events->Work(static_cast<std::int64_t>(now));
        }
    } catch (...) {
        state->Error = std::current_exception();
        return 1;
    }
    // The events may have asked to stop.
    return *state->Cancel ? 1 : 0;
}

struct TFetchState {
    std::string* Body;
    std::size_t Limit;
    bool TooLarge = false;
};

std::size_t WriteToString(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<TFetchState*>(user);
    const std::size_t bytes = size * count;
    if (state->Body->size() + bytes > state->Limit) {
        state->TooLarge = true;
        return 0;
    }
    state->Body->append(data, bytes);
    return bytes;
}

} // namespace

TUpdateDownloader::TUpdateDownloader() = default;

TUpdateDownloader::~TUpdateDownloader() = default;

void TUpdateDownloader::Download(const std::string& url, const std::string& fileName, const TDownloadEvents& events) {
    cancel_ = false;
    TCurlHandle curl;
    if (!curl.Handle)
        throw Exception("The download could not be started.");
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        throw Exception(Format("Cannot create file \"%s\".", fileName.c_str()));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TDownloadState state;
    state.File = file;
    state.Events = &events;
    state.Cancel = &cancel_;
    SetCommonOptions(curl, url, errorBuffer, StallTimeoutSeconds);
    curl_easy_setopt(curl.Handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl.Handle, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl.Handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.Handle, CURLOPT_XFERINFOFUNCTION, DownloadProgress);
    curl_easy_setopt(curl.Handle, CURLOPT_XFERINFODATA, &state);

    connected_ = true;
    const CURLcode result = curl_easy_perform(curl.Handle);
    connected_ = false;
    const bool cancelled = cancel_ || (result == CURLE_ABORTED_BY_CALLBACK && !state.Error);
    const bool closed = std::fclose(file) == 0;
    if (state.Begun && events.WorkEnd)
        events.WorkEnd();
    if (state.Error)
        std::rethrow_exception(state.Error);
    if (cancelled)
        throw EDownloadCancelled("The download was cancelled.");
    if (state.WriteFailed || !closed)
        throw Exception(Format("Cannot write file \"%s\".", fileName.c_str()));
    if (result != CURLE_OK) {
        const std::string reason = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        throw Exception("The update could not be downloaded: " + reason);
    }
}

bool TUpdateDownloader::Fetch(const std::string& url, std::string& body, std::size_t limit) {
    body.clear();
    TCurlHandle curl;
    if (!curl.Handle)
        return false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TFetchState state{&body, limit};
    SetCommonOptions(curl, url, errorBuffer, StallTimeoutSeconds);
    curl_easy_setopt(curl.Handle, CURLOPT_TIMEOUT_MS, FetchTimeoutMs);
    curl_easy_setopt(curl.Handle, CURLOPT_WRITEFUNCTION, WriteToString);
    curl_easy_setopt(curl.Handle, CURLOPT_WRITEDATA, &state);
    const CURLcode result = curl_easy_perform(curl.Handle);
    if (result != CURLE_OK || state.TooLarge) {
        body.clear();
        return false;
    }
    return true;
}

} // namespace torvane
