// Forum texts as long as a content server cares to make them, on the forum's
// window paths beyond the post view: a quote or an edit of a long post in
// the editor, and the lines that show a topic's, a forum's or a category's
// texts (the topic header, the grids, the community navigator).
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fCategoriesBase.h"
#include "app/shell/fMain.h"
#include "community/ForumGridModels.h"
#include "community/core/ForumLabels.h"
#include "community/core/PostEditorText.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/core/uPostEditing.h"
#include "community/fForumPost.h"
#include "community/fForumTopics.h"
#include "community/fThread.h"
#include "server/ForumService.h"
#include "tests/community/ForumViewsFixture.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/WidgetShot.h"
#include "utils/PlainTextFit.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

class LongForumTexts : public ForumViewsFixture {
protected:
    TForumTopicsFrame* Frame() const { return page_->ForumTopicsFrame(); }
    TForumPostFrame* Editor() const { return Frame()->ForumPostFrame(); }
    // The post frame of the user's own post in the shown topic.
    TThreadFrame* OwnPost() const {
        for (TThreadFrame* post : Frame()->ThreadFrames())
            if (post->Thread()->AuthorId() == 1001)
                return post;
        return nullptr;
    }
};

// A text of about Bytes made by the stand-in's database, "begin" first.
std::string LongSqlText(int bytes) {
    return "'begin ' || replace(hex(zeroblob(" + std::to_string(bytes / 3) + ")), '00', 'ab ')";
}

// The editor's body box lays out its lines within the caps of a plain text
// view.
void ExpectLinesWithinTheCaps(const QPlainTextEdit& memo, const std::string& context) {
    const TPlainTextLimits caps = PostEditorLines();
    EXPECT_TRUE(FitPlainText(S(memo.toPlainText()), caps).Fits()) << context;
    EXPECT_LE(memo.document()->blockCount(), caps.MaxLines + 1) << context;
}

// Posts far longer than the editor lays out in time, quoted: the editor
// holds their beginning, well formed, says that the rest is left out, and
// posts what it shows; an ordinary post is quoted whole without a notice.
TEST_F(LongForumTexts, AQuoteOfAPostTooLongForTheEditorHoldsItsBeginningAndSaysSo) {
    page_->ShowForum(Forum(1));
    FocusTopic(5001);
    ThvTopic* topic = Frame()->CurrentTopic();
    TThreadFrame* quoted = Frame()->ThreadFrames().at(1);
    QLabel* notice = Editor()->findChild<QLabel*>("NoticeLabel");
    ASSERT_NE(notice, nullptr);
    struct TCase {
        std::string Name;
        std::string Body;
        std::string Author;
        bool Cut;
    };
    std::vector<TCase> cases;
    for (const THostileRichText& text : HostileLongTexts())
        cases.push_back({text.Name, text.Html, "mallory", true});
    cases.push_back({"a remote call's frame (128 MiB)", OneParagraph(std::size_t(128) << 20), "mallory", true});
    cases.push_back({"an author of 1 MB", "begin: redo the learn.", OneParagraph(1 << 20), true});
    cases.push_back({"an ordinary post", "begin: redo the learn with the key in the ignition.", "kwells", false});
    for (const TCase& c : cases) {
        Frame()->SetActiveSheet(TForumTopicsFrame::ListSheet);
        quoted->Thread()->SetBody(c.Body);
        quoted->Thread()->SetAuthor(c.Author);
        quoted->QuoteButtonClick();
        ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::PostSheet) << c.Name;
        ASSERT_EQ(Editor()->Mode(), TForumPostFrame::QuoteMode) << c.Name;
        const QString shown = Editor()->PostMemo()->toPlainText();
        EXPECT_TRUE(shown.startsWith(Q("[QUOTE=" + ForumLabelText(c.Author) + "]begin"))) << c.Name;
        EXPECT_TRUE(shown.trimmed().endsWith("[/QUOTE]")) << c.Name;
        ExpectLinesWithinTheCaps(*Editor()->PostMemo(), c.Name);
        EXPECT_EQ(notice->isVisibleTo(Editor()), c.Cut) << c.Name;
        if (c.Cut) {
            EXPECT_EQ(notice->text(), kQuoteCutNotice) << c.Name;
        }
    }

    // What the editor shows of a post of 4 MB is what is posted.
    quoted->Thread()->SetBody(OneParagraph(4000000));
    quoted->QuoteButtonClick();
    const std::string shown = S(Editor()->PostMemo()->toPlainText());
    Editor()->SaveButton()->click();
    ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::ListSheet);
    const ThvThreadList& posts = topic->Threads();
    const std::string& posted = posts.GetItem(posts.GetCount() - 1)->Body();
    EXPECT_TRUE(posted == EditTextToPostBody(shown)) << posted.size() << " bytes posted of " << shown.size();
}

