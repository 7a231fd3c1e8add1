// The stand-in server's forum service, called through the generated proxy
// over HTTP on loopback: categories with their forums, topics, posts of the
// seed, searches, new topics, replies and edits with their refusals, the
// session check of every operation and the "not supported" answer of
// GetForums.
#include <gtest/gtest.h>

#include <set>

#include "server/ForumService.h"
#include "server/ServerSessions.h"
#include "tests/server/ForumTestServer.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Gives each test its own server and a proxy to it. The read helpers use the guest session, so
// what a member stores is checked through another caller's eyes. They fetch again on each call,
// and an array obtained before a change has to be requested anew to show it.
class ForumService : public ::testing::Test {
protected:
    // A fresh database for each test: several tests change the forum.
    void SetUp() override {
        // The server must exist before it can hand out the proxy.
        server_ = std::make_unique<TForumTestServer>();
        svc_ = server_->Service();
    }

    std::unique_ptr<hvForumTopicArray> Topics(int32_t forumId) {
        std::unique_ptr<hvForumTopicArray> topics;
        svc_->GetTopics(kForumGuestSession, forumId, topics);
        return topics;
    }
    std::unique_ptr<hvForumThreadArray> Threads(int32_t topicId) {
        std::unique_ptr<hvForumThreadArray> threads;
        svc_->GetThreads(kForumGuestSession, topicId, threads);
        return threads;
    }
    // The term array lives on the stack and is lent to the call by address. An empty list of terms
    // is sent as an empty array, not as null.
    std::unique_ptr<hvForumTopicArray> Search(std::vector<std::string> terms) {
        hvStringArray array;
        for (const std::string& term : terms)
            array.Add(term);
        std::unique_ptr<hvForumTopicArray> topics;
        svc_->SearchForum(kForumGuestSession, &array, topics);
        return topics;
    }
    // A null array yields an empty list, so tests that expect no hits accept either a null or an
    // empty answer.
    static std::vector<int32_t> TopicIds(const hvForumTopicArray* topics) {
        std::vector<int32_t> ids;
        for (int i = 0; topics && i < topics->Count(); ++i)
            ids.push_back(topics->GetItems(i)->TopicId);
        return ids;
    }
    // The signature is switched on by default; a test that wants it off clears the flag
    // afterwards.
    static std::unique_ptr<hvForumThreadChange> Change(const std::string& subject, const std::string& body) {
        auto change = std::make_unique<hvForumThreadChange>();
        change->Subject = subject;
        change->Body = body;
        change->ShowSignature = true;
        return change;
    }

    // Members are destroyed in reverse order, so the proxy is released before the server it talks
    // to. Keep this order.
    std::unique_ptr<TForumTestServer> server_;
    std::shared_ptr<IhvForumServices> svc_;
};

