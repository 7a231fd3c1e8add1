#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/HostilePages.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/WidgetShot.h"
#include "utils/BoundedPage.h"
#include "utils/widgets/NoPictures.h"
#include "utils/widgets/uWebBrowserEx.h"

using namespace torvane;

namespace {

void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QCoreApplication::processEvents();
}

// Right-clicks the page in the middle and answers the pop-up that opened.
QWidget* RightClick(TWebBrowserEx& browser) {
    CloseMenus();
    const QPoint local = browser.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, browser.viewport()->mapToGlobal(local));
    QCoreApplication::sendEvent(browser.viewport(), &event);
    QCoreApplication::processEvents();
    return QApplication::activePopupWidget();
}

} // namespace

TEST(WebBrowserEx, HostInfoFlagsFollowTheBorderAndScrollBarChoices) {
    struct TCase {
        bool ScrollBars;
        bool Border;
        std::uint32_t Flags;
    };
    const TCase cases[] = {{true, true, 0x0}, {false, false, 0xC}, {false, true, 0x8}, {true, false, 0x4}};
    for (const auto& c : cases) {
        TWebBrowserEx browser;
        browser.SetShowScrollBars(c.ScrollBars);
        browser.SetShow3DBorder(c.Border);
        browser.SetCSS("body { margin: 0; }");
        TDocHostUIInfo info;
        info.Flags = 0xFFFF;
        ASSERT_EQ(browser.UIHandler().GetHostInfo(info), S_OK);
        EXPECT_EQ(info.Size, 20u);
        EXPECT_EQ(info.Flags, c.Flags) << c.ScrollBars << c.Border;
        EXPECT_EQ(info.DoubleClick, 0u);
        EXPECT_EQ(info.HostCss, "body { margin: 0; }");
        EXPECT_EQ(info.HostNS, "");

        // The view takes its look from that information.
        EXPECT_EQ(browser.frameShape() == QFrame::NoFrame, !c.Border);
        const auto expected = c.ScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        EXPECT_EQ(browser.verticalScrollBarPolicy(), expected);
        EXPECT_EQ(browser.horizontalScrollBarPolicy(), expected);
    }

    // A view created with default settings has the border and scroll bars.
    TWebBrowserEx plain;
    EXPECT_TRUE(plain.Show3DBorder());
    EXPECT_TRUE(plain.ShowContextMenu());
    EXPECT_TRUE(plain.ShowScrollBars());
    EXPECT_EQ(plain.CSS(), "");
    EXPECT_NE(plain.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(plain.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(WebBrowserEx, LoadFromStringAndTheStyleSheet) {
    TWebBrowserEx browser;
    browser.LoadFromString("<html><body><p>Gr\xC3\xBC\xC3\x9F"
                           "e aus der Werkstatt</p></body></html>");
    EXPECT_EQ(browser.toPlainText(), QString::fromUtf8("Grüße aus der Werkstatt"));
    browser.LoadFromString("");
    EXPECT_EQ(browser.toPlainText(), "") << "an empty text shows an empty page";

    browser.LoadFromString("<p>Release notes</p>");
    browser.SetCSS("");
    EXPECT_EQ(browser.toPlainText(), "Release notes") << "the same value changes nothing";
    browser.SetCSS("body { cursor: wait; }");
    EXPECT_EQ(browser.toPlainText(), "") << "another value blanks the page";
    browser.LoadFromString("<p>Release notes</p>");
    EXPECT_EQ(browser.toPlainText(), "Release notes");
    browser.SetShowScrollBars(false);
    EXPECT_EQ(browser.toPlainText(), "");

    // The style sheet applies to every page shown afterwards.
    browser.SetCSS("p { color: #c00000; }");
    browser.LoadFromString("<p>Warning</p>");
    const QTextBlock block = browser.document()->firstBlock();
    ASSERT_TRUE(block.isValid());
    EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), QColor(0xc0, 0, 0));
}

TEST(WebBrowserEx, ContextMenuIsTheViewsOwnThePopupMenuOrNone) {
    TWebBrowserEx browser;
    browser.resize(300, 200);
    browser.LoadFromString("<p>Some text</p>");
    ASSERT_TRUE(test::ShowAndActivate(browser));

    QWidget* own = RightClick(browser);
    EXPECT_NE(own, nullptr) << "on: the view's own menu";
    EXPECT_EQ(browser.UIHandler().ShowContextMenu(QPoint(1, 1)), S_FALSE);

    browser.SetShowContextMenu(false);
    EXPECT_EQ(RightClick(browser), nullptr) << "off without a popup menu: no menu at all";

    QMenu popup;
    popup.addAction("Print");
    browser.SetPopupMenu(&popup);
    QWidget* shown = RightClick(browser);
    EXPECT_EQ(shown, &popup);
    EXPECT_TRUE(popup.isVisible());
    const QPoint expected = browser.viewport()->mapToGlobal(browser.viewport()->rect().center());
    EXPECT_LE((popup.pos() - expected).manhattanLength(), 2) << "opens at the mouse position";
    CloseMenus();
}

TEST(WebBrowserEx, LinksAreReportedNotFollowed) {
    TWebBrowserEx browser;
    browser.resize(300, 200);
    browser.LoadFromString("<p><a href=\"https://example.com/docs/install.pdf\">Install guide</a></p>");
    ASSERT_TRUE(test::ShowAndActivate(browser));
    QSignalSpy spy(&browser, &QTextBrowser::anchorClicked);

    QTextCursor cursor(browser.document());
    cursor.setPosition(3);
    const QPoint onLink = browser.cursorRect(cursor).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUrl(), QUrl("https://example.com/docs/install.pdf"));
    EXPECT_EQ(browser.toPlainText(), "Install guide") << "the page stays";
    EXPECT_TRUE(browser.source().isEmpty());
}

