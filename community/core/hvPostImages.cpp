#include "hvPostImages.h"

#include <fstream>
#include <iterator>

#include "community/core/ForumWebSite.h"
#include "platform/SysUtils.h"
#include "platform/net/NetClient.h"
#include "platform/net/UrlOrigin.h"
#include "utils/hvDiskCache.h"

namespace torvane {

ThvPostImageLoader::ThvPostImageLoader(ThvDiskCache& cache) : cache_(cache) {}

ThvPostImageLoader::~ThvPostImageLoader() = default;

bool ThvPostImageLoader::IsFetchableAddress(const std::string& Address) {
    const std::string lower = LowerCaseAscii(Address);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool ThvPostImageLoader::IsForumSiteAddress(const std::string& Address) {
    try {
        // Parsed as the download parses it, never by searching the text.
        const std::string origin = UrlOrigin(Address);
        return !origin.empty() && origin == UrlOrigin(ForumWebSiteAddress());
    } catch (const Exception&) {
        return false; // no forum site configured
    }
}

bool ThvPostImageLoader::Load(const std::string& Address, std::string& Stream) {
    Stream.clear();
    if (!IsFetchableAddress(Address))
        return false;
    if (ReadCachedFile(Address, Stream))
        return true;
    try {
        Download(Address, Stream);
        cache_.Put(Address, Stream);
    } catch (...) {
        // A picture that cannot be fetched or kept is simply not shown.
        Stream.clear();
    }
    return !Stream.empty();
}

bool ThvPostImageLoader::ReadCachedFile(const std::string& Address, std::string& Stream) {
    const std::string path = cache_.Get(Address);
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    Stream.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Stream.clear();
        return false;
    }
    return true;
}

void ThvPostImageLoader::Download(const std::string& Address, std::string& Stream) {
    if (!http_)
        http_ = std::make_unique<TNetClient>();
    http_->ConnectTimeoutMs = ConnectTimeoutMs;
    http_->TimeoutMs = TransferTimeoutMs;
    http_->MaxBodySize = kMaxImageSize;
    http_->MaxRedirects = 3;
    http_->FailOnHttpError = true;
    http_->PublicAddressesOnly = !IsForumSiteAddress(Address);
    TNetStringSink sink;
    http_->Get(Address, sink, {{"Accept", "text/html, */*"}});
    Stream = sink.TakeText();
}

} // namespace torvane
