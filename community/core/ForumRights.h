#pragma once
// Whether the signed-in user may post: the forum service takes new topics,
// replies and quotes only from accounts linked to a forum author, and none in
// a locked forum or topic, so the windows disable those commands (with the
// reason as hint) wherever the service would refuse them.
#include <string>

namespace torvane {

class ThvForum;
class ThvSessionManager;
class ThvTopic;

inline constexpr const char* kCannotPostHint = "Your account is not linked to a forum author, so it cannot post.";
inline constexpr const char* kForumLockedHint = "This forum is locked, so it takes no new topics or replies.";
inline constexpr const char* kTopicLockedHint = "This topic is locked, so it takes no replies.";

bool UserCanPostToForums(const ThvSessionManager* session);

// Why the service would refuse a new topic in Forum (nullptr: a forum the
// program does not know as locked); empty when it takes one.
std::string NewTopicRefusal(const ThvSessionManager* session, const ThvForum* forum);
// The same for a reply or a quote in Topic, of Forum when it is known.
std::string ReplyRefusal(const ThvSessionManager* session, const ThvForum* forum, const ThvTopic* topic);

} // namespace torvane
