#include "community/core/ForumRights.h"

#include "remote/users/hvSessionManager.h"

namespace torvane {

bool UserCanPostToForums(const ThvSessionManager* session) {
    return session && session->LoginResult() && session->LoginResult()->ForumAuthorId != 0;
}

} // namespace torvane