// An edit saves the editor's text over the whole post: a post (or a
// subject) the editor cannot hold whole is refused with a message, the
// list stays and the editor keeps what it held; nothing is sent. One it
// holds is edited as before.
TEST_F(LongForumTexts, AnEditOfAPostTheEditorCannotHoldWholeIsRefused) {
    page_->ShowForum(Forum(11));
    FocusTopic(5025);
    TThreadFrame* own = OwnPost();
    ASSERT_NE(own, nullptr);
    ThvThread& post = *own->Thread();
    const std::string subject = post.Subject();
    Frame()->Reply(Frame()->CurrentTopic());
    Editor()->PostMemo()->setPlainText("A reply being written.");
    Frame()->SetActiveSheet(TForumTopicsFrame::ListSheet);
    const struct {
        const char* Name;
        std::string Body;
        std::string Subject;
        const char* Refusal;
    } cases[] = {
        {"one paragraph of 4 MB", OneParagraph(4000000), subject, kPostTooLongToEdit},
        {"a remote call's frame (128 MiB)", OneParagraph(std::size_t(128) << 20), subject, kPostTooLongToEdit},
        {"40,000 short lines", "begin" + RepeatText("<br>a", 40000), subject, kPostTooLongToEdit},
        // Past the 32,767 characters a line box holds: it kept their
        // beginning, and saving sent that as the subject.
        {"a subject of 40,000 characters", "begin", std::string(40000, 's'), kPostTooLongToEdit},
        // Lines that take far longer to lay out than their length.
        {"one letter under 32,000 marks", "begin a" + RepeatText("\xCC\x81", 32000), subject, kPostTooCostlyToEdit},
        {"letters of two alphabets in turn", "begin " + RepeatText("a\xD0\xB6", 20000), subject, kPostTooCostlyToEdit},
        {"a word of 40,000 letters", "begin " + std::string(40000, 'w'), subject, kPostTooCostlyToEdit},
    };
    for (const auto& c : cases) {
        post.SetBody(c.Body);
        post.SetSubject(c.Subject);
        dialogs_->Clear();
        own->EditButtonClick();
        ASSERT_EQ(dialogs_->Shown().size(), 1u) << c.Name;
        EXPECT_EQ(dialogs_->Shown()[0].Options.Content, c.Refusal) << c.Name;
        EXPECT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::ListSheet) << c.Name;
        EXPECT_EQ(Editor()->Mode(), TForumPostFrame::ReplyMode) << c.Name;
        EXPECT_EQ(Editor()->PostMemo()->toPlainText(), "A reply being written.") << c.Name;
    }
    EXPECT_EQ(Calls("EditThread"), 0);

    // A long address and many lines the editor holds whole.
    const std::string body =
        "See http://example.com/kits/" + std::string(300, 'k') + RepeatText("<br>Keep the bezel clips.", 20000);
    post.SetBody(body);
    post.SetSubject(subject);
    dialogs_->Clear();
    own->EditButtonClick();
    EXPECT_TRUE(dialogs_->Shown().empty());
    ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::PostSheet);
    EXPECT_EQ(Editor()->Mode(), TForumPostFrame::EditMode);
    EXPECT_EQ(Editor()->PostMemo()->toPlainText(), Q(PostBodyToEditText(body)).replace("\r\n", "\n"));
    EXPECT_FALSE(Editor()->findChild<QLabel*>("NoticeLabel")->isVisibleTo(Editor()));
}

// A paragraph of Chars characters, words and blanks in turn.
std::string Paragraph(std::size_t chars) { return RepeatText("ignition ", int(chars / 9 + 1)).substr(0, chars); }

