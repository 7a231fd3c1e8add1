#pragma once
// What the update wizard needs below its window: the name of the downloaded
// setup file, the time estimate of the download, the HTTP download itself
// (through the network client) and the check of the setup's detached signature.
//
// A downloaded setup is started only when the Ed25519 signature published
// beside it ("<address>.sig": the 64 signature bytes) verifies against the
// update public key of torvane.conf ("UpdatePublicKey": the base64 text of
// the DER public key, the body of its PEM form on one line).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

// The setup file's extension with its dot (".run"), taken from the last path
// segment of the address (query and fragment left out) after its last ".";
// it may hold only ASCII letters and digits, 1 to 8 of them. Anything else
// gives no extension ("").
std::string UpdateSetupExtension(const std::string& downloadUrl);

// <updates folder>"setup"<extension>.
std::string UpdateSetupFileName(const std::string& updatesFolder, const std::string& downloadUrl);

// The estimated milliseconds left of a transfer: elapsed ÷ position ×
// (maximum − position), at least 1000; -1 when no estimate can be made (no
// byte yet, or the length is unknown or already passed).
std::int64_t EstimateRemainingMilliseconds(std::int64_t elapsedMs, std::int64_t position, std::int64_t maximum);

// The outcome of a signature check.
enum class TUpdateSignatureCheck {
    Valid,
    NoPublicKey,   // the configuration holds no update public key
    BadPublicKey,  // the configured key is not an Ed25519 public key
    NoSignature,   // no signature was published (or it could not be fetched)
    BadSignature,  // the signature does not verify for the file's bytes
    FileUnreadable // the downloaded file cannot be read
};

// Checks the file's bytes against the detached signature with the public key
// text. Never raises.
TUpdateSignatureCheck VerifyUpdateSignature(const std::string& fileName, const std::string& signature,
                                            const std::string& publicKeyText);
// The configured update public key ("" when none).
std::string ConfiguredUpdatePublicKey();
// Why a setup with this outcome is not started, as the end of the sentence
// "It was not started because ...".
std::string UpdateSignatureProblem(TUpdateSignatureCheck check);

// A download the user cancelled.
class EDownloadCancelled : public Exception {
public:
    using Exception::Exception;
};

// The largest setup downloaded: UpdateDownloadLimitMB of torvane.conf, in
// megabytes (1 to 1048576; kDefaultUpdateDownloadLimitMB when absent).
// Raises EConfigError for a value out of that range.
inline constexpr std::int64_t kDefaultUpdateDownloadLimitMB = 1024;
std::int64_t UpdateDownloadLimitBytes();

// The events of a running download (called on the calling thread).
struct TDownloadEvents {
    // The transfer began; Total is the expected length (0 when unknown).
    std::function<void(std::int64_t total)> WorkBegin;
    // Bytes read so far.
    std::function<void(std::int64_t position)> Work;
    // The transfer ended (also after a failure, when it had begun).
    std::function<void()> WorkEnd;
};

// HTTP GET through the network client: http and https only (redirects too), an HTTP error
// status fails, cookies are kept for the download, accepted types
// "text/html, */*".
class TUpdateDownloader {
public:
    TUpdateDownloader();
    ~TUpdateDownloader();
    TUpdateDownloader(const TUpdateDownloader&) = delete;
    TUpdateDownloader& operator=(const TUpdateDownloader&) = delete;

    // Writes the body into the file (created or replaced; closed in every
    // case), at most MaxSetupBytes of it. Raises Exception with the reason on
    // failure (a setup larger than the limit among them: refused at once
    // when announced so), EDownloadCancelled after Disconnect; the file is
    // then removed, since a setup cut short is none.
    void Download(const std::string& url, const std::string& fileName, const TDownloadEvents& events = {});
    // The body of a small resource; false when it cannot be had (an error
    // status, a failed transfer, more than Limit bytes).
    bool Fetch(const std::string& url, std::string& body, std::size_t limit);

    // The largest setup; unset: UpdateDownloadLimitBytes().
    std::optional<std::uint64_t> MaxSetupBytes;
    // A transfer that receives nothing for this many seconds fails (the
    // wizard can only be cancelled while bytes arrive).
    long StallTimeoutSeconds = 60;
    // Milliseconds allowed for the whole of a Fetch.
    long FetchTimeoutMs = 60000;

    // Ends the running transfer at its next step (never raises).
    void Disconnect() { cancel_ = true; }
    bool Connected() const { return connected_; }

private:
    // Set from the window while the transfer runs on a worker.
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> connected_ = false;
};

} // namespace torvane
