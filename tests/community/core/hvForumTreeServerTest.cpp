// The forum tree against the stand-in server on loopback, through the
// session manager's location, the channel and message of that location and
// the generated proxy: each level loaded on demand with one call, a failed
// load keeping what the level held, the session manager reaching lists added
// later, searches sending the whole text as one term, and every date text
// and post body of the sample forum read by the program's own rules.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "community/core/hvForumStructure.h"
#include "community/core/uPostEditing.h"
#include "community/core/uThreadFormatting.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/hvForums_Server.h"
#include "tests/community/core/ForumFormattingFixture.h"
#include "tests/server/ForumTestServer.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Binds a forum tree to a test server through a session manager, so each test starts with an empty
// tree and a member's session and can count the calls that reach the server.
class ForumTreeOnServer : public ForumFormattingFixture {
protected:
    void SetUp() override {
        ForumFormattingFixture::SetUp();
        session_.SetLocation(server_.Http().ServiceURL());
        session_.LoginResult()->SessionId = kForumMemberSession;
        tree_.SetSessionManager(&session_);
        // Cleared last, so that Requests counts only the calls of the test itself.
        server_.Dispatcher().ClearRequestLog();
    }
    void TearDown() override {
        // Runs while the server and the session manager still exist, since the fixture's members
        // are destroyed only after TearDown.
        FreeROChannelsAndMessages();
        ForumFormattingFixture::TearDown();
    }

    // What the navigator and the pages do: load a level only while it is
    // empty.
    template <class List> static void Show(List& list) {
        // Only the count decides, so a level whose load failed or brought nothing calls the server
        // again at the next showing.
        if (list.GetCount() == 0)
            list.Load();
    }

    // Finds a forum by id in whatever category holds it, loading the categories first if needed.
    // The result points into tree_ and is null for an unknown id.
    ThvForum* Forum(int32_t forumId) {
        Show(tree_.Categories());
        for (int c = 0; c < tree_.Categories().GetCount(); ++c) {
            ThvForumList& forums = tree_.Categories().GetItem(c)->Forums();
            for (int f = 0; f < forums.GetCount(); ++f)
                if (forums.GetItem(f)->ForumId() == forumId)
                    return forums.GetItem(f);
        }
        return nullptr;
    }

    // The members are destroyed in reverse order: the tree goes before the session manager whose
    // address it was given, and the server goes last.
    TForumTestServer server_;
    ThvSessionManager session_;
    ThvForumStructure tree_;
};

// Shows each level twice and expects one request for it: the second showing finds the list filled.
TEST_F(ForumTreeOnServer, EachLevelLoadsOnceWhenFirstShown) {
    Show(tree_.Categories());
    Show(tree_.Categories());
    EXPECT_EQ(server_.Requests("GetCategories"), 1);
    ASSERT_EQ(tree_.Categories().GetCount(), 4);
    ThvForumCategory* vehicles = tree_.Categories().GetItem(1);
    EXPECT_EQ(vehicles->Name(), "Vehicles");
    ASSERT_EQ(vehicles->Forums().GetCount(), 2);
    ThvForum* newVehicles = vehicles->Forums().GetItem(0);
    EXPECT_EQ(newVehicles->Name(), "New Vehicles");
    EXPECT_EQ(newVehicles->ForumId(), 11);
    EXPECT_EQ(newVehicles->NumTopics(), 2);
    EXPECT_EQ(newVehicles->Topics().GetCount(), 0) << "topics come with their own call";
    // The forums came with GetCategories, so a category without any is simply empty and needs no
    // call of its own.
    EXPECT_EQ(tree_.Categories().GetItem(3)->Forums().GetCount(), 0);
    EXPECT_EQ(server_.Requests("GetTopics"), 0);

    Show(newVehicles->Topics());
    Show(newVehicles->Topics());
    EXPECT_EQ(server_.Requests("GetTopics"), 1);
    // The forum's topic count arrived with the categories; it must agree with the list that
    // GetTopics brings later.
    ASSERT_EQ(newVehicles->Topics().GetCount(), newVehicles->NumTopics());
    ThvTopic* topic = newVehicles->Topics().GetItem(newVehicles->Topics().IndexOfTopicId(5024));
    EXPECT_EQ(topic->Forum(), "New Vehicles");
    EXPECT_EQ(topic->Threads().GetCount(), 0);
    // The thread list knows its topic before anything is loaded, as its own Load has only this id
    // to ask with.
    EXPECT_EQ(topic->Threads().TopicId(), 5024);

    Show(topic->Threads());
    Show(topic->Threads());
    EXPECT_EQ(server_.Requests("GetThreads"), 1);
    ASSERT_EQ(topic->Threads().GetCount(), 2);
    EXPECT_EQ(topic->Threads().GetItem(0)->Author(), "kwells");
    EXPECT_EQ(topic->Threads().GetItem(1)->Author(), "ahughes");
    for (const auto& entry : server_.Dispatcher().RequestLog())
        EXPECT_FALSE(entry.Failed) << entry.MessageName << ": " << entry.FaultMessage;
}