// The editor sends no post that an edit would refuse to load: the post
// stays in the editor, a message says what to shorten, nothing is sent.
TEST_F(LongForumTexts, APostAnEditCouldNotLoadIsNeverSent) {
    page_->ShowForum(Forum(11));
    FocusTopic(5025);
    ThvTopic* topic = Frame()->CurrentTopic();
    ASSERT_NE(topic, nullptr);
    // A paragraph of letters of two alphabets in turn among short ones.
    const std::string twoAlphabets = RepeatText("a\xD0\xB6", 20000);
    const std::string costlyParagraph = "Wiring notes.\n" + twoAlphabets + "\nThat is all.";
    const struct {
        const char* Name;
        TForumPostFrame::TMode Mode;
        std::string Subject;
        std::string Body;
        const char* Refusal;
    } cases[] = {
        {"a reply of letters of two alphabets in turn", TForumPostFrame::ReplyMode, "", twoAlphabets,
         kPostTooCostlyForEditor},
        {"a reply with a costly paragraph among short ones", TForumPostFrame::ReplyMode, "", costlyParagraph,
         kPostTooCostlyForEditor},
        {"a quote followed by a costly paragraph", TForumPostFrame::QuoteMode, "", costlyParagraph,
         kPostTooCostlyForEditor},
        {"a new topic of a costly paragraph", TForumPostFrame::NewTopicMode, "Relay wiring", costlyParagraph,
         kPostTooCostlyForEditor},
        {"a word of 40,000 letters", TForumPostFrame::ReplyMode, "", "See " + std::string(40000, 'w'),
         kPostTooCostlyForEditor},
        {"a letter under 4,000 marks", TForumPostFrame::ReplyMode, "", "See a" + RepeatText("\xCC\x81", 4000),
         kPostTooCostlyForEditor},
        {"a subject of letters of two alphabets in turn", TForumPostFrame::NewTopicMode, twoAlphabets.substr(0, 30000),
         "Relay wiring", kPostTooCostlyForEditor},
        // Short lines, but past 1 MiB once the forum's encoding spells
        // every ampersand out.
        {"400 KB of ampersands", TForumPostFrame::ReplyMode, "", RepeatText(RepeatText("& ", 1000) + "\n", 200),
         kPostTooLongForEditor},
    };
    for (const auto& c : cases) {
        if (c.Mode == TForumPostFrame::NewTopicMode)
            Frame()->NewTopic(Forum(11));
        else if (c.Mode == TForumPostFrame::QuoteMode)
            Frame()->Quote(topic, topic->Threads().GetItem(0));
        else
            Frame()->Reply(topic);
        ASSERT_EQ(Editor()->Mode(), c.Mode) << c.Name;
        if (!c.Subject.empty())
            Editor()->SubjectEdit()->setText(Q(c.Subject));
        const QString typed = Editor()->PostMemo()->toPlainText() + Q(c.Body);
        Editor()->PostMemo()->setPlainText(typed);
        dialogs_->Clear();
        Editor()->SaveButton()->click();
        ASSERT_EQ(dialogs_->Shown().size(), 1u) << c.Name;
        EXPECT_EQ(dialogs_->Shown()[0].Options.Content, c.Refusal) << c.Name;
        EXPECT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::PostSheet) << c.Name;
        EXPECT_EQ(Editor()->PostMemo()->toPlainText(), typed) << c.Name;
    }
    EXPECT_EQ(Calls("AddTopic") + Calls("ReplyTopic"), 0);
}