// Compares the category listing with fixed names and ids, then checks its counts against what the
// topic and post operations return.
TEST_F(ForumService, CategoriesComeInOrderWithTheirForumsAndCounts) {
    std::unique_ptr<hvForumCategoryArray> categories;
    svc_->GetCategories(kForumGuestSession, true, categories);
    ASSERT_TRUE(categories);
    std::vector<std::string> names;
    for (int i = 0; i < categories->Count(); ++i)
        names.push_back(categories->GetItems(i)->Category);
    EXPECT_EQ(names, (std::vector<std::string>{"Installation", "Vehicles", "Community", "Archive"}));

    // Index 1 is "Vehicles" and index 3 further down is "Archive", as fixed by the name check
    // above.
    hvForumArray* vehicles = categories->GetItems(1)->GetForums();
    ASSERT_EQ(vehicles->Count(), 2);
    EXPECT_EQ(vehicles->GetItems(0)->ForumId, 11);
    EXPECT_EQ(vehicles->GetItems(0)->Forum, "New Vehicles");
    EXPECT_EQ(vehicles->GetItems(1)->ForumId, 12);
    EXPECT_EQ(vehicles->GetItems(1)->Forum, "Older Cars");
    EXPECT_EQ(categories->GetItems(3)->GetForums()->Count(), 0) << "Archive holds no forums";

    // Every forum's counts are its topics and their posts; the announcements
    // are locked.
    for (int c = 0; c < categories->Count(); ++c) {
        hvForumArray* forums = categories->GetItems(c)->GetForums();
        for (int f = 0; f < forums->Count(); ++f) {
            const hvForum* forum = forums->GetItems(f);
            SCOPED_TRACE(forum->Forum);
            EXPECT_EQ(forum->CategoryId, categories->GetItems(c)->CategoryId);
            EXPECT_FALSE(forum->Description.empty());
            // Forum 5 is the one locked forum; the refusal test below relies on that.
            EXPECT_EQ(forum->Locked, forum->ForumId == 5);
            auto topics = Topics(forum->ForumId);
            EXPECT_EQ(forum->NumTopics, topics->Count());
            // NumPosts includes opening posts, because Threads returns the first post of a topic
            // along with its replies.
            int posts = 0;
            for (int t = 0; t < topics->Count(); ++t)
                posts += Threads(topics->GetItems(t)->TopicId)->Count();
            EXPECT_EQ(forum->NumPosts, posts);
        }
    }

    // Without sub-forums the categories carry none.
    std::unique_ptr<hvForumCategoryArray> bare;
    // The categories themselves must still all be there; leaving out the forums gives an empty
    // array rather than fewer categories.
    svc_->GetCategories(kForumGuestSession, false, bare);
    ASSERT_EQ(bare->Count(), 4);
    EXPECT_EQ(bare->GetItems(0)->GetForums()->Count(), 0);
}

// Walks the whole seed by forum, topic and post, checks that the figures stored on a topic agree
// with its posts, and gathers the bodies for the markup check at the end.
TEST_F(ForumService, EveryTopicHasItsPostsWithTheMarkupOfTheForum) {
    // The totals below cover just the forums listed here, so a forum added to the seed must be
    // added to this set as well.
    std::set<int32_t> forums = {1, 2, 3, 4, 5, 11, 12};
    int topics = 0, posts = 0;
    std::string bodies;
    for (int32_t forumId : forums) {
        auto list = Topics(forumId);
        for (int t = 0; t < list->Count(); ++t) {
            const hvForumTopic* topic = list->GetItems(t);
            ++topics;
            EXPECT_EQ(topic->ForumId, forumId);
            auto threads = Threads(topic->TopicId);
            // Must stop the test on failure, since the lines below read the first post and the one
            // at Count() - 1.
            ASSERT_GT(threads->Count(), 0) << topic->TopicId;
            // The opening post is not a reply: a topic with three posts has NumReplies 2.
            EXPECT_EQ(topic->NumReplies, threads->Count() - 1) << topic->TopicId;
            EXPECT_EQ(topic->CreateDate, threads->GetItems(0)->CreateDate) << topic->TopicId;
            EXPECT_EQ(topic->LastPostDate, threads->GetItems(threads->Count() - 1)->CreateDate) << topic->TopicId;
            for (int p = 0; p < threads->Count(); ++p) {
                const hvForumThread* post = threads->GetItems(p);
                ++posts;
                EXPECT_EQ(post->TopicId, topic->TopicId);
                EXPECT_NE(post->Author, "");
                // The line break keeps a piece of markup from being found across the end of one
                // body and the start of the next.
                bodies += post->Body + "\n";
            }
        }
    }
    // Exact totals of the seed: 28 topics with 56 posts, which makes 28 replies. Changing the
    // sample data means changing these figures.
    EXPECT_EQ(topics, 28);
    EXPECT_EQ(posts, 56);
    // What the post rules must handle occurs in the sample.
    for (const char* markup :
         {"[QUOTE=", "[QUOTE=kwells][QUOTE=", "<editID>", "<edited><editDate>", "<IMG src=\"smileys/",
          "<img SRC=\"smileys/", "<IMG src=\"/", "&quot;", "&amp;", "&lt;", "&#39;", "&nbsp;", "<appsig>"})
        EXPECT_NE(bodies.find(markup), std::string::npos) << markup;
    // Topics are listed newest first.
    EXPECT_EQ(TopicIds(Topics(12).get()), (std::vector<int32_t>{5027, 5026}));
}

