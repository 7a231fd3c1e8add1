// The forum page against the stand-in: a category's forums, a forum's topics,
// the focused topic's posts, the search box, and the one-time forum alert.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/core/dmApplication.h"
#include "app/kit/DesktopAlert.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/SearchBox.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellApplicationUi.h"
#include "app/shell/fCategoriesBase.h"
#include "app/shell/fMainCommands.h"
#include "community/ForumGridModels.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForumTopics.h"
#include "community/fThread.h"
#include "tests/community/ForumViewsFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

class ForumPage : public ForumViewsFixture {};

TEST_F(ForumPage, CategoryShowsItsForumsAndAForumItsTopicsAndPosts) {
    // With no categories loaded, the comma operator runs Forum(1) for its effect alone and drops
    // its result; GetItem(0) relies on that call having filled the structure.
    ThvForumCategory* installation = CommunityData().GetForumStructure()->Categories().GetCount() == 0
                                         ? (Forum(1), CommunityData().GetForumStructure()->Categories().GetItem(0))
                                         : CommunityData().GetForumStructure()->Categories().GetItem(0);
    page_->ShowForumCategory(installation);
    EXPECT_EQ(page_->ActiveSheet(), TForumsPage::ForumsSheet);
    EXPECT_EQ(page_->ShownCategory(), installation);
    ASSERT_EQ(page_->ForumsView()->rowCount(), installation->Forums().GetCount());
    EXPECT_EQ(page_->ForumsView()->Rows()[0].Name, installation->Forums().GetItem(0)->Name());
    // isVisibleTo(page_) tells whether the button would show if the page did, so the check holds
    // without a window on screen.
    EXPECT_FALSE(page_->NewTopicButton()->isVisibleTo(page_));

    // The count starts from zero here, so the single GetTopics below belongs to ShowForum; looking
    // up Forum(1) in between must not ask for topics itself.
    ClearCalls();
    ThvForum* remote = Forum(1);
    page_->ShowForum(remote);
    EXPECT_EQ(Calls("GetTopics"), 1);
    EXPECT_EQ(page_->ActiveSheet(), TForumsPage::TopicsSheet);
    // A page shows a category or a forum, not both: ShowForum resets the shown category to null
    // and brings out the New Topic button that the category hid.
    EXPECT_EQ(page_->ShownCategory(), nullptr);
    EXPECT_TRUE(page_->NewTopicButton()->isVisibleTo(page_));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    EXPECT_EQ(frame->Forum(), remote);
    ASSERT_EQ(frame->TopicsView()->rowCount(), remote->Topics().GetCount());

    // The first row shows its posts, one frame each; Edit only on the
    // user's own posts.
    ASSERT_NE(frame->CurrentTopic(), nullptr);
    FocusTopic(5001);
    // The reference is taken after FocusTopic because it belongs to whichever topic is current;
    // taken earlier, it could name another topic's posts.
    ThvThreadList& posts = frame->CurrentTopic()->Threads();
    ASSERT_EQ(static_cast<int>(frame->ThreadFrames().size()), posts.GetCount());
    for (TThreadFrame* post : frame->ThreadFrames()) {
        EXPECT_FALSE(post->findChild<QPushButton*>("EditButton")->isVisibleTo(post)) << post->Thread()->Author();
        EXPECT_TRUE(post->findChild<QPushButton*>("ReplyButton")->isEnabled());
        EXPECT_TRUE(post->findChild<QPushButton*>("QuoteButton")->isEnabled());
    }
    // The page keeps its topics frame from one forum to the next, so the pointer fetched for forum
    // 1 is still the one to read for forum 11.
    ThvForum* newVehicles = Forum(11);
    page_->ShowForum(newVehicles);
    FocusTopic(5025);
    // The count keeps the loop from passing idly: with no Edit button visible the author check
    // would not run at all, so exactly one is required.
    int own = 0;
    for (TThreadFrame* post : frame->ThreadFrames())
        if (post->findChild<QPushButton*>("EditButton")->isVisibleTo(post)) {
            ++own;
            EXPECT_EQ(post->Thread()->AuthorId(), 1001);
        }
    EXPECT_EQ(own, 1);

    // Showing the same forum again loads nothing.
    ClearCalls();
    page_->ShowForum(newVehicles);
    EXPECT_EQ(Calls("GetTopics"), 0);
}

