/*
 * Fills a topic's post list from the forum service. Load asks for the posts of FTopicId with the
 * session manager the list was given, so both have to be set first; the records then pass through
 * LoadFromArray and AddNew into new posts.
 */
#include "hvForumThreads.h"

#include "navigation/client/hvForumService.h"
#include "remote/forums/hvForums_Intf.h"

namespace torvane {

void ThvThread::CopyFrom(const hvForumThread& Record) {
    FAuthor = Record.Author;
    FAuthorId = Record.AuthorId;
    FBody = Record.Body;
    FCreateDate = Record.CreateDate;
    FIPAddress = Record.IPAddress;
    FShowSignature = Record.ShowSignature;
    FSignature = Record.Signature;
    FSubject = Record.Subject;
    FThreadId = Record.ThreadId;
    FTopicId = Record.TopicId;
    FUpdateDate = Record.UpdateDate;
}

void ThvThread::Assign(const ThvThread& Source) {
    if (&Source == this)
        return;
    FAuthor = Source.FAuthor;
    FAuthorId = Source.FAuthorId;
    FBody = Source.FBody;
    FCreateDate = Source.FCreateDate;
    FIPAddress = Source.FIPAddress;
    FShowSignature = Source.FShowSignature;
    FSignature = Source.FSignature;
    FSubject = Source.FSubject;
    FThreadId = Source.FThreadId;
    FTopicId = Source.FTopicId;
    FUpdateDate = Source.FUpdateDate;
}

ThvThread* ThvThreadList::AddNew() {
    auto thread = std::make_unique<ThvThread>();
    ThvThread* result = thread.get();
    Add(std::move(thread));
    return result;
}

int ThvThreadList::Add(std::unique_ptr<ThvThread> Item) {
    FItems.Append(std::move(Item));
    // The new post's position: a list of four posts returns 4 for the fifth.
    return FItems.Count() - 1;
}

// Posts held before are dropped first, and a null record adds none, so the count can end below
// Threads.Count().
void ThvThreadList::LoadFromArray(const hvForumThreadArray& Threads) {
    Clear();
    SetCapacity(Threads.Count());
    for (int i = 0; i < Threads.Count(); ++i)
        if (const hvForumThread* record = Threads.GetItems(i))
            AddNew()->CopyFrom(*record);
}

void ThvThreadList::Load() {
    std::unique_ptr<hvForumThreadArray> threads;
    {
        // The call ends with this block, before the list is touched; if it raises, the earlier
        // posts remain.
        ThvForumCall call = BeginForumCall(FSessionManager);
        call.Service->GetThreads(call.SessionId, FTopicId, threads);
    }
    // No array in the answer: the topic has no posts.
    if (threads)
        LoadFromArray(*threads);
    else
        Clear();
}

} // namespace torvane
