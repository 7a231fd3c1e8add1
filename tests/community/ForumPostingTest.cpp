// Posting through the editor against the stand-in: new topics, replies,
// quotes and edits, the two checks, the vehicle prefix and forum, how every
// open topic frame follows, and the community frame across vehicle loads.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fMainCommands.h"
#include "community/ForumGridModels.h"
#include "community/core/ForumRights.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fCommunityInfo.h"
#include "community/fForumPost.h"
#include "community/fForumTopics.h"
#include "community/fThread.h"
#include "platform/SysUtils.h"
#include "tests/community/ForumViewsFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Writes posts through the editor and checks the topic objects, the grids, the post frames and the
// calls the server counted. A button or a call such as NewTopic, Reply or Quote turns a topics
// frame to its PostSheet, where its single TForumPostFrame is filled by Write and sent by the save
// button or Save(). A new topic that is accepted returns the frame to its ListSheet, while a
// failed check, a refusal or a lost server leaves the text in the editor. Refusals reached through
// the button are read from dialogs_, which has to be cleared before the click. Tests of the
// vehicle's list select the vehicle before they build a TCommunityInfoFrame.
constexpr int kF150 = 409;    // Ford F150 2004, topics 5001 to 5004
constexpr int kMustang = 917; // Ford Mustang 2012

// Adds the steps the posting tests share: filling in the editor, reading a topic's newest post,
// and fixing the year that the commands take as the present.
class ForumPosting : public ForumViewsFixture {
protected:
    // Fills in the editor without sending. The subject is skipped while its field is disabled, as
    // it is for replies and edits, so those callers pass an empty one. The body replaces
    // everything in the memo, a prefilled quote included.
    void Write(TForumPostFrame* editor, const std::string& subject, const std::string& body) {
        if (editor->SubjectEdit()->isEnabled())
            editor->SubjectEdit()->setText(QString::fromStdString(subject));
        editor->PostMemo()->setPlainText(QString::fromStdString(body));
    }
    // The post (last of its topic) as the server keeps it.
    static std::string LastPostText(const ThvTopic& topic) {
        // The text comes from the topic's own thread list, whose last entry is the newest post.
        // The topic must have a post, since an empty list would ask for item -1.
        const ThvThreadList& posts = topic.Threads();
        return posts.GetItem(posts.GetCount() - 1)->Body();
    }
    // Sets the clock seam to June 1 of the given year. The year is captured by value because the
    // lambda is called after this method has returned.
    void UseYear(int year) {
        CommandSeams().Now = [year] { return EncodeDateValue(year, 6, 1); };
    }
    static TDateTime EncodeDateValue(int year, int month, int day) {
        // Builds a date with the month first, so 2008, 6, 1 becomes "6/1/2008", the order
        // USDateToDateTime reads.
        return USDateToDateTime(std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year));
    }
};

