// The forum tree without a server: loading from arrays (old items freed,
// order kept, nil records skipped), the id invariants, copying records and
// assigning objects, positions by id and by object, index errors, and the
// session manager reaching every list, also lists added later.
#include <gtest/gtest.h>

#include <type_traits>

#include "community/core/hvForumStructure.h"
#include "remote/forums/hvForums_Intf.h"
#include "remote/users/hvSessionManager.h"

namespace torvane::test {
namespace {

// Every field gets a fixed value that is neither zero, false nor empty, so a field that copying
// leaves out shows up as a mismatch. The record test below repeats these values as literals, so a
// change here needs the same change there.
std::unique_ptr<hvForumTopic> TopicRecord(int32_t id, const std::string& subject) {
    auto t = std::make_unique<hvForumTopic>();
    t->TopicId = id;
    t->ForumId = 11;
    t->Forum = "New Vehicles";
    t->Subject = subject;
    t->Author = "kwells";
    t->NumViews = 58;
    t->NumReplies = 2;
    t->CreateDate = "5/2/2022 10:15:00 AM";
    t->LastPostDate = "5/3/2022 9:00:00 AM";
    t->Locked = true;
    t->Moved = true;
    t->PollId = 3;
    t->Priority = 4;
    t->Sticky = true;
    return t;
}

// The topic id is 5024, the same as the main topic record, and the body holds an entity so the
// tests can see that copying leaves stored text undecoded.
std::unique_ptr<hvForumThread> ThreadRecord(int32_t id) {
    auto t = std::make_unique<hvForumThread>();
    t->ThreadId = id;
    t->TopicId = 5024;
    t->AuthorId = 1003;
    t->Subject = "Re: amp";
    t->Author = "kwells";
    t->Body = "Body &amp; more";
    t->CreateDate = "5/2/2022 10:15:00 AM";
    t->UpdateDate = "5/2/2022 11:00:00 AM";
    t->ShowSignature = true;
    t->Signature = "Sig";
    t->IPAddress = "192.0.2.11";
    return t;
}

// A topic that counts how many of its kind were freed.
struct TCountedTopic : ThvTopic {
    // The counter is static and therefore shared by all instances; a test has to reset it before
    // the step whose deletions it wants to count.
    static inline int Freed = 0;
    // The list holds these as ThvTopic, so this runs only because the base destructor is virtual;
    // override makes the build fail if that ever changes.
    ~TCountedTopic() override { ++Freed; }
};

TEST(ForumTree, LoadFromArrayReplacesTheItemsInTheRecordsOrder) {
    ThvTopicSearchResults list;
    list.Add(std::make_unique<TCountedTopic>());
    list.Add(std::make_unique<TCountedTopic>());
    // Zeroing the counter just before the load means that only topics freed from here on are
    // counted, also when the test is repeated in one process.
    TCountedTopic::Freed = 0;

    hvForumTopicArray topics;
    // The larger id goes in first, so a list that sorted by id instead of keeping the record order
    // would fail the checks below.
    topics.Add(TopicRecord(5025, "second"));
    topics.Add(nullptr); // a nil record brings no topic
    topics.Add(TopicRecord(5024, "first"));
    list.LoadFromArray(topics);
    // The check comes while the list is still alive, so the two deletions must have happened
    // inside LoadFromArray and not when the list itself is destroyed.
    EXPECT_EQ(TCountedTopic::Freed, 2) << "the old topics are freed";
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(0)->TopicId(), 5025);
    EXPECT_EQ(list.GetItem(1)->TopicId(), 5024);
    EXPECT_EQ(list.GetItem(1)->Subject(), "first");

    hvForumThreadArray threads;
    threads.Add(ThreadRecord(7050));
    threads.Add(ThreadRecord(7051));
    ThvThreadList& posts = list.GetItem(0)->Threads();
    // Loading the same array twice must leave two posts, not four. It also shows that a load only
    // reads the records, since the second call finds them still there.
    posts.LoadFromArray(threads);
    posts.LoadFromArray(threads);
    ASSERT_EQ(posts.GetCount(), 2);
    EXPECT_EQ(posts.GetItem(1)->ThreadId(), 7051);

