/*
 * Stores the cache folder as paths::IncludeTrailingSlash returns it, not as given.
 */
#include "hvDiskCache.h"

#include "platform/Paths.h"

namespace torvane {

void ThvDiskCache::SetFolder(const std::string& folder) { folder_ = paths::IncludeTrailingSlash(folder); }

} // namespace torvane