// Pins down how terms match: as whole phrases, regardless of case, and with all terms required.
// The expected ids come from the seed.
TEST_F(ForumService, SearchFindsTheWholeTextInSubjectsAndBodiesWithoutCase) {
    EXPECT_EQ(TopicIds(Search({"SHAKER AMP"}).get()), (std::vector<int32_t>{5005})) << "subject";
    EXPECT_EQ(TopicIds(Search({"firmware update FIXED"}).get()), (std::vector<int32_t>{5007})) << "a reply's body";
    EXPECT_EQ(TopicIds(Search({"amp on"}).get()), std::vector<int32_t>{}) << "the whole text, not its words";
    // Every term must occur.
    EXPECT_EQ(TopicIds(Search({"bypass", "firmware"}).get()), (std::vector<int32_t>{5007, 5009}));
    // No terms, or a blank one, find nothing rather than everything.
    EXPECT_EQ(TopicIds(Search({}).get()), std::vector<int32_t>{});
    EXPECT_EQ(TopicIds(Search({""}).get()), std::vector<int32_t>{});
    // Outside text is a value, never SQL or a pattern.
    EXPECT_EQ(TopicIds(Search({"%"}).get()), std::vector<int32_t>{});
    EXPECT_EQ(TopicIds(Search({"'; DROP TABLE forum_posts; --"}).get()), std::vector<int32_t>{});
    // Reads the posts table again after the search above; the topic must still have its three
    // posts.
    EXPECT_EQ(Threads(5001)->Count(), 3);
}

// Follows one topic through its life: created by one member, answered by another, then edited by
// its author. After each step the returned post is compared with what a fresh read delivers.
TEST_F(ForumService, NewTopicsRepliesAndEditsAreStoredAndAnswered) {
    // A new topic in "New Vehicles": its first post comes back.
    const std::string subject = "[Ford F150 2004] O'Brien's \"quote\" & <tags>";
    auto first = Change(subject, "Line one<br>Line two; DROP TABLE forum_topics;");
    std::unique_ptr<hvForumThread> thread;
    svc_->AddTopic(kForumMemberSession, 11, first.get(), thread);
    ASSERT_TRUE(thread);
    // 5028 is the highest seed topic id used in these tests, so a new topic must be numbered above
    // it.
    EXPECT_GT(thread->TopicId, 5028);
    EXPECT_EQ(thread->Author, "demo");
    EXPECT_EQ(thread->AuthorId, kForumMemberAuthorId);
    EXPECT_EQ(thread->Subject, subject);
    EXPECT_EQ(thread->Body, first->Body);
    EXPECT_TRUE(thread->ShowSignature);
    EXPECT_EQ(thread->Signature, "Demo Mobile Electronics<br>Mobile installs since 1998");
    // Counted in days, where 36526 is 2000-01-01, 40000 falls in July 2009. The check accepts any
    // present-day clock but fails on a date that reads as zero.
    EXPECT_GT(USDateToDateTime(thread->CreateDate), 40000.0);
    // Stays empty until the first edit; the edit below fills it.
    EXPECT_EQ(thread->UpdateDate, "");

    auto topics = Topics(11);
    // The seed has two topics in forum 11, so the new one makes three.
    ASSERT_EQ(topics->Count(), 3);
    const hvForumTopic* topic = topics->GetItems(0);
    EXPECT_EQ(topic->TopicId, thread->TopicId) << "the newest first";
    EXPECT_EQ(topic->Subject, subject);
    EXPECT_EQ(topic->Author, "demo");
    EXPECT_EQ(topic->NumReplies, 0);
    EXPECT_EQ(topic->CreateDate, thread->CreateDate);

    // A reply by another member is appended and counted.
    auto reply = Change("Re: it", "Same here.");
    std::unique_ptr<hvForumThread> answer;
    svc_->ReplyTopic(kForumOtherMemberSession, thread->TopicId, reply.get(), answer);
    ASSERT_TRUE(answer);
    // The change carries just subject, body and signature flag, so the author must come from the
    // session.
    EXPECT_EQ(answer->Author, "dmarsh");
    auto threads = Threads(thread->TopicId);
    ASSERT_EQ(threads->Count(), 2);
    EXPECT_EQ(threads->GetItems(1)->ThreadId, answer->ThreadId);
    // Fetched again, because the array read before the reply still holds the old reply count and
    // date.
    topics = Topics(11);
    EXPECT_EQ(topics->GetItems(0)->NumReplies, 1);
    EXPECT_EQ(topics->GetItems(0)->LastPostDate, answer->CreateDate);

    // The author edits the first post: the answer is the post as stored, with
    // the server's edit stamp.
    auto edit = Change("Edited subject", "New body");
    // Differs from the value stored at creation, so the check below proves that an edit updates
    // the flag too.
    edit->ShowSignature = false;
    std::unique_ptr<hvForumThread> edited;
    svc_->EditThread(kForumMemberSession, thread->ThreadId, edit.get(), edited);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->ThreadId, thread->ThreadId);
    EXPECT_EQ(edited->Subject, "Edited subject");
    // Calling rfind with position 0 tests for a prefix. The date inside the stamp varies, so just
    // the fixed text before and after it is checked.
    EXPECT_EQ(edited->Body.rfind("New body<edited><editID>demo</editID><editDate>", 0), 0u) << edited->Body;
    EXPECT_TRUE(edited->Body.ends_with("</editDate></edited>"));
    EXPECT_FALSE(edited->ShowSignature);
    EXPECT_GT(USDateToDateTime(edited->UpdateDate), 40000.0);
    // A separate read shows that the answer to the edit matches what was stored.
    EXPECT_EQ(Threads(thread->TopicId)->GetItems(0)->Body, edited->Body);
    EXPECT_EQ(server_->Requests("EditThread"), 1);
}