TEST_F(ForumTreeOnServer, AFailedLoadKeepsTheLevelAndAnEmptyOneLoadsAgain) {
    ThvTopicList& topics = Forum(1)->Topics();
    // Load is called directly, because Show would skip the second load on a filled list and the
    // fault would never be met.
    topics.Load();
    const int count = topics.GetCount();
    ASSERT_GT(count, 0);
    ThvTopic* first = topics.GetItem(0);

    // An injected fault answers one request only; the showing of the threads further down succeeds
    // without any reset.
    server_.Dispatcher().InjectFault("hvModuleNotFound", "The forum is resting.");
    EXPECT_THROW(topics.Load(), hvModuleNotFound);
    EXPECT_EQ(topics.GetCount(), count);
    // The same pointer shows that the list was not emptied and rebuilt around the failure;
    // pointers held by callers stay good.
    EXPECT_EQ(topics.GetItem(0), first) << "the same topic objects";

    ThvThreadList& threads = first->Threads();
    server_.Dispatcher().InjectFault("hvModuleNotFound", "The forum is resting.");
    EXPECT_THROW(Show(threads), hvModuleNotFound);
    EXPECT_EQ(threads.GetCount(), 0);
    Show(threads);
    EXPECT_GT(threads.GetCount(), 0) << "the next showing loads again";

    server_.Dispatcher().InjectFault("hvModuleNotFound", "The forum is resting.");
    EXPECT_THROW(tree_.Search("remote"), hvModuleNotFound);
    EXPECT_EQ(tree_.Categories().GetCount(), 4);
}

TEST_F(ForumTreeOnServer, ListsAddedLaterCallWithTheStructuresSession) {
    // A topic the post editor puts into a loaded forum loads its posts by
    // the id it was given.
    ThvForum* wiring = Forum(3);
    ASSERT_NE(wiring, nullptr);
    ThvTopic* added = wiring->Topics().AddNew();
    // The id has to be set before the load. The topic was made here and not read from the server,
    // so this is the only place its thread list can get it from.
    added->SetTopicId(5003);
    added->Threads().Load();
    ASSERT_EQ(added->Threads().GetCount(), 2);
    EXPECT_EQ(added->Threads().GetItem(0)->ThreadId(), 7006);

    // Another session manager bound later takes over every call.
    ThvSessionManager other;
    other.SetLocation(server_.Http().ServiceURL());
    // The location is the same as before and only the session id differs, so the hvInvalidSession
    // below can come only from the new manager being used, even by a list added before it was
    // bound.
    other.LoginResult()->SessionId = "{00000000-0000-0000-0000-000000000001}";
    tree_.SetSessionManager(&other);
    EXPECT_THROW(added->Threads().Load(), hvInvalidSession);
    EXPECT_EQ(added->Threads().GetCount(), 2);
}

// Checks a search from both ends: the topics found on the sample forum, in order and ready to load
// their posts, and then the terms as the service receives them.
TEST_F(ForumTreeOnServer, ASearchSendsTheWholeTextAsOneTerm) {
    std::unique_ptr<ThvTopicSearchResults> found = tree_.Search("bypass MODULE");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->SessionManager(), &session_);
    std::vector<int32_t> ids;
    for (int i = 0; i < found->GetCount(); ++i) {
        ids.push_back(found->GetItem(i)->TopicId());
        EXPECT_EQ(found->GetItem(i)->Threads().SessionManager(), &session_);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{5007, 5022, 5019, 5001}));

    // What reaches the service: one element, the whole text.
    TTestServer spy;
    // One entry for each SearchForum call, holding the terms of that call.
    std::vector<std::vector<std::string>> sent;
    server::ThvForumServices_Server table;
    // Only this handler is filled in, as the search is the one call made to the spy. It notes the
    // terms, an empty list if none were sent, and answers with an empty array, hence the count of
    // 0 below.
    table.SearchForum = [&sent](server::TServerCall&, const std::string&, hvStringArray* Terms,
                                std::unique_ptr<hvForumTopicArray>& Topics) {
        std::vector<std::string> terms;
        for (int i = 0; Terms && i < Terms->Count(); ++i)
            terms.push_back(Terms->GetItems(i));
        sent.push_back(terms);
        Topics = std::make_unique<hvForumTopicArray>();
    };
    table.Register(spy.Dispatcher());
    session_.SetLocation(spy.Http().ServiceURL());
    ThvTopicSearchResults results;
    results.SetSessionManager(&session_);
    // The double blank and the blank at the end are there on purpose: splitting, trimming or
    // joining the words again would change the text and fail the comparison.
    results.Search("remote start  bypass ");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<std::string>{"remote start  bypass "}));
    EXPECT_EQ(results.GetCount(), 0);
}

