#include "hvPostImages.h"

#include "community/core/ForumWebSite.h"
#include "platform/SysUtils.h"
#include "platform/net/UrlOrigin.h"

namespace torvane {

namespace {

// The forum site's origin, empty when none is configured.
std::string ForumSiteOrigin() {
    try {
        return UrlOrigin(ForumWebSiteAddress());
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

ThvPostImageLoader::ThvPostImageLoader(ThvDiskCache& cache) : TWebPictureLoader(cache, ForumSiteOrigin()) {}

bool ThvPostImageLoader::IsForumSiteAddress(const std::string& Address) { return IsOnSite(Address, ForumSiteOrigin()); }

} // namespace torvane