// Replies of one long paragraph of prose, up to the longest post the forum
// takes, are posted as they are and their author can edit them whole; an
// edit that adds lines too costly for the editor to lay out is not saved,
// one of prose is.
TEST_F(LongForumTexts, ALongParagraphOfProseIsPostedAndCanBeEditedWhole) {
    page_->ShowForum(Forum(11));
    FocusTopic(5025);
    // The forum's largest body, less the program's signature and a margin.
    const std::size_t forum = server::kMaxPostBodyBytes - std::string(kAppSignature).size() - 64;
    for (const std::size_t chars : {std::size_t(7000), std::size_t(16384), forum}) {
        const std::string paragraph = Paragraph(chars);
        const std::string name = std::to_string(chars) + " characters";
        Frame()->Reply(Frame()->CurrentTopic());
        Editor()->PostMemo()->setPlainText(Q(paragraph));
        dialogs_->Clear();
        const int replies = Calls("ReplyTopic");
        Editor()->SaveButton()->click();
        EXPECT_TRUE(dialogs_->Shown().empty()) << name;
        ASSERT_EQ(Calls("ReplyTopic"), replies + 1) << name;
        ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::ListSheet) << name;

        TThreadFrame* posted = Frame()->ThreadFrames().back();
        ASSERT_EQ(posted->Thread()->AuthorId(), 1001) << name;
        EXPECT_EQ(posted->Thread()->Body(), EditTextToPostBody(paragraph)) << name;
        posted->EditButtonClick();
        EXPECT_TRUE(dialogs_->Shown().empty()) << name;
        ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::PostSheet) << name;
        ASSERT_EQ(Editor()->Mode(), TForumPostFrame::EditMode) << name;
        EXPECT_EQ(Editor()->PostMemo()->toPlainText(), Q(paragraph)) << name;
        EXPECT_FALSE(Editor()->NoticeLabel()->isVisibleTo(Editor())) << name;
        Frame()->SetActiveSheet(TForumTopicsFrame::ListSheet);
    }

    TThreadFrame* posted = Frame()->ThreadFrames().back();
    posted->EditButtonClick();
    const std::string paragraph = S(Editor()->PostMemo()->toPlainText());
    Editor()->PostMemo()->setPlainText(Q(paragraph + "\n" + RepeatText("a\xD0\xB6", 20000)));
    dialogs_->Clear();
    Editor()->SaveButton()->click();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(dialogs_->Shown()[0].Options.Content, kPostTooCostlyForEditor);
    EXPECT_EQ(Calls("EditThread"), 0);

    Editor()->PostMemo()->setPlainText(Q(paragraph.substr(0, paragraph.size() - 200) + " And the ground wire."));
    Editor()->SaveButton()->click();
    EXPECT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(Calls("EditThread"), 1);
    EXPECT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::ListSheet);
}

// The text pixels (darker than the page's light background) of Picture from
// column X on.
int TextPixelsFrom(const QImage& picture, int x) {
    int pixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int column = std::max(x, 0); column < picture.width(); ++column)
            pixels += qGray(picture.pixel(column, y)) < 128 ? 1 : 0;
    return pixels;
}

// A post's page laid out as the view lays it out, drawn whole, wider than
// the view: its text pixels past the view's width are text the view cuts.
QImage DrawnPage(TThreadFrame& post, int extraWidth) {
    QTextDocument& page = *post.Viewer()->document();
    const QSizeF laidOut = page.size();
    QImage picture(int(std::ceil(laidOut.width())) + extraWidth, int(std::ceil(laidOut.height())),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    page.drawContents(&painter);
    return picture;
}

// Lets the stack of posts settle: its frames all made, their pages laid out
// again at their widths, the scroll bar shown, nothing moving any more.
void LetTheStackSettle(TForumTopicsFrame& frame) {
    frame.FinishThreadFrames();
    auto* box = frame.findChild<QScrollArea*>("ThreadsScrollBox");
    std::vector<int> last;
    for (int round = 0; round < 100; ++round) {
        QTest::qWait(20);
        std::vector<int> now{box->viewport()->width(), box->widget()->width(), box->widget()->height()};
        for (TThreadFrame* post : frame.ThreadFrames())
            now.insert(now.end(), {post->width(), post->height(), int(post->Viewer()->document()->textWidth())});
        if (now == last)
            return;
        last = std::move(now);
    }
}

// Every post of the stack lies inside what is in sight, none of its text
// under the stack's scroll bar, and every line of its page inside its view.
void ExpectPostsInsideTheView(TForumTopicsFrame& frame, const std::string& name) {
    auto* box = frame.findChild<QScrollArea*>("ThreadsScrollBox");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->verticalScrollBar()->isVisible()) << name;
    const int inSight = box->viewport()->width();
    const QImage stack = GrabWidget(*box->widget());
    EXPECT_LE(stack.width(), inSight) << name;
    EXPECT_EQ(TextPixelsFrom(stack, inSight), 0) << name;
    for (TThreadFrame* post : frame.ThreadFrames()) {
        const QRect view(post->Viewer()->mapTo(box->widget(), QPoint(0, 0)), post->Viewer()->size());
        EXPECT_LE(view.right(), inSight - 1) << name;
        const QImage page = DrawnPage(*post, 200);
        EXPECT_EQ(TextPixelsFrom(page, post->Viewer()->viewport()->width()), 0)
            << name << ": laid out at " << post->Viewer()->document()->textWidth() << " pixels in a view of "
            << post->Viewer()->viewport()->width();
        EXPECT_GT(TextPixelsFrom(page, 0), 0) << name;
        // Its last lines too: the view is as high as the page.
        EXPECT_GE(post->Viewer()->viewport()->height(), page.height()) << name;
    }
}

