#pragma once
// Whether the signed-in user may post: the forum service takes new topics,
// replies and quotes only from accounts linked to a forum author, so the
// windows disable those commands for any other account.
namespace torvane {

class ThvSessionManager;

inline constexpr const char* kCannotPostHint = "Your account is not linked to a forum author, so it cannot post.";

bool UserCanPostToForums(const ThvSessionManager* session);

} // namespace torvane