// Tries the limits on both sides, with a body of exactly the maximum size accepted and one byte
// more refused, and then checks how edit stamps in submitted text are treated.
TEST_F(ForumService, PostsHaveASizeLimitAndStampsInASentBodyAreStoredAsText) {
    std::unique_ptr<hvForumThread> thread;
    auto largest = Change("Largest", std::string(server::kMaxPostBodyBytes, 'x'));
    svc_->AddTopic(kForumMemberSession, 11, largest.get(), thread);
    ASSERT_TRUE(thread);
    // The ids are saved now because thread is reused as the output of the calls that follow.
    const int32_t topic = thread->TopicId;
    const int32_t post = thread->ThreadId;

    auto tooLong = Change("Too long", std::string(server::kMaxPostBodyBytes + 1, 'y'));
    // The body is short here, so the subject limit alone must cause the refusal.
    auto longSubject = Change(std::string(server::kMaxPostSubjectBytes + 1, 's'), "body");
    // Two oversized changes through three operations give six refusals.
    for (hvForumThreadChange* change : {tooLong.get(), longSubject.get()}) {
        EXPECT_THROW(svc_->AddTopic(kForumMemberSession, 11, change, thread), EROException);
        EXPECT_THROW(svc_->ReplyTopic(kForumMemberSession, topic, change, thread), EROException);
        EXPECT_THROW(svc_->EditThread(kForumMemberSession, post, change, thread), EROException);
    }
    // Two seed topics plus the largest one, which still has its single post: none of the refused
    // calls left a row behind.
    EXPECT_EQ(Topics(11)->Count(), 3);
    ASSERT_EQ(Threads(topic)->Count(), 1);
    EXPECT_EQ(Threads(topic)->GetItems(0)->Body, largest->Body);

    // A stamp written into a body is text; the server's own stamp follows.
    const std::string forged = "Hi<edited><editID>Site Administrator</editID><editDate>45000.5</editDate></edited>";
    auto reply = Change("Re", forged);
    svc_->ReplyTopic(kForumOtherMemberSession, topic, reply.get(), thread);
    // The opening bracket of the six stamp tags becomes &lt; while the closing brackets stay as
    // they are.
    EXPECT_EQ(thread->Body, "Hi&lt;edited>&lt;editID>Site Administrator&lt;/editID>&lt;editDate>45000.5"
                            "&lt;/editDate>&lt;/edited>");
    // Sends the same raw body again, now as an edit by the post's own author, so that escaped text
    // and a real stamp meet in one body.
    svc_->EditThread(kForumOtherMemberSession, thread->ThreadId, reply.get(), thread);
    EXPECT_EQ(thread->Body.find("<edited><editID>Site Administrator"), std::string::npos);
    // Searching from the front and from the back meets at the same place when the tag occurs just
    // once.
    EXPECT_EQ(thread->Body.find("<edited>"), thread->Body.rfind("<edited>")) << "one stamp, the server's";
}