// Long posts of one paragraph, in the stack of posts at two widths, as a
// topic opens with them, as replies come in and laid out again at the
// other width: every line of a post lies inside the view, none under the
// stack's scroll bar.
TEST_F(LongForumTexts, ALongPostsLinesStayInsideTheViewAtAnyWidth) {
    ExecuteSql("UPDATE forum_posts SET body = " + LongSqlText(7000) + " WHERE thread_id = 7001");
    ExecuteSql("UPDATE forum_posts SET body = " + LongSqlText(16000) + " WHERE thread_id = 7002");
    for (const int width : {1200, 760}) {
        const std::string at = std::to_string(width) + " pixels";
        CloseMainWindow();
        ASSERT_TRUE(StartMainWindow());
        page_ = form_->OpenPage<TForumsPage>();
        ASSERT_NE(page_, nullptr);
        form_->resize(width, 800);
        ASSERT_TRUE(ShowAndActivate(*form_));
        page_->ShowForum(Forum(1));
        FocusTopic(5001);
        LetTheStackSettle(*Frame());
        ExpectPostsInsideTheView(*Frame(), at + ", a topic opened");
        SaveWidgetShot(*form_, "forum-long-post-" + std::to_string(width));

        page_->ShowForum(Forum(11));
        FocusTopic(5025);
        for (const std::size_t chars : {std::size_t(7000), std::size_t(16000)}) {
            const std::string name = at + ", a reply of " + std::to_string(chars) + " characters";
            Frame()->Reply(Frame()->CurrentTopic());
            Editor()->PostMemo()->setPlainText(Q(Paragraph(chars)));
            Editor()->SaveButton()->click();
            ASSERT_EQ(Frame()->ActiveSheet(), TForumTopicsFrame::ListSheet) << name;
            LetTheStackSettle(*Frame());
            ExpectPostsInsideTheView(*Frame(), name);
        }
        form_->resize(width == 1200 ? 760 : 1200, 800);
        LetTheStackSettle(*Frame());
        ExpectPostsInsideTheView(*Frame(), at + ", then laid out again at the other width");
    }
}

