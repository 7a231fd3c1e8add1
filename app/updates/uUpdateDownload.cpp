/*
 * Names, fetches and checks the setup file of an update. The address of the update gives the file
 * name, Download writes the body into that file while reporting progress to the caller's events,
 * and VerifyUpdateSignature then reads the finished file back and compares it with a signature
 * that Fetch can bring as a small text. Download reports failure by exception and removes its
 * file, whereas Fetch and the signature check turn failures into a return value. Disconnect
 * reaches a running Download through the shared flag cancel_, which the network client polls.
 */
#include "uUpdateDownload.h"

#include <botan/data_src.h>
#include <botan/ed25519.h>
#include <botan/pubkey.h>
#include <botan/x509_key.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/Base64.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "utils/SafeExtension.h"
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
        // An address without a path leaves nothing, otherwise the end of the host name, such as
        // ".com", would pass for an extension.
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    return SafeExtension(path);
}

std::string UpdateSetupFileName(const std::string& updatesFolder, const std::string& downloadUrl) {
    return updatesFolder + "setup" + UpdateSetupExtension(downloadUrl);
}

std::int64_t EstimateRemainingMilliseconds(std::int64_t elapsedMs, std::int64_t position, std::int64_t maximum) {
    // Rejecting position 0 also guards the division below.
    if (position <= 0 || maximum <= 0 || position > maximum || elapsedMs < 0)
        return -1;
    // With 2000 ms gone for 1,000,000 of 4,000,000 bytes this is 0.002 ms a byte times 3,000,000,
    // so 6000 ms. At position = maximum it is 0 and is raised to 1000.
    double remaining =
        static_cast<double>(elapsedMs) / static_cast<double>(position) * static_cast<double>(maximum - position);
    if (remaining < 1000.0)
        remaining = 1000.0;
    return static_cast<std::int64_t>(std::trunc(remaining));
}

// --- signature --------------------------------------------------------------------------

std::string ConfiguredUpdatePublicKey() {
    try {
        return Trim(TorvaneConfig::Current().GetOr(TorvaneConfig::kUpdatePublicKey, ""));
    } catch (...) {
        // A configuration that cannot be read counts as one without a key, which
        // VerifyUpdateSignature answers with NoPublicKey, so the setup is not accepted.
        return std::string();
    }
}

// The key is judged before the signature and the signature before the file, so when several are
// missing the outcome names the first of them. Valid is returned at one place only, after the
// whole file was read.
TUpdateSignatureCheck VerifyUpdateSignature(const std::string& fileName, const std::string& signature,
                                            const std::string& publicKeyText) {
    const std::string keyText = Trim(publicKeyText);
    if (keyText.empty())
        return TUpdateSignatureCheck::NoPublicKey;
    std::unique_ptr<Botan::Public_Key> key;
    try {
        // The key may be wrapped over lines.
        std::string packed, der;
        for (char c : keyText)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                packed += c;
        if (!Base64Decode(packed, der))
            return TUpdateSignatureCheck::BadPublicKey;
        Botan::DataSource_Memory source(der);
        key.reset(Botan::X509::load_key(source));
    } catch (...) {
        return TUpdateSignatureCheck::BadPublicKey;
    }
    // X.509 can carry keys of other algorithms, and these load without error, so the algorithm is
    // compared explicitly.
    if (!key || key->algo_name() != "Ed25519")
        return TUpdateSignatureCheck::BadPublicKey;
    if (signature.empty())
        return TUpdateSignatureCheck::NoSignature;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return TUpdateSignatureCheck::FileUnreadable;
    try {
        // "Pure" is Ed25519 over the file's bytes themselves, not over a hash of them; the signing
        // side must use the same form.
        Botan::PK_Verifier verifier(*key, "Pure");
        std::vector<char> buffer(64 * 1024);
        while (file) {
            file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize count = file.gcount();
            // The last read usually comes up short and sets the end-of-file state, yet its bytes
            // still count. A file of 100,000 bytes gives 65,536 and then 34,464.
            if (count > 0)
                verifier.update(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(count));
        }
        // Reaching the end of the file sets eof and fail but not bad, so this singles out a real
        // read error.
        if (file.bad())
            return TUpdateSignatureCheck::FileUnreadable;
        const bool valid =
            verifier.check_signature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size());
        return valid ? TUpdateSignatureCheck::Valid : TUpdateSignatureCheck::BadSignature;
    } catch (...) {
        // An exception while verifying never counts as success.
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

// The settings both transfers share: http and https only (redirects too),
// an error status fails, cookies kept for the transfer, a server that stops
// sending fails after the stall time.
void SetUpClient(TNetClient& client, long stallSeconds) {
    client.ConnectTimeoutMs = 30000;
    client.StallTimeoutSeconds = stallSeconds;
    client.MaxRedirects = 10;
    client.FailOnHttpError = true;
    client.KeepCookies = true;
    client.UserAgent = "Torvane update wizard";
}

const TNetHeaders kAcceptHeaders = {{"Accept", "text/html, */*"}};

// The largest limit a setting may give, as for documents.
constexpr std::int64_t kMaxDownloadLimitMB = 1048576;

} // namespace

