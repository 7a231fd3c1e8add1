/*
 * Fills topics and topic lists from the forum service's records. Load and Search both fetch an
 * array through a forum call and pass it to LoadAnswer, which rebuilds the list by way of
 * LoadFromArray, AddNew and CopyFrom. Adding a topic passes the list's session manager on to its
 * post list, and setting the topic's id passes on the id, so the posts can later be loaded from
 * the topic alone.
 */
#include "hvCustomTopicList.h"

#include "navigation/client/hvForumService.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {

namespace {

// Replaces the list's topics with the answer's; no array means no topics.
void LoadAnswer(ThvCustomTopicList& list, const std::unique_ptr<hvForumTopicArray>& topics) {
    if (topics)
        list.LoadFromArray(*topics);
    else
        list.Clear();
}

} // namespace

// ---- ThvTopic -------------------------------------------------------------------

ThvTopic::ThvTopic() : FThreads(std::make_unique<ThvThreadList>()) {}
ThvTopic::~ThvTopic() = default;

// Both copies of the id change here, so code in this class must not write FTopicId directly: the
// post list would then ask the service for another topic's posts.
void ThvTopic::SetTopicId(std::int32_t Value) {
    FTopicId = Value;
    FThreads->SetTopicId(Value);
}

// Posts already held in the post list stay there, even when the record brings a different id.
void ThvTopic::CopyFrom(const hvForumTopic& Record) {
    SetTopicId(Record.TopicId);
    FForumId = Record.ForumId;
    FForum = Record.Forum;
    FSubject = Record.Subject;
    FAuthor = Record.Author;
    FNumViews = Record.NumViews;
    FNumReplies = Record.NumReplies;
    FCreateDate = Record.CreateDate;
    FLastPostDate = Record.LastPostDate;
    FLocked = Record.Locked;
    FMoved = Record.Moved;
    FPollId = Record.PollId;
    FPriority = Record.Priority;
    FSticky = Record.Sticky;
}

void ThvTopic::Assign(const ThvTopic& Source) {
    if (&Source == this)
        return;
    SetTopicId(Source.FTopicId);
    FForumId = Source.FForumId;
    FForum = Source.FForum;
    FSubject = Source.FSubject;
    FAuthor = Source.FAuthor;
    FNumViews = Source.FNumViews;
    FNumReplies = Source.FNumReplies;
    FCreateDate = Source.FCreateDate;
    FLastPostDate = Source.FLastPostDate;
    FLocked = Source.FLocked;
    FMoved = Source.FMoved;
    FPollId = Source.FPollId;
    FPriority = Source.FPriority;
    FSticky = Source.FSticky;
}

// ---- ThvCustomTopicList ---------------------------------------------------------

ThvTopic* ThvCustomTopicList::AddNew() {
    auto topic = std::make_unique<ThvTopic>();
    // The pointer is taken before the move empties the unique_ptr; it stays good only as long as
    // the list keeps the topic.
    ThvTopic* result = topic.get();
    Add(std::move(topic));
    return result;
}

void ThvCustomTopicList::Add(std::unique_ptr<ThvTopic> Item) {
    ThvTopic* topic = FItems.Append(std::move(Item));
    // Replaces whatever manager the topic's post list had before, with null too when the list has
    // none.
    topic->Threads().SetSessionManager(FSessionManager);
}

void ThvCustomTopicList::LoadFromArray(const hvForumTopicArray& Topics) {
    Clear();
    // Null records count here but add no topic, so positions can shift: of three records with the
    // second null, the third becomes topic 1.
    SetCapacity(Topics.Count());
    for (int i = 0; i < Topics.Count(); ++i)
        if (const hvForumTopic* record = Topics.GetItems(i))
            AddNew()->CopyFrom(*record);
}

int ThvCustomTopicList::IndexOfTopicId(std::int32_t TopicId) const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.At(i)->TopicId() == TopicId)
            return i;
    return -1;
}

int ThvCustomTopicList::IndexOf(const ThvTopic* Topic) const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.At(i) == Topic)
            return i;
    return -1;
}

// The manager is stored as well as handed on, because topics added later get it from
// FSessionManager in Add.
void ThvCustomTopicList::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    for (const auto& topic : FItems)
        topic->Threads().SetSessionManager(Manager);
}

// ---- ThvTopicList and ThvTopicSearchResults ----------------------------------------

void ThvTopicList::Load() {
    std::unique_ptr<hvForumTopicArray> topics;
    {
        // The call object lives only in this block and is gone before the list changes; if the
        // call raises, LoadAnswer is not reached.
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->GetTopics(call.SessionId, FForumId, topics);
    }
    LoadAnswer(*this, topics);
}

void ThvTopicSearchResults::Search(hvStringArray& Terms) {
    std::unique_ptr<hvForumTopicArray> topics;
    {
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->SearchForum(call.SessionId, &Terms, topics);
    }
    LoadAnswer(*this, topics);
}

void ThvTopicSearchResults::Search(const std::string& Text) {
    hvStringArray terms;
    // A text such as "brake noise" is sent as a single term.
    terms.Add(Text);
    Search(terms);
}

} // namespace torvane
