#pragma once
// Forum topic rows as the services send them (hvForumTopic): the vehicle
// service with a vehicle's content, the forum service with a forum's topics
// and search results.
#include <memory>

#include "remote/common/hvCommon_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

// The SELECT list ReadForumTopics reads, over "forum_topics t JOIN forums f
// ON f.forum_id = t.forum_id".
extern const char* const kForumTopicColumns;

// One topic of the row the statement stands on.
std::unique_ptr<hvForumTopic> ReadForumTopic(TSqlStatement& row);
// Every topic the statement yields, in its order.
std::unique_ptr<hvForumTopicArray> ReadForumTopics(TSqlStatement& query);

} // namespace torvane::server