// Two topics go to the same forum while a community frame lists the F150's topics. Both join the
// forum's grid; only the second, which names the vehicle, joins the other list.
TEST_F(ForumPosting, ANewTopicJoinsItsForumGridAndOnlyAMatchingVehicleList) {
    ApplicationData->SelectVehicle(kF150);
    TCommunityInfoFrame community;
    community.ShowTopics(CommunityData().GetTopicSearchResults(), "");
    const int vehicleRows = community.TopicsView()->rowCount();

    // On screen, so that the list has a view to scroll.
    form_->ShowPage(PageClassOf<TForumsPage>());
    ASSERT_TRUE(ShowAndActivate(*form_));
    ThvForum* remote = Forum(1);
    page_->ShowForum(remote);
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    const int rows = frame->TopicsView()->rowCount();

    page_->NewTopicButton()->click();
    ASSERT_EQ(frame->ActiveSheet(), TForumTopicsFrame::PostSheet);
    TForumPostFrame* editor = frame->ForumPostFrame();
    EXPECT_EQ(editor->SaveButton()->text(), "Post Topic");
    EXPECT_EQ(editor->SubjectEdit()->text(), "");
    // The ampersand is there to show the escaping: it is typed plain, while the topic object holds
    // it as &amp;.
    Write(editor, "Idle relearn on a Mustang? Q&A", "Anyone done this?\nThanks");
    editor->SaveButton()->click();
    EXPECT_EQ(frame->ActiveSheet(), TForumTopicsFrame::ListSheet);
    ASSERT_EQ(frame->TopicsView()->rowCount(), rows + 1);
    // A new topic is appended, so it is the last item of the forum's list.
    ThvTopic* added = remote->Topics().GetItem(remote->Topics().GetCount() - 1);
    EXPECT_EQ(added->Subject(), "Idle relearn on a Mustang? Q&amp;A");
    EXPECT_EQ(added->NumViews(), 1);
    EXPECT_EQ(added->PollId(), -1);
    EXPECT_EQ(added->Threads().GetCount(), 1);
    EXPECT_EQ(community.TopicsView()->rowCount(), vehicleRows) << "it names no F150";
    // The new topic is the focused one, in view.
    EXPECT_EQ(frame->CurrentTopic(), added);
    TGridView* grid = frame->TopicsGrid();
    // Layout and scrolling may still be queued, so the events are run before the row's rectangle
    // is compared with the viewport.
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));

    page_->NewTopicButton()->click();
    Write(editor, "Ford F150 2004 tailgate camera", "Where does the harness run?");
    editor->SaveButton()->click();
    EXPECT_EQ(frame->TopicsView()->rowCount(), rows + 2);
    ASSERT_EQ(community.TopicsView()->rowCount(), vehicleRows + 1);
    // Rows count from 0, so the old row count is the index of the row just added.
    EXPECT_EQ(community.TopicOfRow(vehicleRows)->Subject(), "Ford F150 2004 tailgate camera");
    EXPECT_EQ(Calls("AddTopic"), 2);
}

// Two frames show different topics of one forum. A reply to 5001 must add a post frame to the
// first and leave the second, on 5006, as it was.
TEST_F(ForumPosting, AReplyAppendsAFrameOnlyToItsOwnTopic) {
    ThvForum* remote = Forum(1);
    page_->ShowForum(remote);
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    FocusTopic(5001);
    ThvTopic* topic = frame->CurrentTopic();
    // This frame stands outside the page, so it can only learn of the reply as any other open
    // frame does, and has to tell that the topic is not its own.
    TForumTopicsFrame other;
    ThvTopic* otherTopic = TopicOf(remote->Topics(), 5006);
    other.ShowSingleTopic(otherTopic);
    const std::size_t posts = frame->ThreadFrames().size();
    const std::size_t otherPosts = other.ThreadFrames().size();
    const int replies = topic->NumReplies();

    frame->ThreadFrames().front()->ReplyButtonClick();
    TForumPostFrame* editor = frame->ForumPostFrame();
    EXPECT_EQ(editor->Mode(), TForumPostFrame::ReplyMode);
    // A reply keeps its topic's subject, so the field is locked and the empty subject given to
    // Write is ignored.
    EXPECT_FALSE(editor->SubjectEdit()->isEnabled());
    EXPECT_EQ(editor->SaveButton()->text(), "Post Reply");
    Write(editor, "", "Check the tach wire too.");
    editor->SaveButton()->click();
    ASSERT_EQ(frame->ThreadFrames().size(), posts + 1);
    EXPECT_EQ(frame->ThreadFrames().back()->Thread()->Body(), LastPostText(*topic));
    EXPECT_EQ(other.ThreadFrames().size(), otherPosts);
    // The count is read from the same topic object as before, so the client itself must have
    // raised it.
    EXPECT_EQ(topic->NumReplies(), replies + 1);
}

