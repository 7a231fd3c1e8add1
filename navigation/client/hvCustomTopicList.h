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

#include "navigation/client/hvForumThreads.h"
#include "navigation/structures/hvStructureSupport.h"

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

    const std::string& Author() const { return FAuthor; }
    void SetAuthor(const std::string& Value) { FAuthor = Value; }
    const std::string& CreateDate() const { return FCreateDate; }
    void SetCreateDate(const std::string& Value) { FCreateDate = Value; }
    // The name of the topic's forum.
    const std::string& Forum() const { return FForum; }
    void SetForum(const std::string& Value) { FForum = Value; }
    std::int32_t ForumId() const { return FForumId; }
    void SetForumId(std::int32_t Value) { FForumId = Value; }
    const std::string& LastPostDate() const { return FLastPostDate; }
    void SetLastPostDate(const std::string& Value) { FLastPostDate = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    bool Moved() const { return FMoved; }
    void SetMoved(bool Value) { FMoved = Value; }
    std::int32_t NumReplies() const { return FNumReplies; }
    void SetNumReplies(std::int32_t Value) { FNumReplies = Value; }
    std::int32_t NumViews() const { return FNumViews; }
    void SetNumViews(std::int32_t Value) { FNumViews = Value; }
    std::int32_t PollId() const { return FPollId; }
    void SetPollId(std::int32_t Value) { FPollId = Value; }
    std::int32_t Priority() const { return FPriority; }
    void SetPriority(std::int32_t Value) { FPriority = Value; }
    bool Sticky() const { return FSticky; }
    void SetSticky(bool Value) { FSticky = Value; }
    const std::string& Subject() const { return FSubject; }
    void SetSubject(const std::string& Value) { FSubject = Value; }
    std::int32_t TopicId() const { return FTopicId; }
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
    std::string FAuthor;
    std::string FCreateDate;
    std::string FForum;
    std::int32_t FForumId = 0;
    std::string FLastPostDate;
    bool FLocked = false;
    bool FMoved = false;
    std::int32_t FNumReplies = 0;
    std::int32_t FNumViews = 0;
    std::int32_t FPollId = 0;
    std::int32_t FPriority = 0;
    bool FSticky = false;
    std::string FSubject;
    std::unique_ptr<ThvThreadList> FThreads;
    std::int32_t FTopicId = 0;
};

class ThvCustomTopicList {
public:
    ThvCustomTopicList() = default;
    virtual ~ThvCustomTopicList() = default;
    ThvCustomTopicList(const ThvCustomTopicList&) = delete;
    ThvCustomTopicList& operator=(const ThvCustomTopicList&) = delete;

    int GetCount() const { return FItems.Count(); }
    // Raises "List index out of bounds (<index>)" outside 0 to GetCount() - 1.
    ThvTopic* GetItem(int Index) const { return FItems.At(Index); }
    // A new topic, appended.
    ThvTopic* AddNew();
    // Appends the topic; its post list gets the list's session manager.
    void Add(std::unique_ptr<ThvTopic> Item);
    void Clear() { FItems.Clear(); }
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }
    // Clears the list, then one topic per record, in order (a nil record
    // brings none).
    void LoadFromArray(const hvForumTopicArray& Topics);
    // The position of the first topic with that id; -1 when there is none.
    int IndexOfTopicId(std::int32_t TopicId) const;
    // The position of that very topic; -1 when it is not in the list.
    int IndexOf(const ThvTopic* Topic) const;

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores the manager and hands it to the post list of every topic.
    void SetSessionManager(ThvSessionManager* Manager);

private:
    structures_detail::TOwnedItems<ThvTopic> FItems;
    ThvSessionManager* FSessionManager = nullptr;
};

// The topics of one forum. ForumId is kept equal to the owning forum's.
class ThvTopicList : public ThvCustomTopicList {
public:
    std::int32_t ForumId() const { return FForumId; }
    void SetForumId(std::int32_t Value) { FForumId = Value; }
    // Asks the service for the topics of ForumId and replaces the list with
    // them.
    void Load();

private:
    std::int32_t FForumId = 0;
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
