#include "WebPictureLoader.h"

#include <chrono>
#include <utility>

#include "platform/FileRead.h"
#include "platform/SysUtils.h"
#include "platform/net/NetClient.h"
#include "platform/net/UrlOrigin.h"
#include "utils/hvDiskCache.h"

namespace torvane {

TWebPictureLoader::TWebPictureLoader(ThvDiskCache& cache, std::string siteOrigin)
    : cache_(cache), siteOrigin_(std::move(siteOrigin)) {}

TWebPictureLoader::~TWebPictureLoader() { Close(); }

bool TWebPictureLoader::IsFetchableAddress(const std::string& Address) {
    const std::string lower = LowerCaseAscii(Address);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool TWebPictureLoader::IsOnSite(const std::string& Address, const std::string& SiteOrigin) {
    try {
        // Parsed as the download parses it, never by searching the text.
        const std::string origin = UrlOrigin(Address);
        return !origin.empty() && origin == SiteOrigin;
    } catch (const Exception&) {
        return false;
    }
}

bool TWebPictureLoader::HasFailed(const std::string& Address) {
    const std::lock_guard<std::mutex> held(lock_);
    return failed_.count(Address) != 0;
}

void TWebPictureLoader::Close() {
    std::unique_lock<std::mutex> held(lock_);
    closed_ = true;
    changed_.notify_all();
    // A download under way sees closed_ at its next progress step.
    changed_.wait(held, [this] { return calls_ == 0; });
}

TWebPictureLoader::TFound TWebPictureLoader::Lookup(std::unique_lock<std::mutex>& held, const std::string& Address,
                                                    std::string& Stream, const std::function<bool()>& Cancelled) {
    for (;;) {
        if (closed_ || (Cancelled && Cancelled()))
            return TFound::Closed;
        if (failed_.count(Address))
            return TFound::Failed;
        if (!downloading_.count(Address)) {
            if (ReadCachedFile(Address, Stream))
                return TFound::Picture;
            downloading_.insert(Address);
            return TFound::Fetch;
        }
        // Another call downloads it: its answer serves this one too. The
        // wait wakes now and then to ask Cancelled.
        changed_.wait_for(held, std::chrono::milliseconds(100));
    }
}

bool TWebPictureLoader::Load(const std::string& Address, std::string& Stream, const std::function<bool()>& Cancelled) {
    Stream.clear();
    if (!IsFetchableAddress(Address))
        return false;
    std::unique_lock<std::mutex> held(lock_);
    if (closed_)
        return false;
    ++calls_;
    const TFound found = Lookup(held, Address, Stream, Cancelled);
    std::unique_ptr<TNetClient> http;
    if (found == TFound::Fetch) {
        if (idleClients_.empty()) {
            http = std::make_unique<TNetClient>();
        } else {
            http = std::move(idleClients_.back());
            idleClients_.pop_back();
        }
        held.unlock();
        bool failed = false;
        try {
            Download(*http, Address, Stream, Cancelled);
        } catch (const ENetError& error) {
            Stream.clear();
            // A download ended by its caller or by Close may be asked again.
            failed = error.Kind() != TNetErrorKind::Cancelled;
        } catch (...) {
            Stream.clear();
            failed = true;
        }
        http->CancelRequested = nullptr;
        held.lock();
        if (!Stream.empty()) {
            try {
                cache_.Put(Address, Stream);
            } catch (...) {
                // A picture that cannot be kept is simply not shown.
                Stream.clear();
                failed = true;
            }
        }
        if (failed)
            failed_.insert(Address);
        downloading_.erase(Address);
        idleClients_.push_back(std::move(http));
    }
    --calls_;
    changed_.notify_all();
    return !Stream.empty();
}

bool TWebPictureLoader::ReadCachedFile(const std::string& Address, std::string& Stream) {
    const std::string path = cache_.Get(Address);
    if (path.empty())
        return false;
    // Only what a download can have left there: a regular file of at most a
    // picture's size. Anything else is fetched again, and the lock held
    // here never waits on a pipe.
    TFileRead file = ReadFileWithin(path, kMaxImageSize);
    if (!file.Read())
        return false;
    Stream = std::move(file.Bytes);
    return true;
}

void TWebPictureLoader::Download(TNetClient& http, const std::string& Address, std::string& Stream,
                                 const std::function<bool()>& Cancelled) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(TransferTimeoutMs);
    http.ConnectTimeoutMs = ConnectTimeoutMs;
    http.MaxBodySize = kMaxImageSize;
    // Redirects are followed here, one address at a time, so that each is
    // held to the rule of the first: only the site may be on a private
    // address.
    http.MaxRedirects = 0;
    http.FailOnHttpError = true;
    http.CancelRequested = [this, &Cancelled] { return closed_ || (Cancelled && Cancelled()); };
    std::string address = Address;
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw ENetError(TNetErrorKind::TimedOut, "The picture took too long to download.");
        http.TimeoutMs = static_cast<long>(left);
        http.PublicAddressesOnly = !IsOnSite(address, siteOrigin_);
        TNetStringSink sink;
        const TNetResponse response = http.Get(address, sink, {{"Accept", "text/html, */*"}});
        if (response.RedirectUrl.empty()) {
            Stream = sink.TakeText();
            return;
        }
        if (redirects == kMaxRedirects || !IsFetchableAddress(response.RedirectUrl))
            throw ENetError(TNetErrorKind::Protocol, "The picture's redirect was not followed.");
        address = response.RedirectUrl;
    }
}

} // namespace torvane