// One action serves as both Search and Cancel, and its caption tells which a trigger will do. The
// test follows that caption through a search without hits, a change of text, a cancel, and a
// search with hits.
TEST_F(ForumPage, SearchWithoutHitsOffersCancelWhichShowsTheForumAgain) {
    ThvForum* remote = Forum(1);
    page_->ShowForum(remote);
    TSearchBox* box = page_->SearchBox();

    page_->SearchEdit()->setText("no such words anywhere");
    EXPECT_EQ(box->Tag(), 1);
    EXPECT_EQ(page_->SearchAction()->text(), "Search");
    // The search is finished when trigger() returns, which is why the results are read on the next
    // line without waiting.
    page_->SearchAction()->trigger();
    EXPECT_TRUE(page_->IsShowingSearchResults());
    EXPECT_EQ(page_->ForumTopicsFrame()->TopicsView()->rowCount(), 0);
    EXPECT_EQ(page_->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(page_->SearchAction()->text(), "Cancel");
    EXPECT_EQ(page_->SearchAction()->toolTip(), "Cancel Search");
    EXPECT_EQ(page_->ShownForum(), remote) << "a search keeps what the page showed";

    // Changing the text turns the action back into Search.
    page_->SearchEdit()->setText("no such words anywhere!");
    EXPECT_EQ(page_->SearchAction()->text(), "Search");
    page_->SearchEdit()->setText("no such words anywhere");
    // EndSearch is called on the box itself, so the return to Cancel is reached without sending
    // another search.
    box->EndSearch(false);
    EXPECT_EQ(page_->SearchAction()->text(), "Cancel");

    // The caption must read Cancel at this point, or the trigger would search again. Cancelling
    // drops the results, refills the grid with the forum's topics and empties the box.
    page_->SearchAction()->trigger();
    EXPECT_EQ(page_->SearchResults(), nullptr);
    EXPECT_EQ(page_->ForumTopicsFrame()->Forum(), remote);
    EXPECT_EQ(page_->ForumTopicsFrame()->TopicsView()->rowCount(), remote->Topics().GetCount());
    EXPECT_TRUE(page_->SearchEdit()->text().isEmpty());
    EXPECT_EQ(page_->SearchEdit()->placeholderText(), "Enter Text to Search");

    // Enter searches; hits turn the text blue and are highlighted in posts.
    page_->SearchEdit()->setText("bypass");
    QTest::keyClick(page_->SearchEdit(), Qt::Key_Return);
    ASSERT_TRUE(page_->IsShowingSearchResults());
    EXPECT_GT(page_->ForumTopicsFrame()->TopicsView()->rowCount(), 0);
    EXPECT_EQ(page_->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(page_->ForumTopicsFrame()->SearchText(), "bypass");

    // Escape cancels and empties the box.
    QTest::keyClick(page_->SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(page_->SearchResults(), nullptr);
    EXPECT_EQ(page_->ForumTopicsFrame()->Forum(), remote);
}

// Guards the shortcut for a forum already on the page: it may skip the request only after a load
// that succeeded.
TEST_F(ForumPage, AFailedTopicLoadIsRetriedWhenTheForumIsShownAgain) {
    ThvForum* remote = Forum(1);
    StopServer();
    // The page takes the forum as shown before the load throws. The second ShowForum therefore
    // gets the same forum as the one shown and must still ask for its topics.
    EXPECT_ANY_THROW(page_->ShowForum(remote));
    EXPECT_EQ(page_->ShownForum(), remote);
    EXPECT_EQ(remote->Topics().GetCount(), 0);
    RestartServer();
    page_->ShowForum(remote);
    EXPECT_GT(remote->Topics().GetCount(), 0);
    EXPECT_EQ(page_->ForumTopicsFrame()->TopicsView()->rowCount(), remote->Topics().GetCount());
}

TEST_F(ForumPage, AForumThatAnsweredWithoutTopicsIsNotAskedAgain) {
    // Emptying forum 5 before it is first shown makes the server answer with no topics, which is a
    // successful load and not a failed one.
    ExecuteSql("UPDATE forum_topics SET forum_id = 4 WHERE forum_id = 5");
    ThvForum* empty = Forum(5);
    ThvForum* other = Forum(1);
    ASSERT_NE(empty, nullptr);
    ClearCalls();
    page_->ShowForum(empty);
    EXPECT_EQ(Calls("GetTopics"), 1);
    EXPECT_EQ(empty->Topics().GetCount(), 0);
    // A count of 0 looks the same before a load and after an empty answer; Loaded() is what tells
    // them apart.
    EXPECT_TRUE(empty->Topics().Loaded());
    page_->ShowForum(empty);
    page_->ShowForum(other);
    page_->ShowForum(empty);
    EXPECT_EQ(Calls("GetTopics"), 2) << "the empty forum once, the other once";
    EXPECT_EQ(page_->ForumTopicsFrame()->Forum(), empty);
}

TEST_F(ForumPage, ADoubleClickedForumOpensThroughItsCommunityNode) {
    ThvForum* wiring = Forum(3);
    ASSERT_NE(wiring, nullptr);
    ThvForumCategoryList& categories = CommunityData().GetForumStructure()->Categories();
    ThvForumCategory* category = nullptr;
    int row = -1;
    // The loops find the forum's category and its index there. That index is also its row in the
    // grid's source model, as the grid lists the forums in the category's order.
    for (int c = 0; c < categories.GetCount() && !category; ++c)
        for (int f = 0; f < categories.GetItem(c)->Forums().GetCount(); ++f)
            if (categories.GetItem(c)->Forums().GetItem(f) == wiring) {
                category = categories.GetItem(c);
                row = f;
            }
    ASSERT_NE(category, nullptr);
    form_->SetActiveNavigationGroup("CommunityGroup");
    auto* navigator = dynamic_cast<TCategoriesBaseFrame*>(form_->GroupFrame("CommunityGroup"));
    ASSERT_NE(navigator, nullptr);

    page_->ShowForumCategory(category);
    TGridView* grid = page_->ForumsGrid();
    // The row found is a source row, so it is mapped to the grid's own index before use; the view
    // may order its rows differently.
    const QModelIndex index = grid->MapFromSource(grid->SourceModel()->index(row, 0));
    ASSERT_TRUE(index.isValid());
    grid->setCurrentIndex(index);
    // The signal is emitted directly instead of sending mouse events, with the current row set
    // first as a real double click would leave it.
    emit grid->doubleClicked(index);

    QTreeWidgetItem* node = navigator->CategoryTree()->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isSelected());
    EXPECT_EQ(NodeObject(node), wiring);
    EXPECT_EQ(page_->ShownForum(), wiring);
    EXPECT_EQ(page_->ActiveSheet(), TForumsPage::TopicsSheet);
}

TEST_F(ForumPage, TheForumAlertAppearsOnceForTheUser) {
    std::vector<int> shown;
    QObject::connect(GetDesktopAlert(), &TDesktopAlert::Shown, [&shown](int index) { shown.push_back(index); });
    std::vector<std::string> opened;
    // The seam records each address in place of opening a browser, and returns true to report
    // success.
    CommandSeams().OpenUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    page_->ShowForum(Forum(1));
    page_->ForumTopicsFrame()->PageActivated();
    page_->ForumTopicsFrame()->PageActivated();
    ASSERT_EQ(shown, std::vector<int>{2});
    // The default passed is true, so reading false proves that the setting was written and is not
    // merely absent.
    EXPECT_FALSE(ApplicationData->GetSettings()->ReadBool("ForumAlert", true));
    // The alert window may be a child of the alert object or a top-level widget, so both places
    // are searched; if neither has it, the pointer stays null and the assertion stops the test.
    TDesktopAlertWindow* alert = GetDesktopAlert()->findChild<TDesktopAlertWindow*>();
    if (!alert)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if ((alert = qobject_cast<TDesktopAlertWindow*>(widget)))
                break;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Caption(), "12 Radi Dazuro");
    EXPECT_TRUE(alert->Text().startsWith("The Community section of "));
    EXPECT_TRUE(alert->Text().endsWith("an integration of 12 Radi Dazuro. Click here to visit the web site."));
    alert->Click();
    EXPECT_EQ(opened, std::vector<std::string>{SiteAddress("")});
}

// Of the seven links, only the http, https and mailto ones reach OpenUrl. The relative link has no
// scheme and is dropped like the file, javascript and smb ones.
TEST_F(ForumPage, LinksInPostsOpenOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    CommandSeams().OpenUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    page_->ShowForum(Forum(1));
    TThreadFrame* post = page_->ForumTopicsFrame()->ThreadFrames().at(0);
    for (const char* url : {"http://example.com/a", "https://example.com/b", "mailto:someone@example.com",
                            "file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "relative/page.html"})
        post->ThreadViewerHotSpotClick(QUrl(url));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/a", "https://example.com/b",
                                                "mailto:someone@example.com"}));
}