// Every level of the sample forum: dates read as dates, and every post goes
// through the display and editing rules.
TEST_F(ForumTreeOnServer, TheSampleForumReadsWithTheProgramsRules) {
    Show(tree_.Categories());
    int posts = 0;
    // Pages are kept by post id during the walk, so the rows below can look at single posts
    // without loading anything again.
    std::map<int32_t, std::string> pages;
    for (int c = 0; c < tree_.Categories().GetCount(); ++c) {
        ThvForumList& forums = tree_.Categories().GetItem(c)->Forums();
        for (int f = 0; f < forums.GetCount(); ++f) {
            ThvTopicList& topics = forums.GetItem(f)->Topics();
            Show(topics);
            for (int t = 0; t < topics.GetCount(); ++t) {
                ThvTopic* topic = topics.GetItem(t);
                EXPECT_GT(USDateToDateTime(topic->CreateDate()), 0) << topic->TopicId();
                EXPECT_GT(USDateToDateTime(topic->LastPostDate()), 0) << topic->TopicId();
                Show(topic->Threads());
                for (int p = 0; p < topic->Threads().GetCount(); ++p) {
                    ThvThread* post = topic->Threads().GetItem(p);
                    ++posts;
                    EXPECT_GT(USDateToDateTime(post->CreateDate()), 0) << post->ThreadId();
                    // Unlike the creation date, the update date need not be above 0; it only has
                    // to be readable.
                    EXPECT_NO_THROW(USDateToDateTime(post->UpdateDate())) << post->ThreadId();
                    EXPECT_NO_THROW(pages[post->ThreadId()] = FormatThreadHtml(*post, "")) << post->ThreadId();
                    EXPECT_NO_THROW(PostBodyToEditText(post->Body())) << post->ThreadId();
                }
            }
        }
    }
    // The number of posts in the sample forum. It guards against a level silently left out of the
    // walk and has to change with the sample data.
    EXPECT_EQ(posts, 56);

    const std::string site = Site();
    struct TRow {
        int32_t Post;
        std::vector<std::string> Holds;
        std::vector<std::string> Lacks;
    };
    // Each row names a post, texts its page must hold and texts it must not. Post 7035 has a stamp
    // with an editor and one without, and the second must not take over the first one's name. In
    // 7013 the signature's image keeps its relative address, since the image rules work on the
    // body alone, while 7005 shows no signature line at all.
    const TRow rows[] = {
        {7001, {"<br><br>Edited by dmarsh on Mar/14/2015 at 5:30pm", "&quot;virtual&quot;"}, {"<edited>"}},
        {7002, {"dmarsh wrote:", "<IMG src=\"" + site + "/smileys/wink.gif\""}, {"[QUOTE="}},
        {7003,
         {"kwells wrote:", "dmarsh wrote:", "<img SRC=\"" + site + "/smileys/biggrin.gif\"", "<appsig>"},
         {"[/QUOTE]"}},
        {7004, {"<IMG src=\"" + site + "/uploads/f150-bezel.jpg\""}, {}},
        {7006, {"<br><br>Edited on Jan/9/2017 at 8:00pm"}, {"Edited by"}},
        {7014, {"Edited by pnguyen on May/10/2016 at 1:00am", "Edited by pnguyen on May/10/2016 at 5:00pm"}, {}},
        {7035, {"Edited by rtorres on Jul/2/2013 at 6:00pm", "<br><br>Edited on Jul/19/2013 at 10:00pm"}, {}},
        {7013, {"<br>________________<br>Alex Hughes<br><IMG src=\"/uploads/sig-ahughes.png\">"}, {}},
        {7005, {}, {"________________"}},
    };
    for (const TRow& row : rows) {
        // A post that was never read gives an empty page here, so every text its row must hold is
        // reported as lacking.
        const std::string& page = pages[row.Post];
        for (const std::string& text : row.Holds)
            EXPECT_NE(page.find(text), std::string::npos) << row.Post << " lacks " << text << "\n" << page;
        for (const std::string& text : row.Lacks)
            EXPECT_EQ(page.find(text), std::string::npos) << row.Post << " holds " << text;
    }
}

} // namespace
} // namespace torvane::test