TEST(WebBrowserEx, APagesPicturesAreNotReadFromTheFilesItNames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("bezel.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file, "PNG"));
    TWebBrowserEx browser;
    browser.resize(300, 200);
    browser.document()->setBaseUrl(QUrl::fromLocalFile(folder.path() + "/"));
    // By its address, by its path, and relative to the page: a page from
    // outside could name any file so, a device among them.
    for (const QUrl& name : {QUrl::fromLocalFile(file), QUrl(file), QUrl("bezel.png")}) {
        browser.LoadFromString("<p>Bezel: <img src=\"" + name.toString().toStdString() + "\"></p>");
        browser.document()->size();
        // The view's answer: a transparent dot, never the file.
        const QVariant resource = browser.document()->resource(QTextDocument::ImageResource, name);
        EXPECT_EQ(resource.value<QImage>().size(), QSize(1, 1)) << name.toString().toStdString();
    }
}

// The colour the page gives the paragraph holding Text.
static QColor ColourOf(const TWebBrowserEx& browser, const QString& text) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        if (block.text().contains(text))
            return block.begin().fragment().charFormat().foreground().color();
    return {};
}

// Pages that name files as sheets, imports and pictures: devices, pipes,
// 2 GB sparse files, links, files beside the page, the page's own files.
// Bounded (LoadFromString) or read by Qt as they are (setHtml: the view
// answers what Qt asks), each shows at once with nothing of them.
TEST(WebBrowserEx, NothingAPageNamesIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = test::MakePageFolder(dir.path().toStdString());
    std::vector<std::string> addresses = test::HostilePageAddresses(folder);
    for (const char* own : {"own.png", "own.css"}) {
        addresses.push_back(own);
        addresses.push_back(folder + own);
    }
    TWebBrowserEx browser;
    browser.resize(300, 200);
    browser.show();
    browser.document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
    // A device or a 2 GB sparse file read whole would take gigabytes.
    [[maybe_unused]] const std::optional<long long> rise = test::PeakResidentRise([&] {
        for (const std::string& address : addresses)
            for (const bool bounded : {true, false}) {
                const std::string name = address + (bounded ? " (bounded)" : " (as it is)");
                if (bounded)
                    browser.LoadFromString(test::HostilePage(address));
                else
                    browser.setHtml(QString::fromStdString(test::HostilePage(address)));
                browser.document()->size();
                QCoreApplication::processEvents();
                EXPECT_TRUE(browser.toPlainText().contains("Wiring")) << name;
                EXPECT_NE(ColourOf(browser, "Wiring"), test::kOutsideSheetColour) << name;
                // Whatever was answered for the address (the document keeps the
                // first answer, of any kind), no file; and the pictures are never
                // drawn by Qt's drawer, which reads a file by its name.
                const QVariant answer =
                    browser.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(address)));
                EXPECT_TRUE(answer.value<QImage>().size() == QSize(1, 1) || answer.toByteArray().isEmpty()) << name;
                EXPECT_NE(dynamic_cast<TNoPictures*>(
                              browser.document()->documentLayout()->handlerForObject(QTextFormat::ImageObject)),
                          nullptr)
                    << name;
                // A copy of the page (printing makes one) is drawn by Qt's own
                // drawer, which the view gives a dot.
                const std::unique_ptr<QTextDocument> copy(browser.document()->clone(browser.document()));
                copy->setTextWidth(300);
                EXPECT_GT(copy->size().height(), 0) << name;
            }
    });
#ifndef __SANITIZE_ADDRESS__
    if (rise) {
        EXPECT_LT(*rise, 64 << 20);
    }
#endif
}

// A page from outside may be as large as what brought it: its beginning is
// shown, and says that the rest is not.
TEST(WebBrowserEx, ALongPageIsCutWithTheNotice) {
    TWebBrowserEx browser;
    browser.LoadFromString(test::OneParagraph(4'000'000));
    EXPECT_TRUE(browser.toPlainText().startsWith("begin"));
    EXPECT_TRUE(browser.toPlainText().endsWith(kPageCutNotice));
    browser.LoadFromString("<p>" + test::OneParagraph(100'000) + "</p>");
    EXPECT_FALSE(browser.toPlainText().contains(kPageCutNotice));
}