// A topic whose subject and author are as long as a forum lets its authors
// write a subject (296 characters) holds the main window no wider than a short
// one does, at its least width and while it is shown: the header's lines
// take the room they have.
TEST_F(LongForumTexts, ALongTopicSubjectNeverWidensTheMainWindow) {
    std::string longSubject;
    while (longSubject.size() < 296)
        longSubject += "Amplifier wiring ";
    longSubject.resize(296);
    const auto shownWith = [&](const std::string& subject, int& leastWidth, int& width) {
        ExecuteSql("UPDATE forum_topics SET subject = '" + subject + "', author = '" + subject +
                   "' WHERE topic_id = 5001");
        CloseMainWindow();
        ASSERT_TRUE(StartMainWindow());
        page_ = form_->OpenPage<TForumsPage>();
        ASSERT_NE(page_, nullptr);
        form_->resize(1000, 700);
        ASSERT_TRUE(ShowAndActivate(*form_));
        page_->ShowForum(Forum(1));
        FocusTopic(5001);
        LetTheStackSettle(*Frame());
        QCoreApplication::processEvents();
        const auto* label = Frame()->findChild<QLabel*>("SubjectLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().startsWith(Q(subject.substr(0, 40)))) << S(label->text());
        leastWidth = form_->minimumSizeHint().width();
        width = form_->width();
    };
    int shortLeast = 0;
    int shortWidth = 0;
    shownWith("Amp", shortLeast, shortWidth);
    int longLeast = 0;
    int longWidth = 0;
    shownWith(longSubject, longLeast, longWidth);
    EXPECT_EQ(longLeast, shortLeast);
    EXPECT_EQ(longWidth, 1000);
    EXPECT_EQ(shortWidth, 1000);
}

// A topic, its forum and its category named and described at 1 MB each:
// the topic's header, the topic and forum grids and the community
// navigator show each text's beginning, and labels take forum texts as
// plain text, never as rich text (whose pictures Qt would read).
TEST_F(LongForumTexts, LongTopicForumAndCategoryTextsAreCutWhereALineShowsThem) {
    const std::string longText = LongSqlText(1 << 20);
    ExecuteSql("UPDATE forum_topics SET subject = " + longText + ", author = " + longText + " WHERE topic_id = 5001");
    ExecuteSql("UPDATE forums SET name = " + longText + ", description = " + longText + " WHERE forum_id = 1");
    ExecuteSql("UPDATE forum_categories SET name = " + longText +
               " WHERE category_id = (SELECT category_id FROM forums WHERE forum_id = 1)");
    // The forum tree as a new start reads it.
    CloseMainWindow();
    ASSERT_TRUE(StartMainWindow());
    page_ = form_->OpenPage<TForumsPage>();
    ASSERT_NE(page_, nullptr);
    page_->resize(900, 700);
    const auto expectCut = [](const QString& text, const std::string& where) {
        EXPECT_TRUE(text.startsWith("begin")) << where;
        EXPECT_LE(text.size(), qsizetype(kMaxForumLabelChars + 3)) << where;
    };

    ThvForum* remote = Forum(1);
    ASSERT_NE(remote, nullptr);
    ThvForumCategory* category = nullptr;
    int forumRow = -1;
    ThvForumCategoryList& categories = CommunityData().GetForumStructure()->Categories();
    for (int c = 0; c < categories.GetCount(); ++c)
        for (int f = 0; f < categories.GetItem(c)->Forums().GetCount(); ++f)
            if (categories.GetItem(c)->Forums().GetItem(f) == remote) {
                category = categories.GetItem(c);
                forumRow = f;
            }
    ASSERT_NE(category, nullptr);

    page_->ShowForumCategory(category);
    TForumsModel* forums = page_->ForumsView();
    expectCut(forums->index(forumRow, TForumsModel::ForumColumn).data().toString(), "forum grid: name");
    expectCut(forums->index(forumRow, TForumsModel::ForumColumn).data(kPreviewRole).toString(),
              "forum grid: description");

    page_->ShowForum(remote);
    FocusTopic(5001);
    const int topicRow = remote->Topics().IndexOfTopicId(5001);
    TTopicsModel* topics = Frame()->TopicsView();
    expectCut(topics->index(topicRow, TTopicsModel::SubjectColumn).data().toString(), "topic grid: subject");
    expectCut(topics->index(topicRow, TTopicsModel::SubjectColumn).data(kPreviewRole).toString(), "topic grid: author");
    for (const char* name : {"SubjectLabel", "FromLabel", "ForumLabel"}) {
        auto* label = Frame()->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        expectCut(label->text(), name);
    }
    for (const char* name : {"SubjectLabel", "FromLabel", "DateLabel", "ForumLabel"})
        EXPECT_EQ(Frame()->findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;
    ASSERT_FALSE(Frame()->ThreadFrames().empty());
    for (const char* name : {"AuthorLabel", "PostedLabel"})
        EXPECT_EQ(Frame()->ThreadFrames().front()->findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;

    form_->SetActiveNavigationGroup("CommunityGroup");
    auto* navigator = dynamic_cast<TCategoriesBaseFrame*>(form_->GroupFrame("CommunityGroup"));
    ASSERT_NE(navigator, nullptr);
    int longNodes = 0;
    navigator->CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
        EXPECT_LE(node->text(0).size(), qsizetype(kMaxForumLabelChars + 3)) << S(node->text(0).left(40));
        longNodes += node->text(0).startsWith("begin") ? 1 : 0;
    });
    EXPECT_EQ(longNodes, 2) << "the category and the forum";
}

} // namespace
} // namespace torvane::test
