#pragma once
// Forum topics as the forum tree keeps them: ThvTopic with its posts, and the
// topic lists: ThvTopicList (the topics of one forum) and
// ThvTopicSearchResults (the topics a search found, or those about the
// current vehicle), both on ThvCustomTopicList.
//
// Lists own their topics and every topic its post list. A topic's TopicId is
// kept equal to its post list's TopicId. A list hands its session manager to
// the post list of every topic it holds or is given. Loads replace a list's
// topics only once the answer has arrived: a failed call raises and leaves
// the list as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "community/core/ForumTreeList.h"
#include "community/core/hvForumThreads.h"

namespace torvane {

class ThvSessionManager;
class hvForumTopic;
class hvForumTopicArray;
class hvStringArray;

class ThvTopic {
public:
    ThvTopic();
    virtual ~ThvTopic();
    ThvTopic(const ThvTopic&) = delete;
    ThvTopic& operator=(const ThvTopic&) = delete;

    const std::string& Author() const { return FRecord.Author; }
    void SetAuthor(const std::string& Value) { FRecord.Author = Value; }
    const std::string& CreateDate() const { return FRecord.CreateDate; }
    void SetCreateDate(const std::string& Value) { FRecord.CreateDate = Value; }
    // The name of the topic's forum.
    const std::string& Forum() const { return FRecord.Forum; }
    void SetForum(const std::string& Value) { FRecord.Forum = Value; }
    std::int32_t ForumId() const { return FRecord.ForumId; }
    void SetForumId(std::int32_t Value) { FRecord.ForumId = Value; }
    const std::string& LastPostDate() const { return FRecord.LastPostDate; }
    void SetLastPostDate(const std::string& Value) { FRecord.LastPostDate = Value; }
    bool Locked() const { return FRecord.Locked; }
    void SetLocked(bool Value) { FRecord.Locked = Value; }
    bool Moved() const { return FRecord.Moved; }
    void SetMoved(bool Value) { FRecord.Moved = Value; }
    std::int32_t NumReplies() const { return FRecord.NumReplies; }
    void SetNumReplies(std::int32_t Value) { FRecord.NumReplies = Value; }
    std::int32_t NumViews() const { return FRecord.NumViews; }
    void SetNumViews(std::int32_t Value) { FRecord.NumViews = Value; }
    std::int32_t PollId() const { return FRecord.PollId; }
    void SetPollId(std::int32_t Value) { FRecord.PollId = Value; }
    std::int32_t Priority() const { return FRecord.Priority; }
    void SetPriority(std::int32_t Value) { FRecord.Priority = Value; }
    bool Sticky() const { return FRecord.Sticky; }
    void SetSticky(bool Value) { FRecord.Sticky = Value; }
    const std::string& Subject() const { return FRecord.Subject; }
    void SetSubject(const std::string& Value) { FRecord.Subject = Value; }
    std::int32_t TopicId() const { return FRecord.TopicId; }
    // Sets the post list's TopicId too.
    void SetTopicId(std::int32_t Value);

    // The topic's posts.
    ThvThreadList& Threads() const { return *FThreads; }

    // All fourteen fields of the record.
    void CopyFrom(const hvForumTopic& Record);
    // The fourteen fields of another topic, not its posts. (Only a topic can
    // be assigned to a topic.)
    void Assign(const ThvTopic& Source);

private:
    // The fourteen fields of the record, copied together by Assign.
    struct TRecordFields {
        std::string Author;
        std::string CreateDate;
        std::string Forum;
        std::int32_t ForumId = 0;
        std::string LastPostDate;
        bool Locked = false;
        bool Moved = false;
        std::int32_t NumReplies = 0;
        std::int32_t NumViews = 0;
        std::int32_t PollId = 0;
        std::int32_t Priority = 0;
        bool Sticky = false;
        std::string Subject;
        std::int32_t TopicId = 0;
    };
    TRecordFields FRecord;
    std::unique_ptr<ThvThreadList> FThreads;
};

class ThvCustomTopicList : public TForumTreeList<ThvTopic> {
public:
    // Appends the topic; its post list gets the list's session manager.
    void Add(std::unique_ptr<ThvTopic> Item) { Append(std::move(Item)); }
    // Clears the list, then one topic per record, in order (a nil record
    // brings none).
    void LoadFromArray(const hvForumTopicArray& Topics);
    // The position of the first topic with that id; -1 when there is none.
    int IndexOfTopicId(std::int32_t TopicId) const;
    // The position of that very topic; -1 when it is not in the list.
    int IndexOf(const ThvTopic* Topic) const;

protected:
    void ItemAdded(ThvTopic& Topic) override { Topic.Threads().SetSessionManager(SessionManager()); }
};

// The topics of one forum. ForumId is kept equal to the owning forum's.
class ThvTopicList : public ThvCustomTopicList {
public:
    std::int32_t ForumId() const { return FForumId; }
    void SetForumId(std::int32_t Value) { FForumId = Value; }
    // Asks the service for the topics of ForumId and replaces the list with
    // them.
    void Load();
    // Whether a Load has answered: a loaded forum may hold no topics, and
    // one whose load failed is still to be loaded.
    bool Loaded() const { return FLoaded; }

private:
    std::int32_t FForumId = 0;
    bool FLoaded = false;
};

// The topics a search found, or the forum topics about the current vehicle.
class ThvTopicSearchResults : public ThvCustomTopicList {
public:
    // Replaces the list with the topics the service finds for the terms.
    void Search(hvStringArray& Terms);
    // Searches for the whole text as one term (it is not split into words).
    void Search(const std::string& Text);
};

} // namespace torvane
