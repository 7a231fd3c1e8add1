// Pages from outside in their view: a page of a folder shows that folder's
// own picture and sheets (imports included), and nothing a page names
// elsewhere is read, whether as a sheet, an import or a picture: devices,
// pipes, huge sparse files, links, files beside the folder, addresses on
// the web. A page without a folder reads no file at all.
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/PageView.h"
#include "tests/support/DrawnDocument.h"
#include "tests/support/HostilePages.h"

namespace torvane {
namespace {

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = test::MakePageFolder(dir_.path().toStdString());
        view_.resize(500, 400);
    }

    QUrl PageAddress() const { return QUrl::fromLocalFile(QString::fromStdString(folder_ + "page.htm")); }

    // Shows Html as a page of the folder, or as one without a folder.
    void Show(const std::string& html, bool ofTheFolder) {
        std::optional<TPageFolder> folder;
        if (ofTheFolder)
            folder.emplace(QString::fromStdString(folder_));
        view_.ShowPage(folder ? BoundFolderPage(html, PageAddress(), *folder) : BoundPage(html), PageAddress(), folder);
    }

    // Lays the page out and runs the workers until its pictures are in.
    TDocumentPictures& WaitForPictures() {
        TDocumentPictures* pictures = TDocumentPictures::Of(*view_.document());
        EXPECT_NE(pictures, nullptr);
        view_.document()->size();
        for (int round = 0; round < 100 && pictures->Pending() > 0; ++round) {
            WaitForBackgroundWork();
            QApplication::processEvents();
        }
        EXPECT_EQ(pictures->Pending(), 0);
        return *pictures;
    }