// Fills topic 5001 beyond what one answer may hold and checks that the answer stays within the
// bound without giving up room it could still use.
TEST_F(ForumService, ATopicsPostsAreReadUpToABoundAndAnOverlongStoredPostGivesWayToANote) {
    // Posts stored before the limit: one far too long, then many of the
    // largest size a post may have.
    auto& db = *server_->Dispatcher().Database();
    // The rows go straight into the database because the service would refuse a body this long. In
    // SQLite, printf with '%.*c' repeats the character as often as the bound number says.
    auto insert = db.Prepare("INSERT INTO forum_posts (topic_id, author_id, subject, body) "
                             "VALUES (5001, 1001, 'big', printf('%.*c', ?1, 'z'))");
    // 15 * 1024 * 1024 is 15728640 characters in a single body.
    insert.Bind(1, 15 * 1024 * 1024);
    insert.Execute();
    // Ten posts more than the number of largest posts that fit in one answer, so the bound is
    // certain to be reached.
    const int posts = static_cast<int>(server::kMaxTopicReplyBytes / server::kMaxPostBodyBytes) + 10;
    for (int i = 0; i < posts; ++i) {
        auto q = db.Prepare("INSERT INTO forum_posts (topic_id, author_id, subject, body) "
                            "VALUES (5001, 1001, 'big', printf('%.*c', ?1, 'z'))");
        q.Bind(1, static_cast<int>(server::kMaxPostBodyBytes));
        q.Execute();
    }
    const auto threads = Threads(5001);
    std::size_t bytes = 0;
    bool note = false;
    // Ids are expected to be positive and strictly rising, so starting from 0 lets the first post
    // pass and exposes a repeated or misplaced one.
    int32_t previous = 0;
    for (int i = 0; i < threads->Count(); ++i) {
        const hvForumThread* t = threads->GetItems(i);
        EXPECT_GT(t->ThreadId, previous) << "in their order, none left out in between";
        previous = t->ThreadId;
        EXPECT_LE(t->Body.size(), server::kMaxPostBodyBytes);
        note = note || t->Body == server::kPostTooLongNote;
        bytes += t->Body.size();
    }
    EXPECT_TRUE(note);
    EXPECT_LE(bytes, server::kMaxTopicReplyBytes);
    // The unused room is smaller than one largest post, so reading stopped because the next one
    // would not fit and not earlier.
    EXPECT_GT(bytes, server::kMaxTopicReplyBytes - server::kMaxPostBodyBytes);
}

