/*
 * Copies posts out of service records and loads the posts of one topic. Load asks for the posts of
 * the list's current topic id, so the owning topic must have set it beforehand; the answer then
 * passes through the same record copying as LoadFromArray.
 */
#include "hvForumThreads.h"

#include "community/core/hvForumService.h"
#include "remote/forums/hvForums_Intf.h"

namespace torvane {

void ThvThread::CopyFrom(const hvForumThread& Record) {
    FRecord.Author = Record.Author;
    FRecord.AuthorId = Record.AuthorId;
    FRecord.Body = Record.Body;
    FRecord.CreateDate = Record.CreateDate;
    FRecord.IPAddress = Record.IPAddress;
    FRecord.ShowSignature = Record.ShowSignature;
    FRecord.Signature = Record.Signature;
    FRecord.Subject = Record.Subject;
    FRecord.ThreadId = Record.ThreadId;
    FRecord.TopicId = Record.TopicId;
    FRecord.UpdateDate = Record.UpdateDate;
}

// A post has no child list to keep in step, so copying the record is enough.
void ThvThread::Assign(const ThvThread& Source) { FRecord = Source.FRecord; }

int ThvThreadList::Add(std::unique_ptr<ThvThread> Item) {
    Append(std::move(Item));
    // The new post is last: the third one added gets position 2.
    return GetCount() - 1;
}

void ThvThreadList::LoadFromArray(const hvForumThreadArray& Threads) { LoadRecords(Threads); }

void ThvThreadList::Load() {
    std::unique_ptr<hvForumThreadArray> threads;
    {
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->GetThreads(call.SessionId, FTopicId, threads);
    }
    // No array in the answer: the topic has no posts.
    LoadAnswer(threads);
}

} // namespace torvane
