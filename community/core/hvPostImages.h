#pragma once
// ThvPostImageLoader: the pictures that forum posts show. A picture is found
// in the disk cache by its address; otherwise it is downloaded and stored
// there under that address. Only http and https addresses are fetched, at
// most kMaxImageSize bytes each, within the time-outs below, and only from
// public hosts: a post must not make every reader's program call into the
// reader's own machine or network. The configured forum site (which the
// shop chose, and which may stand on the local network) is the exception.
// Any failure (a
// refused address, a failed or too large download, a cache that cannot
// store) gives no picture and raises nothing.
#include <cstdint>
#include <memory>
#include <string>

namespace torvane {

class ThvDiskCache;
class TNetClient;

class ThvPostImageLoader {
public:
    static constexpr std::uint64_t kMaxImageSize = 4ull * 1024 * 1024;

    // The cache is not owned and must outlive the loader.
    explicit ThvPostImageLoader(ThvDiskCache& cache);
    ~ThvPostImageLoader();
    ThvPostImageLoader(const ThvPostImageLoader&) = delete;
    ThvPostImageLoader& operator=(const ThvPostImageLoader&) = delete;

    // Milliseconds allowed to connect, and for the whole download.
    long ConnectTimeoutMs = 10000;
    long TransferTimeoutMs = 30000;

    // Replaces Stream with the picture at Address; false, with Stream empty,
    // when there is none. The same stream serves every picture of a post.
    bool Load(const std::string& Address, std::string& Stream);

    // Whether an address may be fetched: http or https, nothing else.
    static bool IsFetchableAddress(const std::string& Address);
    // Whether an address is on the configured forum site (same scheme, host
    // and port), which may be fetched from a private address.
    static bool IsForumSiteAddress(const std::string& Address);

private:
    bool ReadCachedFile(const std::string& Address, std::string& Stream);
    void Download(const std::string& Address, std::string& Stream);

    ThvDiskCache& cache_;
    // One client for every picture, so a post's pictures share a connection.
    std::unique_ptr<TNetClient> http_;
};

} // namespace torvane