TEST_F(ForumPage, ClosedPostPanelReopensAtTheRememberedShare) {
    page_->ShowForum(Forum(1));
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    ASSERT_TRUE(frame->BottomPanel()->isVisibleTo(frame));
    frame->CloseButton()->click();
    EXPECT_FALSE(frame->BottomPanel()->isVisibleTo(frame));
    // Read after closing, so this is the remembered share and not the height of a hidden panel.
    // The later comparison is exact: reopening must not work the share out again from rounded
    // pixels.
    const double ratio = frame->PostPanelRatio();
    EXPECT_GT(ratio, 0.0);
    FocusTopic(5009);
    EXPECT_TRUE(frame->BottomPanel()->isVisibleTo(frame));
    EXPECT_EQ(frame->PostPanelRatio(), ratio);
}

// Checks nothing by itself; it saves pictures of the category, a topic and the editor at a fixed
// window size. The short waits let the event loop lay out and paint first.
TEST_F(ForumPage, Screenshots) {
    form_->resize(1200, 800);
    ShowAndActivate(*form_);
    page_->ShowForumCategory(CommunityData().GetForumStructure()->Categories().GetCount() == 0
                                 ? (Forum(1), CommunityData().GetForumStructure()->Categories().GetItem(0))
                                 : CommunityData().GetForumStructure()->Categories().GetItem(0));
    QTest::qWait(50);
    SaveWidgetShot(*page_, "forum-category");
    page_->ShowForum(Forum(1));
    FocusTopic(5001);
    QTest::qWait(100);
    SaveWidgetShot(*page_, "forum-topic");
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    // Item 1 is the second post, so topic 5001 needs at least two posts here.
    frame->Quote(frame->CurrentTopic(), frame->CurrentTopic()->Threads().GetItem(1));
    QTest::qWait(50);
    SaveWidgetShot(*page_, "forum-editor");
}

} // namespace
} // namespace torvane::test
