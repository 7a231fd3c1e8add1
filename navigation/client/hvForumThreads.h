#pragma once
// The posts of a forum topic as the forum tree keeps them: ThvThread is one
// post (the forum service calls a post a thread), ThvThreadList the posts of
// one topic in the order the service sent them. Dates stay the texts the
// service sent.
#include <cstdint>
#include <memory>
#include <string>

#include "navigation/structures/hvStructureSupport.h"

namespace torvane {

class ThvSessionManager;
class hvForumThread;
class hvForumThreadArray;

class ThvThread {
public:
    ThvThread() = default;
    virtual ~ThvThread() = default;
    ThvThread(const ThvThread&) = delete;
    ThvThread& operator=(const ThvThread&) = delete;

    const std::string& Author() const { return FAuthor; }
    void SetAuthor(const std::string& Value) { FAuthor = Value; }
    // The forum author id of the post's author.
    std::int32_t AuthorId() const { return FAuthorId; }
    void SetAuthorId(std::int32_t Value) { FAuthorId = Value; }
    // HTML in the forum markup.
    const std::string& Body() const { return FBody; }
    void SetBody(const std::string& Value) { FBody = Value; }
    const std::string& CreateDate() const { return FCreateDate; }
    void SetCreateDate(const std::string& Value) { FCreateDate = Value; }
    const std::string& IPAddress() const { return FIPAddress; }
    void SetIPAddress(const std::string& Value) { FIPAddress = Value; }
    bool ShowSignature() const { return FShowSignature; }
    void SetShowSignature(bool Value) { FShowSignature = Value; }
    const std::string& Signature() const { return FSignature; }
    void SetSignature(const std::string& Value) { FSignature = Value; }
    const std::string& Subject() const { return FSubject; }
    void SetSubject(const std::string& Value) { FSubject = Value; }
    std::int32_t ThreadId() const { return FThreadId; }
    void SetThreadId(std::int32_t Value) { FThreadId = Value; }
    std::int32_t TopicId() const { return FTopicId; }
    void SetTopicId(std::int32_t Value) { FTopicId = Value; }
    const std::string& UpdateDate() const { return FUpdateDate; }
    void SetUpdateDate(const std::string& Value) { FUpdateDate = Value; }

    // All eleven fields of the record.
    void CopyFrom(const hvForumThread& Record);
    // All eleven fields of another post.
    void Assign(const ThvThread& Source);

private:
    std::string FAuthor;
    std::int32_t FAuthorId = 0;
    std::string FBody;
    std::string FCreateDate;
    std::string FIPAddress;
    bool FShowSignature = false;
    std::string FSignature;
    std::string FSubject;
    std::int32_t FThreadId = 0;
    std::int32_t FTopicId = 0;
    std::string FUpdateDate;
};

// The posts of one topic, owned. TopicId is kept equal to the owning topic's.
class ThvThreadList {
public:
    ThvThreadList() = default;
    virtual ~ThvThreadList() = default;
    ThvThreadList(const ThvThreadList&) = delete;
    ThvThreadList& operator=(const ThvThreadList&) = delete;

    int GetCount() const { return FItems.Count(); }
    // Raises "List index out of bounds (<index>)" outside 0 to GetCount() - 1.
    ThvThread* GetItem(int Index) const { return FItems.At(Index); }
    ThvThread* AddNew();
    // Appends the post; returns its position.
    int Add(std::unique_ptr<ThvThread> Item);
    void Clear() { FItems.Clear(); }
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }
    // Clears the list, then one post per record, in order (a nil record
    // brings none).
    void LoadFromArray(const hvForumThreadArray& Threads);
    // Asks the service for the posts of TopicId and replaces the list with
    // them; a failed call raises and leaves the list as it was.
    void Load();

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }
    std::int32_t TopicId() const { return FTopicId; }
    void SetTopicId(std::int32_t Value) { FTopicId = Value; }

private:
    structures_detail::TOwnedItems<ThvThread> FItems;
    ThvSessionManager* FSessionManager = nullptr;
    std::int32_t FTopicId = 0;
};

} // namespace torvane