    // An empty array is a valid load that clears the list. It frees the topic that owns the post
    // list, so the posts reference must not be used after this line.
    list.LoadFromArray(hvForumTopicArray());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ForumTree, RecordsAreCopiedWholeAndIdsKeptInStep) {
    ThvTopic topic;
    // The temporary record is freed at the end of this statement, so the checks below read values
    // the topic keeps for itself.
    topic.CopyFrom(*TopicRecord(5024, "Where is the amp?"));
    EXPECT_EQ(topic.TopicId(), 5024);
    EXPECT_EQ(topic.Threads().TopicId(), 5024) << "the post list loads the topic's posts";
    EXPECT_EQ(topic.ForumId(), 11);
    EXPECT_EQ(topic.Forum(), "New Vehicles");
    EXPECT_EQ(topic.Subject(), "Where is the amp?");
    EXPECT_EQ(topic.Author(), "kwells");
    EXPECT_EQ(topic.NumViews(), 58);
    EXPECT_EQ(topic.NumReplies(), 2);
    EXPECT_EQ(topic.CreateDate(), "5/2/2022 10:15:00 AM");
    EXPECT_EQ(topic.LastPostDate(), "5/3/2022 9:00:00 AM");
    EXPECT_TRUE(topic.Locked());
    EXPECT_TRUE(topic.Moved());
    EXPECT_EQ(topic.PollId(), 3);
    EXPECT_EQ(topic.Priority(), 4);
    EXPECT_TRUE(topic.Sticky());
    // The id is held twice, in the topic and in its post list. The setter has to update both, just
    // as CopyFrom does, or the list would go on loading the posts of topic 5024.
    topic.SetTopicId(77);
    EXPECT_EQ(topic.Threads().TopicId(), 77);

    ThvThread post;
    post.CopyFrom(*ThreadRecord(7050));
    EXPECT_EQ(post.ThreadId(), 7050);
    EXPECT_EQ(post.TopicId(), 5024);
    EXPECT_EQ(post.AuthorId(), 1003);
    EXPECT_EQ(post.Subject(), "Re: amp");
    EXPECT_EQ(post.Author(), "kwells");
    EXPECT_EQ(post.Body(), "Body &amp; more");
    EXPECT_EQ(post.CreateDate(), "5/2/2022 10:15:00 AM");
    EXPECT_EQ(post.UpdateDate(), "5/2/2022 11:00:00 AM");
    EXPECT_TRUE(post.ShowSignature());
    EXPECT_EQ(post.Signature(), "Sig");
    EXPECT_EQ(post.IPAddress(), "192.0.2.11");

    // The two counters are plain record values: the forum must report 5 topics and 9 posts
    // although none have been loaded into it.
    hvForum record;
    record.ForumId = 12;
    record.CategoryId = 2;
    record.Forum = "Older Cars";
    record.Description = "Everything older";
    record.Locked = true;
    record.NumTopics = 5;
    record.NumPosts = 9;
    ThvForum forum;
    forum.CopyFrom(record);
    EXPECT_EQ(forum.ForumId(), 12);
    EXPECT_EQ(forum.Topics().ForumId(), 12);
    EXPECT_EQ(forum.Name(), "Older Cars");
    EXPECT_EQ(forum.Description(), "Everything older");
    EXPECT_TRUE(forum.Locked());
    EXPECT_EQ(forum.NumTopics(), 5);
    EXPECT_EQ(forum.NumPosts(), 9);
    // The forum and its topic list follow the same rule as a topic and its posts: a new id must
    // reach the list too.
    forum.SetForumId(3);
    EXPECT_EQ(forum.Topics().ForumId(), 3);

    // A category whose record carries no forums gets an empty forum list.
    hvForumCategoryArray categories;
    // Category 4 stands before category 2, which lets the checks on the loaded list prove that the
    // record order is kept.
    auto archive = std::make_unique<hvForumCategory>();
    archive->CategoryId = 4;
    archive->Category = "Archive";
    categories.Add(std::move(archive));
    auto vehicles = std::make_unique<hvForumCategory>();
    vehicles->CategoryId = 2;
    vehicles->Category = "Vehicles";
    auto older = std::make_unique<hvForum>();
    older->ForumId = 12;
    older->Forum = "Older Cars";
    // The forum array is used straight after the record is made, so a new category record must
    // provide one without further setup.
    vehicles->GetForums()->Add(std::move(older));
    categories.Add(std::move(vehicles));
    ThvForumCategoryList list;
    // One load fills two levels: each category record also brings its own forums, so the forum
    // under Vehicles needs no call of its own.
    list.LoadFromArray(categories);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(0)->Name(), "Archive");
    EXPECT_EQ(list.GetItem(0)->CategoryId(), 4);
    EXPECT_EQ(list.GetItem(0)->Forums().GetCount(), 0);
    ASSERT_EQ(list.GetItem(1)->Forums().GetCount(), 1);
    EXPECT_EQ(list.GetItem(1)->Forums().GetItem(0)->Name(), "Older Cars");
}

