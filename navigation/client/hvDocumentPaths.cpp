/*
 * Stores the root folder in the slash-ended form that RootFolder() returns.
 */
#include "hvDocumentPaths.h"

#include "platform/Paths.h"

namespace torvane {

void ThvDocumentPaths::SetRootFolder(const std::string& folder) { rootFolder_ = paths::IncludeTrailingSlash(folder); }

} // namespace torvane