// The reply is on screen at once, its topic's row counts it, and its stamp
// reads in the desktop's time (the forum keeps its times 8 hours behind UTC).
TEST_F(ForumPosting, AReplyIsShownAtOnceCountedAndStampedInLocalTime) {
    const char* oldZone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards
    // oldZone is only tested for null.
    const std::string savedZone = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    // tzset makes the C library read TZ again, here and after the old value is put back.
    tzset();
    page_->ShowForum(Forum(1));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    ASSERT_TRUE(ShowAndActivate(*form_));
    FocusTopic(5001);
    const int row = frame->Topics()->IndexOfTopicId(5001);
    // Reads the reply count from the grid's cell and not from the topic, so it also shows that the
    // model passes on the new number.
    const auto repliesShown = [&] {
        return frame->TopicsView()->index(row, TTopicsModel::ReplyCountColumn).data().toInt();
    };
    const int replies = repliesShown();
    QApplication::processEvents();

    frame->ThreadFrames().front()->ReplyButtonClick();
    Write(frame->ForumPostFrame(), "", "Pin 22 is the tach wire.");
    frame->ForumPostFrame()->SaveButton()->click();
    // Several rounds are run because one event can queue another, such as a layout followed by a
    // scroll.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    EXPECT_EQ(repliesShown(), replies + 1);
    TThreadFrame* added = frame->ThreadFrames().back();
    EXPECT_EQ(added->Thread()->Body(), LastPostText(*frame->CurrentTopic()));
    // Scrolled into view.
    QWidget* viewport = added->parentWidget()->parentWidget();
    // The post is two parents below the viewport: the post, the scroll area's content widget, the
    // viewport. Its rectangle is mapped there and clipped, so a post that is only partly in view
    // passes.
    const QRect shown = QRect(added->mapTo(viewport, QPoint(0, 0)), added->size()).intersected(viewport->rect());
    EXPECT_FALSE(shown.isEmpty());
    // The cast confirms the chain of parents; if a widget is added between them, it gives null and
    // the test stops here.
    auto* scroll = qobject_cast<QScrollArea*>(viewport->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the earlier posts fill more than the view";
    // "Posted on m/d/yyyy h:nn:ss AM" in the desktop's (here UTC) time.
    const QString posted = added->findChild<QLabel*>("PostedLabel")->text();
    // Builds the stamp on a 12-hour clock, where hour 0 reads as 12, and pads the minutes to two
    // digits: 14:05 on June 1, 2024 gives "6/1/2024 2:05". Seconds are left out.
    const auto stamp = [](const QDateTime& at) {
        const int hour = at.time().hour() % 12 == 0 ? 12 : at.time().hour() % 12;
        return QString("%1/%2/%3 %4:%5")
            .arg(at.date().month())
            .arg(at.date().day())
            .arg(at.date().year())
            .arg(hour)
            .arg(at.time().minute(), 2, 10, QChar('0'));
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The minute may turn between the post and this check, so the stamp of one minute earlier is
    // accepted too.
    EXPECT_TRUE(posted.contains(stamp(now)) || posted.contains(stamp(now.addSecs(-60))))
        << posted.toStdString() << " at " << now.toString().toStdString();
    SaveWidgetShot(*page_, "forum-reply-posted");
    // A variable that was not set is removed rather than set to an empty text, so later tests find
    // the environment as it was.
    if (oldZone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The viewer account has no forum author: its posting commands are disabled
// with the reason as hint, and a post it sends anyway is refused as a
// missing right, not as a server fault to try again.
// A long topic shows a screen of posts at once and the rest from the event
// loop, in the order of the posts. A reply that comes meanwhile goes below
// them all, once; another topic shown meanwhile gets none of the first one's.
TEST_F(ForumPosting, ALongTopicShowsItsPostsInSlicesInTheirOrder) {
    // Must stay well above the first slice, or no posts would be left pending and the checks on
    // waiting slices would fail.
    constexpr int kPosts = 60;
    ThvForum* remote = Forum(1);
    page_->ShowForum(remote);
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    ThvTopic* topic = TopicOf(remote->Topics(), 5001);
    ThvTopic* other = TopicOf(remote->Topics(), 5006);
    ASSERT_NE(topic, nullptr);
    ASSERT_NE(other, nullptr);
    // Both topics need their posts in hand first: the filler posts below copy item 0, and the
    // expected order is read from these lists.
    for (ThvTopic* loaded : {topic, other})
        if (loaded->Threads().GetCount() == 0)
            loaded->Threads().Load();
    ASSERT_GT(topic->Threads().GetCount(), 0);
    // Pads the topic to 60 posts on the client alone, without a request. Each copy of the first
    // post gets its own id and text, so that posts and frames can be told apart.
    for (int i = topic->Threads().GetCount(); i < kPosts; ++i) {
        ThvThread* post = topic->Threads().AddNew();
        post->Assign(*topic->Threads().GetItem(0));
        post->SetThreadId(900000 + i);
        post->SetBody("Post number " + std::to_string(i) + "<br>with a second line.");
    }
    // Lists the posts in the order of their frames. As pointers are compared, a missing, doubled
    // or misplaced post shows up as a difference.
    const auto shownPosts = [frame] {
        std::vector<ThvThread*> shown;
        for (TThreadFrame* post : frame->ThreadFrames())
            shown.push_back(post->Thread());
        return shown;
    };
    const auto postsOf = [](ThvTopic& of) {
        std::vector<ThvThread*> posts;
        for (int i = 0; i < of.Threads().GetCount(); ++i)
            posts.push_back(of.Threads().GetItem(i));
        return posts;
    };

    // Left to the event loop: every post, in order, then nothing more.
    frame->ShowSingleTopic(topic);
    // The first slice is there as soon as the topic is shown: at least 10 frames, but fewer than
    // all 60, with the rest pending.
    EXPECT_GE(frame->ThreadFrames().size(), 10u);
    EXPECT_LT(frame->ThreadFrames().size(), static_cast<std::size_t>(kPosts));
    EXPECT_TRUE(frame->ThreadFramesPending());
    ASSERT_TRUE(WaitFor([frame] { return !frame->ThreadFramesPending(); }));
    EXPECT_EQ(shownPosts(), postsOf(*topic));

    // Another topic while the first one's slices wait.
    frame->ShowSingleTopic(topic);
    ASSERT_TRUE(frame->ThreadFramesPending());
    frame->ShowSingleTopic(other);
    // The condition is never met, so this simply runs the event loop for the given time and lets
    // any slice left over from the first topic do its harm before the check.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(shownPosts(), postsOf(*other));

    // A reply while they wait.
    frame->ShowSingleTopic(topic);
    ASSERT_TRUE(frame->ThreadFramesPending());
    frame->ThreadFrames().front()->ReplyButtonClick();
    Write(frame->ForumPostFrame(), "", "Check the tach wire too.");
    frame->ForumPostFrame()->SaveButton()->click();
    // Saving the reply ends the slicing at once: the waiting posts get their frames first and the
    // reply comes last, 61 in all. The wait further down shows that no late slice adds any of them
    // twice.
    EXPECT_FALSE(frame->ThreadFramesPending());
    ASSERT_EQ(topic->Threads().GetCount(), kPosts + 1);
    EXPECT_EQ(shownPosts(), postsOf(*topic));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(shownPosts(), postsOf(*topic));
}

// Signs in as an account without posting rights, checks the disabled commands, then replies
// through the frame to see how the server's refusal is reported.
TEST_F(ForumPosting, AnAccountThatCannotPostHasItsCommandsDisabledAndARefusalSaysWhy) {
    // The order matters: the window opened by the fixture is closed, the other login is stored,
    // and only then is a window started, so that it signs in as the viewer.
    CloseMainWindow();
    StoreLogin("viewer", "viewer");
    ASSERT_TRUE(StartMainWindow());
    // The old page went with its window, so page_ has to be fetched again before any use.
    page_ = form_->OpenPage<TForumsPage>();
    ASSERT_NE(page_, nullptr);
    page_->ShowForum(Forum(1));
    EXPECT_FALSE(page_->NewTopicButton()->isEnabled());
    EXPECT_FALSE(page_->NewTopicButton()->toolTip().isEmpty());
    FocusTopic(5001);
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    ASSERT_FALSE(frame->ThreadFrames().empty());
    for (const char* name : {"ReplyButton", "QuoteButton"})
        EXPECT_FALSE(frame->ThreadFrames().front()->findChild<QPushButton*>(name)->isEnabled()) << name;
    page_->resize(900, 700);
    SaveWidgetShot(*page_, "forum-viewer-cannot-post");

    // Calling Reply on the frame goes round the disabled button, which is the way to reach the
    // server's own refusal.
    frame->Reply(frame->CurrentTopic());
    Write(frame->ForumPostFrame(), "", "Refused anyway.");
    // Cleared just before the click, so that the one dialog counted is the refusal.
    dialogs_->Clear();
    frame->ForumPostFrame()->SaveButton()->click();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    const TTaskDialogOptions& shown = dialogs_->Shown()[0].Options;
    EXPECT_EQ(shown.MainInstruction, "Your account does not have the right to do this.");
    EXPECT_NE(shown.Content.find("No forum author is linked to this user."), std::string::npos) << shown.Content;
    EXPECT_EQ(shown.Content.find("Try again"), std::string::npos) << shown.Content;
    EXPECT_EQ(Calls("ReplyTopic"), 1);
    // Builds a dialog from the recorded options only to take its picture.
    TTaskDialog refusal(shown);
    refusal.Build();
    SaveWidgetShot(refusal, "forum-viewer-refusal");
}

// A locked forum takes no new topic, and a locked topic, or any topic of a
// locked forum, no reply or quote: those commands are disabled with the lock
// as hint. A reply sent anyway is refused for the lock, not for a right.
TEST_F(ForumPosting, ALockedForumOrTopicOffersNoPostingAndItsRefusalNamesTheLock) {
    // Each row gives the hints expected for one topic and its forum. Forum 5 is locked, so its
    // hint is on both commands; in forum 1 only topic 5006 is locked, so new topics are still
    // offered there.
    const struct {
        int Forum;
        int Topic;
        const char* NewTopicHint; // nullptr: offered
        const char* ReplyHint;
    } cases[] = {
        {5, 5028, kForumLockedHint, kForumLockedHint}, // Announcements
        {1, 5006, nullptr, kTopicLockedHint},
        {1, 5001, nullptr, nullptr},
    };
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Topic);
        page_->ShowForum(Forum(c.Forum));
        EXPECT_EQ(page_->NewTopicButton()->isEnabled(), c.NewTopicHint == nullptr);
        // An offered command must have an empty hint as well, so a hint left from the locked forum
        // shown before it would fail here.
        EXPECT_EQ(page_->NewTopicButton()->toolTip().toStdString(), c.NewTopicHint ? c.NewTopicHint : "");
        FocusTopic(c.Topic);
        ASSERT_FALSE(frame->ThreadFrames().empty());
        for (const char* name : {"ReplyButton", "QuoteButton"}) {
            const QPushButton* button = frame->ThreadFrames().front()->findChild<QPushButton*>(name);
            EXPECT_EQ(button->isEnabled(), c.ReplyHint == nullptr) << name;
            EXPECT_EQ(button->toolTip().toStdString(), c.ReplyHint ? c.ReplyHint : "") << name;
        }
    }

    // Topic 5006 is locked in a forum that is open, so the refusal has to name the topic's lock
    // and not the forum's.
    page_->ShowForum(Forum(1));
    FocusTopic(5006);
    frame->Reply(frame->CurrentTopic());
    Write(frame->ForumPostFrame(), "", "Refused anyway.");
    dialogs_->Clear();
    frame->ForumPostFrame()->SaveButton()->click();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    const TTaskDialogOptions& shown = dialogs_->Shown()[0].Options;
    EXPECT_EQ(shown.MainInstruction, kTopicLockedHint);
    // The word "right" would mean that the lock was reported like the missing right of the viewer
    // account.
    EXPECT_EQ(shown.Content.find("right"), std::string::npos) << shown.Content;
    EXPECT_EQ(shown.Content.find("Try again"), std::string::npos) << shown.Content;
    EXPECT_EQ(Calls("ReplyTopic"), 1);
    EXPECT_EQ(frame->ActiveSheet(), TForumTopicsFrame::PostSheet) << "the text stays in the editor";
}

// Quotes the second post of a topic, then edits a post of the user's own and checks that two
// frames on that post show the new text.
TEST_F(ForumPosting, AQuoteIsPrefilledAndAnEditShowsItsFrameAgain) {
    page_->ShowForum(Forum(1));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    FocusTopic(5001);
    TForumPostFrame* editor = frame->ForumPostFrame();
    TThreadFrame* second = frame->ThreadFrames().at(1);
    second->QuoteButtonClick();
    EXPECT_EQ(editor->Mode(), TForumPostFrame::QuoteMode);
    EXPECT_EQ(editor->SaveButton()->text(), "Post Quote");
    const std::string quoted = editor->PostMemo()->toPlainText().toStdString();
    // rfind with position 0 only matches at the start, so this tests a prefix. The quoted post
    // itself begins with a quote, which is why two QUOTE tags open in a row.
    EXPECT_EQ(quoted.rfind("[QUOTE=kwells][QUOTE=dmarsh]It cranks, runs for two seconds and dies.[/QUOTE]", 0), 0u)
        << quoted;
    // The cursor stands behind the quote, so what the user types follows it.
    EXPECT_EQ(editor->PostMemo()->textCursor().position(), editor->PostMemo()->toPlainText().size());

    // Edit a post of the user's own (topic 5025 holds one).
    page_->ShowForum(Forum(11));
    FocusTopic(5025);
    TThreadFrame* own = nullptr;
    for (TThreadFrame* post : frame->ThreadFrames())
        if (post->findChild<QPushButton*>("EditButton")->isVisibleTo(post))
            own = post;
    // Without a post of the user's own the pointer stays null, and the steps below would have
    // nothing to edit.
    ASSERT_NE(own, nullptr);
    // A second frame on the same post follows the edit through the message.
    TThreadFrame copy;
    // The second frame is given the same thread object but belongs to no topics frame, so only the
    // notice of the edit can refresh it.
    copy.ShowThread(own->Thread());
    own->EditButtonClick();
    EXPECT_EQ(editor->Mode(), TForumPostFrame::EditMode);
    EXPECT_EQ(editor->SaveButton()->text(), "Save Changes");
    EXPECT_FALSE(editor->SubjectEdit()->isEnabled());
    Write(editor, "", "Edited: the 2023 trucks all have push to start.");
    editor->SaveButton()->click();
    EXPECT_EQ(Calls("EditThread"), 1);
    EXPECT_TRUE(own->Viewer()->toPlainText().contains("the 2023 trucks all have push to start"));
    EXPECT_TRUE(copy.Viewer()->toPlainText().contains("the 2023 trucks all have push to start"));
    // An unrelated frame stays as it was.
    EXPECT_FALSE(frame->ThreadFrames().front() != own &&
                 frame->ThreadFrames().front()->Viewer()->toPlainText().contains("the 2023 trucks"));
}

// The subject is stored escaped, shown plain and sent escaped again. The round trip must give back
// the same text, with &amp; and &quot; neither lost nor escaped twice.
TEST_F(ForumPosting, EditingSendsTheStoredSubjectUnchanged) {
    page_->ShowForum(Forum(11));
    FocusTopic(5025);
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    TThreadFrame* own = nullptr;
    for (TThreadFrame* post : frame->ThreadFrames())
        if (post->Thread()->AuthorId() == 1001)
            own = post;
    ASSERT_NE(own, nullptr);
    // The stored row and the client's object are given the same subject, so that both sides start
    // the edit from equal text.
    ExecuteSql("UPDATE forum_posts SET subject = 'Re: Q&amp;A &quot;keys&quot;' WHERE thread_id = " +
               std::to_string(own->Thread()->ThreadId()));
    own->Thread()->SetSubject("Re: Q&amp;A &quot;keys&quot;");
    own->EditButtonClick();
    TForumPostFrame* editor = frame->ForumPostFrame();
    EXPECT_EQ(editor->SubjectEdit()->text(), "Re: Q&A \"keys\"");
    // The subject field is disabled in an edit, so Write leaves it alone and changes only the
    // message.
    Write(editor, "", "Same subject, new words.");
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(own->Thread()->Subject(), "Re: Q&amp;A &quot;keys&quot;");
}

// Blank text counts as missing: three spaces fail as a subject, and spaces around a line break
// fail as a message. A reply is checked for its message alone, as its subject cannot be typed.
TEST_F(ForumPosting, SaveChecksSubjectAndMessage) {
    page_->ShowForum(Forum(1));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    TForumPostFrame* editor = frame->ForumPostFrame();
    struct TCase {
        bool reply;
        const char* subject;
        const char* body;
        const char* warning;
    };
    for (const TCase& c : {TCase{false, "   ", "text", "Please specify a valid subject for your post."},
                           TCase{false, "Subject", " \n ", "Please specify a valid message for your post."},
                           TCase{true, "", "  ", "Please specify a valid message for your post."}}) {
        // The editor is opened anew for each case, so the mode and text of the case before do not
        // carry over.
        if (c.reply)
            frame->Reply(frame->CurrentTopic());
        else
            frame->NewTopic(Forum(1));
        Write(editor, c.subject, c.body);
        dialogs_->Clear();
        editor->SaveButton()->click();
        EXPECT_EQ(frame->ActiveSheet(), TForumTopicsFrame::PostSheet) << c.warning;
        ASSERT_EQ(dialogs_->Shown().size(), 1u) << c.warning;
        EXPECT_EQ(dialogs_->Shown()[0].Options.Content, c.warning);
    }
    // Both checks come before any request, so the server must have seen neither call.
    EXPECT_EQ(Calls("AddTopic") + Calls("ReplyTopic"), 0);
}

// The server goes away while the editor is open. The text must survive, and no row may be added
// for a topic that was not stored.
TEST_F(ForumPosting, AFailedPostKeepsTheEditorAndItsText) {
    page_->ShowForum(Forum(1));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    const int rows = frame->TopicsView()->rowCount();
    frame->NewTopic(Forum(1));
    Write(frame->ForumPostFrame(), "Subject", "Body");
    StopServer();
    // Save() is called directly so that the exception reaches the test; the editor must stay open
    // even though the call did not return normally.
    EXPECT_ANY_THROW(frame->ForumPostFrame()->Save());
    EXPECT_EQ(frame->ActiveSheet(), TForumTopicsFrame::PostSheet);
    EXPECT_EQ(frame->ForumPostFrame()->PostMemo()->toPlainText(), "Body");
    EXPECT_EQ(frame->TopicsView()->rowCount(), rows);
    RestartServer();
}

// A topic started from the vehicle's own list gets the vehicle in front of its subject, and its
// forum is chosen by the age of the vehicle.
TEST_F(ForumPosting, VehicleTopicsCarryThePrefixAndGoToTheForumOfTheYear) {
    EXPECT_EQ(TForumPostFrame::VehicleSubject("Ford", "F150", 2004, "Tach"), "[Ford F150 2004] Tach");
    struct TYear {
        int vehicle, now, forum;
    };
    // A vehicle four or more years old belongs to forum 12, a newer one to 11. For 2025, the year
    // 2021 is 4 back and gives 12, while 2022 is 3 back and gives 11.
    for (const TYear& y : {TYear{2021, 2025, 12}, TYear{2022, 2025, 11}, TYear{2025, 2025, 11}, TYear{2004, 2025, 12}})
        EXPECT_EQ(TCommunityInfoFrame::VehicleForumId(y.vehicle, y.now), y.forum) << y.vehicle << " in " << y.now;

    ApplicationData->SelectVehicle(kF150);
    TCommunityInfoFrame community;
    community.ShowTopics(CommunityData().GetTopicSearchResults(), "");
    const int rows = community.TopicsView()->rowCount();
    UseYear(2008); // 2004 is the year minus 4: older cars
    community.NewTopicButton()->click();
    EXPECT_EQ(community.VehicleForum()->ForumId(), 12);
    EXPECT_EQ(community.VehicleForum()->Name(), "Older Cars");
    // The subject is typed without the prefix; saving adds it and escapes the angle brackets.
    Write(community.ForumPostFrame(), "Tach <signal>", "Where?");
    community.ForumPostFrame()->SaveButton()->click();
    ASSERT_EQ(community.VehicleForum()->Topics().GetCount(), 1);
    EXPECT_EQ(community.VehicleForum()->Topics().GetItem(0)->Subject(), "[Ford F150 2004] Tach &lt;signal&gt;");
    EXPECT_EQ(community.TopicsView()->rowCount(), rows + 1) << "it names the vehicle";

    // One year earlier the 2004 truck is only 3 years old, so the next click on New Topic must
    // choose forum 11.
    UseYear(2007);
    community.NewTopicButton()->click();
    EXPECT_EQ(community.VehicleForum()->ForumId(), 11);
    EXPECT_EQ(community.VehicleForum()->Name(), "New Vehicles");
}

// Selecting a vehicle replaces the topics that open frames point to. A frame on the whole list
// must move to the new topics by itself, and a frame on a single topic must drop it.
TEST_F(ForumPosting, LoadingAnotherVehicleNeverLeavesTheCommunityFrameOnFreedTopics) {
    ApplicationData->SelectVehicle(kF150);
    TCommunityInfoFrame community;
    community.resize(800, 600);
    community.ShowTopics(CommunityData().GetTopicSearchResults(), "");
    ASSERT_NE(community.CurrentTopic(), nullptr);
    ASSERT_FALSE(community.ThreadFrames().empty());

    ApplicationData->SelectVehicle(kMustang);
    // Fetched after the switch, since the comparison has to be with the new vehicle's results;
    // ShowTopics is not called again, so the frame has followed on its own.
    ThvTopicSearchResults* topics = CommunityData().GetTopicSearchResults();
    EXPECT_EQ(community.Topics(), topics);
    ASSERT_EQ(community.TopicsView()->rowCount(), topics->GetCount());
    ASSERT_NE(community.CurrentTopic(), nullptr);
    // IndexOf looks for the current topic in the new list, so a pointer kept from the old one
    // would give a negative index and fail.
    EXPECT_GE(topics->IndexOf(community.CurrentTopic()), 0);
    for (TThreadFrame* post : community.ThreadFrames())
        EXPECT_EQ(post->Topic(), community.CurrentTopic());
    // The grid's rows are read again with the new topics (freed ones would
    // trip the sanitizer here).
    for (int row = 0; row < community.TopicsView()->rowCount(); ++row)
        EXPECT_EQ(community.TopicsView()->Rows()[static_cast<std::size_t>(row)].Subject,
                  topics->GetItem(row)->Subject());

    // A frame showing one of the topics alone lets it go as well.
    TCommunityInfoFrame single;
    single.ShowSingleTopic(topics->GetItem(0));
    ASSERT_FALSE(single.ThreadFrames().empty());
    ApplicationData->SelectVehicle(kF150);
    // This frame had one topic and no list to choose another from, so it ends up empty, while the
    // community frame goes on with the new results.
    EXPECT_EQ(single.CurrentTopic(), nullptr);
    EXPECT_TRUE(single.ThreadFrames().empty());
    EXPECT_EQ(community.Topics(), CommunityData().GetTopicSearchResults());

    community.ShowTopics(CommunityData().GetTopicSearchResults(), "");
    community.resize(900, 600);
    ShowAndActivate(community);
    QTest::qWait(100);
    SaveWidgetShot(community, "forum-community");
}

} // namespace
} // namespace torvane::test
