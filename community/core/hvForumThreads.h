#pragma once
// The posts of a forum topic as the forum tree keeps them: ThvThread is one
// post (the forum service calls a post a thread), ThvThreadList the posts of
// one topic in the order the service sent them. Dates stay the texts the
// service sent.
#include <cstdint>
#include <memory>
#include <string>

#include "community/core/ForumTreeList.h"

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

    const std::string& Author() const { return FRecord.Author; }
    void SetAuthor(const std::string& Value) { FRecord.Author = Value; }
    // The forum author id of the post's author.
    std::int32_t AuthorId() const { return FRecord.AuthorId; }
    void SetAuthorId(std::int32_t Value) { FRecord.AuthorId = Value; }
    // HTML in the forum markup.
    const std::string& Body() const { return FRecord.Body; }
    void SetBody(const std::string& Value) { FRecord.Body = Value; }
    const std::string& CreateDate() const { return FRecord.CreateDate; }
    void SetCreateDate(const std::string& Value) { FRecord.CreateDate = Value; }
    const std::string& IPAddress() const { return FRecord.IPAddress; }
    void SetIPAddress(const std::string& Value) { FRecord.IPAddress = Value; }
    bool ShowSignature() const { return FRecord.ShowSignature; }
    void SetShowSignature(bool Value) { FRecord.ShowSignature = Value; }
    const std::string& Signature() const { return FRecord.Signature; }
    void SetSignature(const std::string& Value) { FRecord.Signature = Value; }
    const std::string& Subject() const { return FRecord.Subject; }
    void SetSubject(const std::string& Value) { FRecord.Subject = Value; }
    std::int32_t ThreadId() const { return FRecord.ThreadId; }
    void SetThreadId(std::int32_t Value) { FRecord.ThreadId = Value; }
    std::int32_t TopicId() const { return FRecord.TopicId; }
    void SetTopicId(std::int32_t Value) { FRecord.TopicId = Value; }
    const std::string& UpdateDate() const { return FRecord.UpdateDate; }
    void SetUpdateDate(const std::string& Value) { FRecord.UpdateDate = Value; }

    // All eleven fields of the record.
    void CopyFrom(const hvForumThread& Record);
    // All eleven fields of another post.
    void Assign(const ThvThread& Source);

private:
    // The eleven fields of the record, copied together by Assign.
    struct TRecordFields {
        std::string Author;
        std::int32_t AuthorId = 0;
        std::string Body;
        std::string CreateDate;
        std::string IPAddress;
        bool ShowSignature = false;
        std::string Signature;
        std::string Subject;
        std::int32_t ThreadId = 0;
        std::int32_t TopicId = 0;
        std::string UpdateDate;
    };
    TRecordFields FRecord;
};

// The posts of one topic, owned. TopicId is kept equal to the owning topic's.
class ThvThreadList : public TForumTreeList<ThvThread> {
public:
    // Appends the post; returns its position.
    int Add(std::unique_ptr<ThvThread> Item);
    // Clears the list, then one post per record, in order (a nil record
    // brings none).
    void LoadFromArray(const hvForumThreadArray& Threads);
    // Asks the service for the posts of TopicId and replaces the list with
    // them; a failed call raises and leaves the list as it was.
    void Load();

    std::int32_t TopicId() const { return FTopicId; }
    void SetTopicId(std::int32_t Value) { FTopicId = Value; }

private:
    std::int32_t FTopicId = 0;
};

} // namespace torvane
