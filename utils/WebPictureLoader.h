#pragma once
// TWebPictureLoader: pictures named by pages from the web (a forum post's, a
// web page's). A picture is found in a disk cache by its address; otherwise
// it is downloaded and stored there under that address. Only http and https
// addresses are fetched, at most kMaxImageSize bytes each, within the
// time-outs below, and only from public hosts: a page must not make every
// reader's program call into the reader's own machine or network. The one
// site given when the loader is made (one the shop configured, which may
// stand on the local network) is the exception. Any failure (a refused
// address, a failed or too large download, a cache that cannot store) gives
// no picture and raises nothing.
//
// The views load pictures on worker threads, several at once, so every call
// may come from any thread: the cache is only touched under the loader's
// lock, an address being downloaded by one call is waited for by the others
// (fetched once), and an address that failed is remembered and not asked
// again for the loader's life.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace torvane {

class ThvDiskCache;
class TNetClient;

class TWebPictureLoader {
public:
    static constexpr std::uint64_t kMaxImageSize = 4ull * 1024 * 1024;
    // Redirects followed from a picture's address; each address they lead
    // to is held to the same rule as the first.
    static constexpr int kMaxRedirects = 3;

    // The cache is not owned; its owner calls Close before freeing it.
    // SiteOrigin (UrlOrigin's form; empty: none) may be on a private address.
    TWebPictureLoader(ThvDiskCache& cache, std::string siteOrigin);
    ~TWebPictureLoader();
    TWebPictureLoader(const TWebPictureLoader&) = delete;
    TWebPictureLoader& operator=(const TWebPictureLoader&) = delete;

    // Milliseconds allowed to connect, and for the whole download; set before
    // the first Load.
    long ConnectTimeoutMs = 10000;
    long TransferTimeoutMs = 30000;

    // Replaces Stream with the picture at Address; false, with Stream empty,
    // when there is none. Cancelled, when given, is asked while the call
    // waits or downloads: true ends it without a picture, and a cancelled
    // download is not taken for a failure.
    bool Load(const std::string& Address, std::string& Stream, const std::function<bool()>& Cancelled = {});

    // Whether a download of Address failed before (it is not asked again).
    bool HasFailed(const std::string& Address);

    // Ends the downloads under way and waits until no call uses the cache;
    // every later call gives no picture. Safe to call more than once.
    void Close();

    // Whether an address may be fetched: http or https, nothing else.
    static bool IsFetchableAddress(const std::string& Address);
    // Whether Address is on the site of SiteOrigin (same scheme, host and
    // port, parsed as the download parses it).
    static bool IsOnSite(const std::string& Address, const std::string& SiteOrigin);

private:
    enum class TFound { Picture, Failed, Fetch, Closed };
    // Under the lock: what is known of Address, after waiting for another
    // call that downloads it; Fetch marks it as being downloaded by this call.
    TFound Lookup(std::unique_lock<std::mutex>& held, const std::string& Address, std::string& Stream,
                  const std::function<bool()>& Cancelled);
    bool ReadCachedFile(const std::string& Address, std::string& Stream);
    void Download(TNetClient& http, const std::string& Address, std::string& Stream,
                  const std::function<bool()>& Cancelled);

    ThvDiskCache& cache_;
    const std::string siteOrigin_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::set<std::string> failed_;
    std::set<std::string> downloading_;
    // Clients of finished calls, so later pictures reuse their connections.
    std::vector<std::unique_ptr<TNetClient>> idleClients_;
    int calls_ = 0;
    std::atomic<bool> closed_{false};
};

} // namespace torvane