    // The colour the page gives the paragraph holding Text.
    QColor ColourOf(const QString& text) const {
        for (QTextBlock block = view_.document()->begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                    if (fragment.fragment().text().contains(text))
                        return fragment.fragment().charFormat().foreground().color();
        return {};
    }

    QTemporaryDir dir_;
    std::string folder_;
    TPageView view_;
};

TEST_F(PageViewTest, APageOfAFolderShowsItsOwnPictureAndSheets) {
    Show(test::OwnPicturePage(), true);
    EXPECT_EQ(WaitForPictures().Picture("own.png").size(), QSize(test::kOwnPictureWidth, test::kOwnPictureHeight));
    EXPECT_EQ(ColourOf("Wiring"), test::kOwnSheetColour);
    EXPECT_EQ(ColourOf("Imported"), test::kImportedSheetColour);

    // The same page from the web: nothing of the folder.
    Show(test::OwnPicturePage(), false);
    EXPECT_TRUE(view_.toPlainText().contains("Wiring"));
    EXPECT_TRUE(WaitForPictures().Picture("own.png").isNull());
    EXPECT_NE(ColourOf("Wiring"), test::kOwnSheetColour);
    EXPECT_NE(ColourOf("Imported"), test::kImportedSheetColour);
}

TEST_F(PageViewTest, NothingAPageNamesOutsideItsFolderIsRead) {
    for (const std::string& address : test::HostilePageAddresses(folder_))
        for (const bool ofTheFolder : {true, false}) {
            const std::string name = address + (ofTheFolder ? " (a page of the folder)" : " (a page from the web)");
            Show(test::HostilePage(address), ofTheFolder);
            EXPECT_TRUE(view_.toPlainText().contains("Wiring")) << name;
            // Qt's own picture drawer would read what it cannot decode by name.
            EXPECT_NE(dynamic_cast<TDocumentPictures*>(
                          view_.document()->documentLayout()->handlerForObject(QTextFormat::ImageObject)),
                      nullptr)
                << name;
            const TDocumentPictures& pictures = WaitForPictures();
            EXPECT_TRUE(pictures.Picture(QString::fromStdString(address)).isNull()) << name;
            EXPECT_EQ(pictures.Counts().Decoded, 0) << name;
            EXPECT_NE(ColourOf("Wiring"), test::kOutsideSheetColour) << name;
            // Nor does a copy of the page (printing makes one), drawn by Qt's
            // own drawer.
            const std::unique_ptr<QTextDocument> copy(view_.document()->clone(view_.document()));
            copy->setTextWidth(400);
            EXPECT_GT(copy->size().height(), 0) << name;
        }
}

TEST_F(PageViewTest, TheViewAnswersEveryResourceItselfWithoutReadingIt) {
    const QString pipe = QString::fromStdString(folder_ + "pipe.css");
    const QString own = QString::fromStdString(folder_ + "own.css");
    for (const int type :
         {int(QTextDocument::HtmlResource), int(QTextDocument::ImageResource), int(QTextDocument::StyleSheetResource),
          int(QTextDocument::MarkdownResource), int(QTextDocument::UserResource)}) {
        // A document keeps what it was answered by address, whatever the type.
        Show(test::OwnPicturePage(), true);
        WaitForPictures();
        for (const QUrl& name : {QUrl::fromLocalFile(pipe), QUrl(pipe), QUrl("pipe.png"), QUrl("file:///dev/zero"),
                                 QUrl::fromLocalFile(own)}) {
            const QVariant answer = view_.document()->resource(type, name);
            const std::string what = std::to_string(type) + " " + name.toString().toStdString();
            ASSERT_TRUE(answer.isValid()) << what;
            if (type == QTextDocument::ImageResource) {
                EXPECT_EQ(answer.value<QImage>().size(), QSize(1, 1)) << what;
            } else {
                EXPECT_TRUE(answer.toByteArray().isEmpty()) << what;
            }
        }
    }
    // A copy of the page (for printing) gets the pictures that arrived.
    EXPECT_EQ(view_.document()->resource(QTextDocument::ImageResource, QUrl("own.png")).value<QImage>().size(),
              QSize(test::kOwnPictureWidth, test::kOwnPictureHeight));
}

TEST_F(PageViewTest, APageShownGoesWithItsPicturesWhenTheNextIsShown) {
    for (int page = 0; page < 5; ++page) {
        Show(test::OwnPicturePage(), true);
        WaitForPictures();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view_.findChildren<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(view_.findChildren<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly).front(), view_.document());
}

TEST_F(PageViewTest, ThePagesSheetsStayWithinTheirLimits) {
    const auto write = [this](const std::string& name, const std::string& text) {
        test::WriteTextFile(folder_ + name, text);
    };
    write("loop.css", "@import url(loop.css);\np.loop { color: blue }\n");
    for (int depth = 0; depth < 10; ++depth)
        write("chain" + std::to_string(depth) + ".css",
              "@import \"chain" + std::to_string(depth + 1) + ".css\";\np.c" + std::to_string(depth) + " { }\n");
    write("breaks-out.css", "p { color: blue }</style><img src=\"/dev/zero\"><style>");
    const TPageFolder folder(QString::fromStdString(folder_));
    const auto sheets = [&](const std::string& html) { return WithPageSheets(html, PageAddress(), folder); };
    const auto count = [](const std::string& text, const std::string& part) {
        int found = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    const TPageSheetLimits limits;
    // A sheet that imports itself is read no deeper than the imports go.
    EXPECT_EQ(count(sheets("<link rel=stylesheet href=loop.css>"), "p.loop"), limits.MaxImportDepth);
    EXPECT_EQ(count(sheets("<link rel=stylesheet href=chain0.css>"), "p.c"), limits.MaxImportDepth);
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "<link rel=\"stylesheet\" href=\"sheets/imported.css\">";
    EXPECT_EQ(count(sheets(many), "p.imported"), limits.MaxSheets);
    // A sheet stays inside its style element.
    const std::string out = sheets("<link rel=stylesheet href=breaks-out.css><p>x</p>");
    EXPECT_EQ(out.find("<img"), std::string::npos) << out;
    // Links in comments and scripts, other relations and types are no sheets.
    for (const char* html :
         {"<!-- <link rel=stylesheet href=own.css> -->", "<script><link rel=stylesheet href=own.css></script>",
          "<link rel=icon href=own.css>", "<link rel=stylesheet type=text/plain href=own.css>",
          "<link rel=stylesheets href=own.css>"})
        EXPECT_EQ(count(sheets(html), "p.own"), 0) << html;
    EXPECT_EQ(count(sheets("<LINK REL=\"StyleSheet\" HREF=own.css>"), "p.own"), 1);
}

TEST_F(PageViewTest, APictureThatCannotBeHadShowsItsPlaceholder) {
    // Sized by the page, or the placeholder's square; of the folder or not.
    const struct {
        const char* Size;
        QSize Shown;
    } cases[] = {{"width=\"50\" height=\"40\"", QSize(50, 40)},
                 {"", QSize(TPictureLimits().PlaceholderSide, TPictureLimits().PlaceholderSide)}};
    for (const auto& c : cases)
        for (const bool ofTheFolder : {true, false}) {
            const std::string name = std::string(c.Size) + (ofTheFolder ? " of the folder" : " from the web");
            Show(std::string("<p><img src=\"missing.png\" ") + c.Size + "></p>", ofTheFolder);
            WaitForPictures();
            const QImage drawn = test::DrawnDocument(*view_.document());
            // The placeholder's frame, and nothing else, is drawn.
            QRect frame;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixel(x, y) != qRgb(255, 255, 255))
                        frame |= QRect(x, y, 1, 1);
            EXPECT_EQ(frame.size(), c.Shown) << name;
        }
}

} // namespace
} // namespace torvane