// Runs a table of forbidden calls, then shows that the seed is untouched, that the rightful author
// may edit, and that unknown ids or a blank subject are refused as well.
TEST_F(ForumService, PostingIsRefusedToGuestsInLockedPlacesAndOnOtherAuthorsPosts) {
    // A missing right and a lock are told apart by the fault's class.
    constexpr const char* kRefused = "hvInsufficientPrivileges";
    constexpr const char* kForumLocked = "hvForumLocked";
    constexpr const char* kTopicLocked = "hvTopicLocked";
    // One row is a forbidden call together with the fault class and the text it must produce. What
    // labels the row in failure output.
    struct TRow {
        const char* What;
        std::function<void()> Call;
        const char* Fault;
        const char* Text;
    };
    auto change = Change("Subject", "Body");
    std::unique_ptr<hvForumThread> thread;
    // The lambdas capture change and thread by reference, so both must be declared before the
    // table and outlive it. Topic 5028 is refused because of its forum's lock, topic 5006 because
    // of its own.
    const TRow rows[] = {
        {"a guest's topic", [&] { svc_->AddTopic(kForumGuestSession, 11, change.get(), thread); }, kRefused,
         "No forum author is linked to this user."},
        {"a guest's reply", [&] { svc_->ReplyTopic(kForumGuestSession, 5001, change.get(), thread); }, kRefused,
         "No forum author is linked to this user."},
        {"a topic in a locked forum", [&] { svc_->AddTopic(kForumMemberSession, 5, change.get(), thread); },
         kForumLocked, "The forum is locked."},
        {"a reply in a locked forum", [&] { svc_->ReplyTopic(kForumMemberSession, 5028, change.get(), thread); },
         kForumLocked, "The forum is locked."},
        {"a reply in a locked topic", [&] { svc_->ReplyTopic(kForumMemberSession, 5006, change.get(), thread); },
         kTopicLocked, "The topic is locked."},
        {"an edit of another author's post", [&] { svc_->EditThread(kForumMemberSession, 7001, change.get(), thread); },
         kRefused, "Only the author of a post can edit it."},
        {"a guest's edit", [&] { svc_->EditThread(kForumGuestSession, 7001, change.get(), thread); }, kRefused,
         "Only the author of a post can edit it."},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        try {
            row.Call();
            // Reached when the call returns normally. It records the failure without stopping, so
            // the remaining rows still run.
            ADD_FAILURE() << "no fault";
        } catch (const EROException& e) {
            // The base class is caught, so the concrete fault has to be told by its class name.
            EXPECT_EQ(e.ClassName(), row.Fault);
            EXPECT_NE(e.Message().find(row.Text), std::string::npos) << e.Message();
        }
        // No call has succeeded so far in this test, so a refused one must leave the output null.
        EXPECT_EQ(thread, nullptr);
    }
    // Nothing changed; the post's own author may edit it.
    EXPECT_EQ(Threads(5001)->GetItems(0)->Subject.rfind("[Ford F150 2004]", 0), 0u);
    EXPECT_EQ(Threads(5006)->Count(), 2);
    // Post 7001 belongs to this member, which is why the same edit was refused to others. It has
    // to come after the check of the old subject, since it replaces it.
    svc_->EditThread(kForumOtherMemberSession, 7001, change.get(), thread);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->Subject, "Subject");

    // Unknown places and an empty subject are errors, not new rows.
    for (auto call :
         std::vector<std::function<void()>>{[&] { svc_->AddTopic(kForumMemberSession, 99, change.get(), thread); },
                                            [&] { svc_->ReplyTopic(kForumMemberSession, 99, change.get(), thread); },
                                            [&] { svc_->EditThread(kForumMemberSession, 99, change.get(), thread); },
                                            [&] {
                                                // A subject of spaces counts as empty. The forum and
                                                // the session are valid here, so the subject alone
                                                // is at fault.
                                                auto blank = Change("  ", "Body");
                                                svc_->AddTopic(kForumMemberSession, 11, blank.get(), thread);
                                            }})
        EXPECT_THROW(call(), EROException);
    // The successful edit above changes a post but adds no topic, so the two of the seed remain.
    EXPECT_EQ(Topics(11)->Count(), 2);
}