std::int64_t UpdateDownloadLimitBytes() {
    return TorvaneConfig::Current().MegabytesOr(TorvaneConfig::kUpdateDownloadLimitMB, kDefaultUpdateDownloadLimitMB,
                                                kMaxDownloadLimitMB);
}

TUpdateDownloader::TUpdateDownloader() = default;

TUpdateDownloader::~TUpdateDownloader() = default;

void TUpdateDownloader::Download(const std::string& url, const std::string& fileName, const TDownloadEvents& events) {
    // Each download starts uncancelled; a Disconnect from before this call has no effect on it.
    cancel_ = false;
    // Read before the file is opened, so an invalid setting raises without touching an existing
    // file of that name.
    const std::uint64_t limit = MaxSetupBytes ? *MaxSetupBytes : static_cast<std::uint64_t>(UpdateDownloadLimitBytes());
    std::optional<TNetFileSink> file(std::in_place, fileName);
    // A setup cut short is none: nothing of a failed download is kept.
    const auto discard = [&] {
        // The sink is destroyed first, so that it no longer holds the file when it is removed. A
        // failed removal is ignored and cannot replace the error being reported.
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(fileName, ignored);
    };
    TNetClient client;
    SetUpClient(client, StallTimeoutSeconds);
    client.MaxBodySize = limit;
    bool begun = false;
    std::int64_t lastPosition = -1;
    // WorkBegin waits until a length or some bytes are known, and repeated positions are dropped.
    // Reports of 0 of 0, 0 of 1000, 0 of 1000 and 400 of 1000 give WorkBegin(1000), Work(0) and
    // Work(400); starting lastPosition at -1 lets the 0 through.
    client.OnProgress = [&](const TNetProgress& progress) {
        if (!begun && (progress.DownloadTotal > 0 || progress.Downloaded > 0)) {
            begun = true;
            if (events.WorkBegin)
                events.WorkBegin(progress.DownloadTotal);
        }
        if (begun && progress.Downloaded != lastPosition) {
            lastPosition = progress.Downloaded;
            if (events.Work)
                events.Work(progress.Downloaded);
        }
    };
    // The events may ask to stop as well as the wizard.
    client.CancelRequested = [this] { return cancel_.load(); };
    // Pairs WorkEnd with WorkBegin: a transfer that failed before it began reports neither.
    const auto endWork = [&] {
        if (begun && events.WorkEnd)
            events.WorkEnd();
    };
    connected_ = true;
    try {
        client.Get(url, *file, kAcceptHeaders);
    } catch (const ENetError& error) {
        connected_ = false;
        endWork();
        discard();
        // The flag is tested as well as the kind, so a transfer that broke in another way after
        // Disconnect still counts as cancelled.
        if (error.Kind() == TNetErrorKind::Cancelled || cancel_)
            throw EDownloadCancelled("The download was cancelled.");
        // The shift turns bytes into megabytes: 1,073,741,824 >> 20 is 1024.
        if (error.Kind() == TNetErrorKind::TooLarge)
            throw Exception(Format("The update was not downloaded: it is larger than %llu MB, the limit set by %s in "
                                   "torvane.conf.",
                                   static_cast<unsigned long long>(limit >> 20),
                                   TorvaneConfig::kUpdateDownloadLimitMB));
        throw Exception(std::string("The update could not be downloaded: ") + error.what());
    } catch (...) {
        // Exceptions other than network errors, such as one raised by an event, pass on unchanged
        // after the same clean-up.
        connected_ = false;
        endWork();
        discard();
        throw;
    }
    connected_ = false;
    endWork();
    // A Disconnect may come too late for the client to notice; the complete file is then discarded
    // too.
    if (cancel_) {
        discard();
        throw EDownloadCancelled("The download was cancelled.");
    }
    try {
        // Closing is still part of the download: if it raises, the file is removed like any other
        // failed one.
        file->Close();
    } catch (...) {
        discard();
        throw;
    }
}

// No cancel test is set here, so Disconnect does not end a Fetch; FetchTimeoutMs bounds it
// instead. The body is empty whenever the answer is false.
bool TUpdateDownloader::Fetch(const std::string& url, std::string& body, std::size_t limit) {
    body.clear();
    try {
        TNetClient client;
        SetUpClient(client, StallTimeoutSeconds);
        client.TimeoutMs = FetchTimeoutMs;
        client.MaxBodySize = limit;
        TNetStringSink sink;
        client.Get(url, sink, kAcceptHeaders);
        body = sink.TakeText();
        return true;
    } catch (...) {
        body.clear();
        return false;
    }
}

} // namespace torvane
