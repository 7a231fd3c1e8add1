#pragma once
// The forum service of the stand-in server ("hvForumServices" of library
// "hvForums"), over the forum tables of data/60-forums.sql. It answers the
// categories with their forums, the topics of a forum, the posts of a topic
// and topic searches (the whole text of each term, without regard to case,
// in topic subjects and post subjects and bodies), and stores new topics,
// replies and edits. GetForums, which the program never calls, answers with
// the fault EROOperationNotSupported.
//
// Every operation first checks the session id it was sent; an unknown one
// answers with the fault hvInvalidSession, "Session is Invalid". Posting
// needs a forum author linked to the signed-in user and a post can be edited
// only by its own author (hvInsufficientPrivileges otherwise); locked forums
// and topics take no new posts (hvForumLocked, or hvTopicLocked for a topic
// of a forum that is not locked).
//
// A post's body holds at most kMaxPostBodyBytes and its subject
// kMaxPostSubjectBytes; edit stamps are the server's own, so stamp markers in
// a body sent are stored as text. The posts of a topic come in their order
// until kMaxTopicReplyBytes of bodies; a post stored longer than a body may
// be comes with a note in its place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

inline constexpr const char* kForumServiceName = "hvForumServices";

inline constexpr std::size_t kMaxPostBodyBytes = 64 * 1024;
inline constexpr std::size_t kMaxPostSubjectBytes = 1024;
inline constexpr std::size_t kMaxTopicReplyBytes = 4 * 1024 * 1024;
inline constexpr const char* kPostTooLongNote = "(This post is too long to be shown.)";

// What a forum operation knows of its caller: the forum author the user posts
// as (0: none).
struct TForumSession {
    int32_t ForumAuthorId = 0;
};

// Finds the session of a session id; nullopt when the id is unknown.
using TForumSessionLookup =
    std::function<std::optional<TForumSession>(TServerCall& call, const std::string& sessionId)>;

// Registers every operation of the service; lookup resolves the session id of
// each call.
void RegisterForumServices(TServerDispatcher& dispatcher, TForumSessionLookup lookup);
// The same with the sessions the user service opens: the forum author is the
// signed-in user's users.forum_author_id.
void RegisterForumServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions);

} // namespace torvane::server
