/*
 * Turns the rows of a topic query into hvForumTopic objects: a statement selecting
 * kForumTopicColumns goes to ReadForumTopics, which steps it to its end and reads each row through
 * ReadForumTopic.
 */
#include "ForumTopics.h"

namespace torvane::server {

// ReadForumTopic reads by position, from 0 for t.topic_id to 13 for t.sticky, so a column added or
// moved here must change there too.
const char* const kForumTopicColumns = "t.topic_id, t.forum_id, f.name, t.subject, t.author, t.num_views, "
                                       "t.num_replies, t.create_date, t.last_post_date, t.locked, t.moved, "
                                       "t.poll_id, t.priority, t.sticky";

std::unique_ptr<hvForumTopic> ReadForumTopic(TSqlStatement& row) {
    auto t = std::make_unique<hvForumTopic>();
    t->TopicId = row.Int(0);
    t->ForumId = row.Int(1);
    t->Forum = row.Text(2);
    t->Subject = row.Text(3);
    t->Author = row.Text(4);
    t->NumViews = row.Int(5);
    t->NumReplies = row.Int(6);
    t->CreateDate = row.Text(7);
    t->LastPostDate = row.Text(8);
    t->Locked = row.Int(9) != 0;
    t->Moved = row.Int(10) != 0;
    t->PollId = row.Int(11);
    t->Priority = row.Int(12);
    t->Sticky = row.Int(13) != 0;
    return t;
}

std::unique_ptr<hvForumTopicArray> ReadForumTopics(TSqlStatement& query) {
    auto topics = std::make_unique<hvForumTopicArray>();
    // A statement without rows gives an empty array, not null.
    while (query.Step())
        topics->Add(ReadForumTopic(query));
    return topics;
}

} // namespace torvane::server
