#pragma once
// ThvPostImageLoader: the pictures that forum posts show, through the disk
// cache and downloaded from public hosts as every picture a page from the
// web names (TWebPictureLoader). The configured forum site (which the shop
// chose, and which may stand on the local network) is the site allowed a
// private address. One loader serves the community state's life, as long as
// its cache.
#include <string>

#include "utils/WebPictureLoader.h"

namespace torvane {

class ThvPostImageLoader : public TWebPictureLoader {
public:
    // The forum site is read with the configuration here (never on a worker).
    explicit ThvPostImageLoader(ThvDiskCache& cache);

    // Whether an address is on the configured forum site (same scheme, host
    // and port), which may be fetched from a private address.
    static bool IsForumSiteAddress(const std::string& Address);
};

} // namespace torvane