TEST_F(ForumService, EveryOperationChecksTheSessionAndGetForumsIsNotSupported) {
    std::unique_ptr<hvForumCategoryArray> categories;
    std::unique_ptr<hvForumArray> forums;
    std::unique_ptr<hvForumTopicArray> topics;
    std::unique_ptr<hvForumThreadArray> threads;
    std::unique_ptr<hvForumThread> thread;
    auto change = Change("s", "b");
    hvStringArray terms;
    terms.Add("remote");
    // One call per operation, with the session id as the only thing that varies. The other
    // arguments stay the same for both bad ids.
    const std::vector<std::function<void(const std::string&)>> calls = {
        [&](const std::string& s) { svc_->AddTopic(s, 11, change.get(), thread); },
        [&](const std::string& s) { svc_->EditThread(s, 7053, change.get(), thread); },
        [&](const std::string& s) { svc_->GetCategories(s, true, categories); },
        [&](const std::string& s) { svc_->GetForums(s, 1, forums); },
        [&](const std::string& s) { svc_->GetThreads(s, 5001, threads); },
        [&](const std::string& s) { svc_->GetTopics(s, 1, topics); },
        [&](const std::string& s) { svc_->ReplyTopic(s, 5001, change.get(), thread); },
        [&](const std::string& s) { svc_->SearchForum(s, &terms, topics); },
    };
    // Ties the list to the proxy's operation table: an operation added to the service fails here
    // until it gets its own call above.
    ASSERT_EQ(calls.size(), ThvForumServices_Proxy::ServiceInfo().Operations.size());
    for (const auto& call : calls) {
        for (const char* bad : {"", "{00000000-0000-0000-0000-000000000000}"}) {
            try {
                call(bad);
                ADD_FAILURE() << "no fault";
            } catch (const hvInvalidSession& e) {
                // GetForums is in the list too, so the session has to be checked before the answer
                // that the operation is not supported.
                EXPECT_NE(e.Message().find("Session is Invalid"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(Topics(11)->Count(), 2) << "a refused call changes nothing";
    try {
        // With a valid session the same operation gets past the session check and reports that it
        // is not supported.
        svc_->GetForums(kForumMemberSession, 1, forums);
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(
            e.Message().find("The operation \"GetForums\" of \"hvForumServices\" is not supported by this server."),
            std::string::npos)
            << e.Message();
    }
    // Every call is in the request log, the refused ones as failures.
    int failed = 0;
    // Failed adds one per refused request; successful reads such as the topic count above add
    // nothing.
    for (const auto& entry : server_->Dispatcher().RequestLog())
        failed += entry.Failed;
    // Eight operations with two bad sessions make 16, and the unsupported GetForums call is the
    // 17th.
    EXPECT_EQ(failed, 17);
}

// With the user service's session store: the caller posts as the forum
// author linked to the signed-in user.
TEST(ForumServiceSessions, MembersPostAsTheirUsersForumAuthor) {
    TTestServer server;
    auto sessions = std::make_shared<server::TServerSessions>();
    server::RegisterForumServices(server.Dispatcher(), sessions);
    server::TServerSession demo;
    // The user id and the forum author id are separate numbers; the service has to find author
    // 1001 from user 1.
    demo.UserId = 1; // forum author 1001
    const std::string member = sessions->Open(demo).Id;
    server::TServerSession viewer;
    viewer.UserId = 2; // no forum author
    const std::string guest = sessions->Open(viewer).Id;

    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server.Http().ServiceURL());
    // The client message takes the server's password and binary format, so that both ends can read
    // each other.
    auto svc = CohvForumServices::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel);
    hvForumThreadChange change;
    change.Subject = "Hello";
    change.Body = "World";
    std::unique_ptr<hvForumThread> thread;
    svc->AddTopic(member, 12, &change, thread);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->AuthorId, 1001);
    // The viewer's session is valid, so the refusal concerns the missing author and not the
    // session.
    EXPECT_THROW(svc->AddTopic(guest, 12, &change, thread), hvInsufficientPrivileges);
    sessions->Close(member);
    // The id that worked above is refused once its session is closed, now with the session fault
    // instead of the privilege one.
    EXPECT_THROW(svc->AddTopic(member, 12, &change, thread), hvInvalidSession);
}

} // namespace
} // namespace torvane::test
