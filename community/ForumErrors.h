#pragma once
// The forum service's refusal of a post in a locked forum (hvForumLocked) or
// topic (hvTopicLocked), told as the lock it is: no right of the account
// would let the post in, so the user is not sent to ask for one.
#include <exception>
#include <optional>

#include "app/kit/ErrorReport.h"

namespace torvane {

// The report of a lock fault; nothing for any other error.
std::optional<TErrorReport> DescribeForumError(const std::exception& error);

} // namespace torvane