TEST(ForumTree, AssignCopiesTheFieldsOfItsOwnKindOnly) {
    ThvTopic source;
    source.CopyFrom(*TopicRecord(5024, "subject"));
    // The source needs a post of its own, otherwise the zero count checked on the copy would prove
    // nothing.
    source.Threads().AddNew()->SetBody("a post");
    ThvTopic copy;
    copy.Assign(source);
    EXPECT_EQ(copy.TopicId(), 5024);
    EXPECT_EQ(copy.Threads().TopicId(), 5024);
    EXPECT_EQ(copy.Subject(), "subject");
    EXPECT_EQ(copy.Priority(), 4);
    EXPECT_TRUE(copy.Sticky());
    EXPECT_EQ(copy.Threads().GetCount(), 0) << "posts are not copied";
    // A topic takes only a topic, a post only a post.
    static_assert(!std::is_invocable_v<decltype(&ThvTopic::Assign), ThvTopic&, const ThvThread&>);
    // These are checked when compiling, not when running. Taking the address of Assign also
    // requires that it has no overloads, so adding one breaks the build here.
    static_assert(!std::is_invocable_v<decltype(&ThvThread::Assign), ThvThread&, const ThvTopic&>);

    ThvThread post;
    post.CopyFrom(*ThreadRecord(7051));
    ThvThread other;
    other.Assign(post);
    EXPECT_EQ(other.ThreadId(), 7051);
    EXPECT_EQ(other.Signature(), "Sig");
    EXPECT_EQ(other.IPAddress(), "192.0.2.11");
    // Assigning an object to itself must leave it intact; an Assign that cleared its target first
    // would lose the body.
    other.Assign(other);
    EXPECT_EQ(other.Body(), "Body &amp; more");
}

