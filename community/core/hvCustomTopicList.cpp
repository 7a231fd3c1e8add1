/*
 * Fills topics and topic lists from the forum service's records. Load and Search share one path:
 * BeginForumCall supplies a service and session id, the service fills an array, and LoadAnswer
 * puts it into the list. Each topic copies the record's values and keeps its id in step with its
 * post list, which needs that id to load posts.
 */
#include "hvCustomTopicList.h"

#include "community/core/hvForumService.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {

// ---- ThvTopic -------------------------------------------------------------------

ThvTopic::ThvTopic() : FThreads(std::make_unique<ThvThreadList>()) {}
ThvTopic::~ThvTopic() = default;

void ThvTopic::SetTopicId(std::int32_t Value) {
    FRecord.TopicId = Value;
    FThreads->SetTopicId(Value);
}

void ThvTopic::CopyFrom(const hvForumTopic& Record) {
    // Goes through the setter rather than the field so that the post list receives the id as well.
    SetTopicId(Record.TopicId);
    FRecord.ForumId = Record.ForumId;
    FRecord.Forum = Record.Forum;
    FRecord.Subject = Record.Subject;
    FRecord.Author = Record.Author;
    FRecord.NumViews = Record.NumViews;
    FRecord.NumReplies = Record.NumReplies;
    FRecord.CreateDate = Record.CreateDate;
    FRecord.LastPostDate = Record.LastPostDate;
    FRecord.Locked = Record.Locked;
    FRecord.Moved = Record.Moved;
    FRecord.PollId = Record.PollId;
    FRecord.Priority = Record.Priority;
    FRecord.Sticky = Record.Sticky;
}

// Copying the whole record bypasses SetTopicId, so the id is handed to the post list separately.
// Posts already held by this topic stay.
void ThvTopic::Assign(const ThvTopic& Source) {
    FRecord = Source.FRecord;
    FThreads->SetTopicId(FRecord.TopicId);
}

// ---- ThvCustomTopicList ---------------------------------------------------------

void ThvCustomTopicList::LoadFromArray(const hvForumTopicArray& Topics) { LoadRecords(Topics); }

int ThvCustomTopicList::IndexOfTopicId(std::int32_t TopicId) const {
    return FItems.IndexOfId(TopicId, &ThvTopic::TopicId);
}

// Compares addresses only and does not read through the given pointer; a different topic with the
// same id does not match.
int ThvCustomTopicList::IndexOf(const ThvTopic* Topic) const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.At(i) == Topic)
            return i;
    return -1;
}

// ---- ThvTopicList and ThvTopicSearchResults ----------------------------------------

void ThvTopicList::Load() {
    std::unique_ptr<hvForumTopicArray> topics;
    {
        // The block lets go of the service proxy before the list is refilled.
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->GetTopics(call.SessionId, FForumId, topics);
    }
    LoadAnswer(topics);
    // Reached only when the call and the refill did not throw, so a failed first load leaves it
    // false.
    FLoaded = true;
}

void ThvTopicSearchResults::Search(hvStringArray& Terms) {
    std::unique_ptr<hvForumTopicArray> topics;
    {
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->SearchForum(call.SessionId, &Terms, topics);
    }
    LoadAnswer(topics);
}

// Text such as "red door" becomes a single array element, "red door".
void ThvTopicSearchResults::Search(const std::string& Text) {
    hvStringArray terms;
    terms.Add(Text);
    Search(terms);
}

} // namespace torvane
