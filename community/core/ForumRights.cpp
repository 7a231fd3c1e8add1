/*
 * Finds the reason a post would be refused, checking the account first, then the forum, then the
 * topic; the first reason found is the one returned.
 */
#include "community/core/ForumRights.h"

#include "community/core/hvCustomTopicList.h"
#include "community/core/hvForumStructure.h"
#include "remote/users/hvSessionManager.h"

namespace torvane {

bool UserCanPostToForums(const ThvSessionManager* session) {
    return session && session->LoginResult() && session->LoginResult()->ForumAuthorId != 0;
}

std::string NewTopicRefusal(const ThvSessionManager* session, const ThvForum* forum) {
    if (!UserCanPostToForums(session))
        return kCannotPostHint;
    if (forum && forum->Locked())
        return kForumLockedHint;
    return {};
}

std::string ReplyRefusal(const ThvSessionManager* session, const ThvForum* forum, const ThvTopic* topic) {
    std::string refusal = NewTopicRefusal(session, forum);
    // A locked topic gives its hint only when nothing refused earlier, so an unlinked account
    // still reads that it cannot post.
    if (refusal.empty() && topic && topic->Locked())
        refusal = kTopicLockedHint;
    return refusal;
}

} // namespace torvane