TEST(ForumTree, PositionsByIdAndByObjectAndTheIndexError) {
    ThvTopicList list;
    EXPECT_EQ(list.IndexOfTopicId(5), -1) << "empty list";
    ThvTopic* a = list.AddNew();
    a->SetTopicId(5);
    ThvTopic* b = list.AddNew();
    b->SetTopicId(7);
    ThvTopic* c = list.AddNew();
    // The id 5 now stands at positions 0 and 2. The search by id stops at the first, while the
    // search by object compares pointers and still finds c at 2.
    c->SetTopicId(5);
    EXPECT_EQ(list.IndexOfTopicId(5), 0) << "the first of two";
    EXPECT_EQ(list.IndexOfTopicId(7), 1);
    EXPECT_EQ(list.IndexOfTopicId(9), -1);
    EXPECT_EQ(list.IndexOf(c), 2);
    // An object outside the list and a null pointer both give -1 rather than an error, unlike a
    // bad index passed to GetItem.
    ThvTopic stranger;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);

    ThvThreadList posts;
    // Add returns the position of the new item, so the first two calls give 0 and 1.
    EXPECT_EQ(posts.Add(std::make_unique<ThvThread>()), 0);
    EXPECT_EQ(posts.Add(std::make_unique<ThvThread>()), 1);

    // With three topics the valid range is 0 to 2, so -1 and 3 are the nearest values outside it
    // on either side.
    for (int index : {-1, 3}) {
        try {
            list.GetItem(index);
            // Reached only if GetItem returned instead of throwing, which would otherwise let the
            // loop pass unnoticed.
            ADD_FAILURE() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    // Two posts were added, so index 2, equal to the count, is the first one refused.
    EXPECT_THROW(posts.GetItem(2), Exception);
    ThvForumCategoryList categories;
    EXPECT_THROW(categories.GetItem(0), Exception);
    EXPECT_THROW(categories.Load(), Exception) << "no session manager to call with";
}

TEST(ForumTree, TheSessionManagerReachesEveryListAlsoThoseAddedLater) {
    // The tree is handed only this object's address. Declaring the manager first makes it outlive
    // the structure, because locals are destroyed in reverse order.
    ThvSessionManager manager;
    ThvForumStructure structure;
    // The lists own their items and AddNew returns a plain pointer, good only as long as the item
    // stays in its list.
    ThvForumCategory* early = structure.Categories().AddNew();
    ThvForum* earlyForum = early->Forums().AddNew();
    ThvTopic* earlyTopic = earlyForum->Topics().AddNew();
    EXPECT_EQ(earlyTopic->Threads().SessionManager(), nullptr);

    // A single call at the root must reach lists that already exist at all four levels:
    // categories, forums, topics and posts.
    structure.SetSessionManager(&manager);
    EXPECT_EQ(structure.SessionManager(), &manager);
    EXPECT_EQ(structure.Categories().SessionManager(), &manager);
    EXPECT_EQ(early->Forums().SessionManager(), &manager);
    EXPECT_EQ(earlyForum->Topics().SessionManager(), &manager);
    EXPECT_EQ(earlyTopic->Threads().SessionManager(), &manager);

    // Items added afterwards, by AddNew, Add or a load, get the manager of
    // their list and hand it down.
    ThvForumCategory* late = structure.Categories().AddNew();
    ThvForum* lateForum = late->Forums().AddNew();
    ThvTopic* lateTopic = lateForum->Topics().AddNew();
    EXPECT_EQ(late->Forums().SessionManager(), &manager);
    EXPECT_EQ(lateForum->Topics().SessionManager(), &manager);
    EXPECT_EQ(lateTopic->Threads().SessionManager(), &manager);
    auto added = std::make_unique<ThvTopic>();
    // The pointer is taken before the move, because the unique_ptr is empty once the list has
    // taken the topic over.
    ThvTopic* addedTopic = added.get();
    earlyForum->Topics().Add(std::move(added));
    EXPECT_EQ(addedTopic->Threads().SessionManager(), &manager);
    hvForumTopicArray records;
    records.Add(TopicRecord(1, "x"));
    lateForum->Topics().LoadFromArray(records); // replaces lateTopic
    // The load has freed lateTopic, so its pointer is dead from here on and the new topic is
    // fetched from the list.
    ThvTopic* loadedTopic = lateForum->Topics().GetItem(0);
    EXPECT_EQ(loadedTopic->Threads().SessionManager(), &manager);

    // Null is a valid value and travels down the same way, so no list is left holding the old
    // manager.
    structure.SetSessionManager(nullptr);
    EXPECT_EQ(loadedTopic->Threads().SessionManager(), nullptr);
    EXPECT_EQ(earlyTopic->Threads().SessionManager(), nullptr);
}

} // namespace
} // namespace torvane::test
