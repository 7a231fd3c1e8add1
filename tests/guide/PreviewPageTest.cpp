// The preview page: what is shown in the page and what goes to the desktop's
// viewer, the commands enabled once something is shown (PDF documents in the
// main window: PreviewDocumentTest), and the download progress dialog's
// texts and Cancel.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "guide/DownloadDialog.h"
#include "guide/PdfPreview.h"
#include "guide/UnopenedFilePanel.h"
#include "guide/fPreview.h"
#include "server/SeedFolders.h"
#include "tests/support/DrawnDocument.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/RichTextDocument.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {
namespace {

std::string Sample(const std::string& relative) { return server::StandInSeedFolder() + "documents/" + relative; }

class PreviewPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_.resize(640, 420);
        page_.OpenExternally = [this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        };
    }
    test::TestHome home_;
    TPreviewPage page_;
    std::vector<QUrl> opened_;
};

TEST_F(PreviewPageTest, CommandsWaitForTheFirstAddress) {
    EXPECT_FALSE(page_.CanPrint());
    EXPECT_FALSE(page_.CanRefreshPage());
    EXPECT_FALSE(page_.CanSelectAll());
    EXPECT_EQ(page_.Browser(), nullptr);
    page_.Navigate(Sample("Images/Product/CW-2105.JPG"));
    EXPECT_FALSE(page_.CanPrint()) << "the picture is still on its way";
    WaitForBackgroundWork();
    EXPECT_TRUE(page_.CanPrint());
    EXPECT_TRUE(page_.CanRefreshPage());
    EXPECT_FALSE(page_.CanSelectAll()) << "a picture has no text to select";
}

// A document is read and loaded on a worker: the page shows at once and its
// pages follow; a file that is no document says so in the page.
TEST_F(PreviewPageTest, ADocumentLoadsOnAWorkerAndOneThatIsNoneSaysSo) {
    page_.Navigate(Sample("Documents/Vehicle/AIRBAG_SAFETY.PDF"));
    auto* pdf = qobject_cast<TPdfPreview*>(page_.Browser());
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(pdf->Loading()) << "the window's thread never waits for the document";
    EXPECT_FALSE(page_.CanPrint()) << "nothing to print yet";
    WaitForBackgroundWork();
    EXPECT_FALSE(pdf->Loading());
    EXPECT_GT(pdf->PageCount(), 0);
    EXPECT_TRUE(page_.CanPrint());
    EXPECT_TRUE(pdf->findChild<QLabel*>("PdfNote")->isHidden());

    const std::string fake = home_.Path() + "fake.pdf";
    StringToFile(fake, "%PDF-1.4\nno document follows\n");
    page_.Navigate(fake);
    pdf = qobject_cast<TPdfPreview*>(page_.Browser());
    ASSERT_NE(pdf, nullptr);
    WaitForBackgroundWork();
    EXPECT_EQ(pdf->PageCount(), 0);
    EXPECT_FALSE(page_.CanPrint());
    const QLabel* note = pdf->findChild<QLabel*>("PdfNote");
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "The document \"fake.pdf\" cannot be shown.");
    test::SaveWidgetShot(page_, "preview-page-pdf-refused");
}

TEST_F(PreviewPageTest, PdfImagesTextAndHtmlShowInThePageOtherFilesGoToTheDesktop) {
    page_.Navigate(Sample("Images/Vehicle/F150_2004_KICK.PNG"));
    auto* image = page_.Browser()->findChild<QLabel*>("ImageLabel");
    ASSERT_NE(image, nullptr);
    WaitForBackgroundWork();
    EXPECT_EQ(image->pixmap().size(), QSize(480, 320));
    test::SaveWidgetShot(page_, "preview-page-image");

    const std::string text = home_.Path() + "notes.txt";
    StringToFile(text, "Disconnect the battery before removing the radio.\nKeep the bezel clips.");
    QWidget* first = page_.Browser();
    page_.Navigate(text);
    EXPECT_NE(page_.Browser(), first);
    auto* plain = qobject_cast<QPlainTextEdit*>(page_.Browser());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->toPlainText().startsWith("Disconnect the battery"));
    EXPECT_EQ(page_.findChildren<QPlainTextEdit*>().size(), 1);
    test::SaveWidgetShot(page_, "preview-page-text");

    // HTML shows as a document; its script is never run and shows nowhere.
    const std::string html = home_.Path() + "page.html";
    StringToFile(html, "<html><body><h1>Wiring</h1><script>document.write('ran')</script>"
                       "<a href=\"http://example.invalid/x\">link</a></body></html>");
    page_.Navigate(html);
    auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Wiring"));
    EXPECT_FALSE(browser->toPlainText().contains("ran"));
    EXPECT_TRUE(opened_.empty());

    page_.Navigate(Sample("Documents/Vehicle/AIRBAG_SAFETY.PDF"));
    EXPECT_EQ(page_.Browser()->objectName(), "PdfPreview");
    EXPECT_TRUE(opened_.empty());

    const std::string sheet = home_.Path() + "wiring.ods";
    StringToFile(sheet, "not shown in the page");
    page_.Navigate(sheet);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(sheet)));
    EXPECT_EQ(page_.Browser()->objectName(), "ExternalNote");
    page_.Navigate("http://127.0.0.1:1/page");
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1].toString(), "http://127.0.0.1:1/page");
    // Pictures of a format the page does not read (an icon's header need not
    // give the size of the picture inside) go to the desktop too.
    const std::string icon = home_.Path() + "bezel.ico";
    StringToFile(icon, test::IconAroundPng(test::HugePng(64, 64)));
    page_.Navigate(icon);
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[2], QUrl::fromLocalFile(QString::fromStdString(icon)));
    // A file that does not exist is not handed on.
    page_.Navigate(home_.Path() + "missing.ods");
    EXPECT_EQ(opened_.size(), 3u);
}

// A picture file is seen whole at every size of the page: at its own size
// when it fits, scaled down to the page, in its proportions, when it does
// not; what is drawn is measured, in a picture of the page.
TEST_F(PreviewPageTest, APictureIsDrawnWholeAtEverySizeOfThePage) {
    const std::string small = home_.Path() + "small.png";
    const std::string large = home_.Path() + "large.png";
    StringToFile(small, test::OneColourPng(QSize(200, 100), Qt::red));
    StringToFile(large, test::OneColourPng(QSize(1600, 1200), Qt::blue));
    struct TCase {
        std::string File;
        QColor Colour;
        QSize Page, Drawn;
    };
    const TCase cases[] = {
        {small, Qt::red, {640, 420}, {200, 100}},  // fits: its own size
        {small, Qt::red, {150, 300}, {150, 75}},   // narrower page
        {large, Qt::blue, {640, 420}, {560, 420}}, // larger than the page
        {large, Qt::blue, {320, 600}, {320, 240}},
    };
    page_.show();
    for (const TCase& c : cases) {
        page_.Navigate(c.File);
        WaitForBackgroundWork();
        page_.resize(c.Page);
        const QImage drawn = test::GrabWidget(page_);
        ASSERT_EQ(drawn.size(), c.Page);
        const QRect bounds = test::BoundsOfColour(drawn, c.Colour);
        EXPECT_EQ(bounds.size(), c.Drawn) << c.File << " in " << c.Page.width() << "x" << c.Page.height();
        EXPECT_EQ(bounds.center(), QRect(QPoint(), c.Page).center()) << c.File;
        EXPECT_EQ(test::PixelsOfColour(drawn, c.Colour), c.Drawn.width() * c.Drawn.height()) << c.File;
    }
    test::SaveWidgetShot(page_, "preview-page-picture-fitted");
}

// A downloaded file no desktop program opens: the page says where it was
// saved and offers its folder and a copy elsewhere.
TEST_F(PreviewPageTest, AFileTheDesktopCannotOpenSaysWhereItIsAndOffersItsFolderAndACopy) {
    const std::string folder = home_.Path() + "Downloads/";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "F150_0408_RADIO.ODS";
    StringToFile(file, "%PDF-1.4 sample");
    page_.OpenExternally = [this](const QUrl& url) {
        opened_.push_back(url);
        return url.toLocalFile().endsWith('/') || QFileInfo(url.toLocalFile()).isDir();
    };
    const std::string copy = home_.Path() + "copy of radio.pdf";
    page_.SaveCopyAs = [&copy](const QString&) { return QString::fromStdString(copy); };
    page_.Navigate(file);
    auto* panel = qobject_cast<TUnopenedFilePanel*>(page_.Browser());
    ASSERT_NE(panel, nullptr);
    const QString message = panel->Message()->text();
    EXPECT_TRUE(message.contains("\"F150_0408_RADIO.ODS\" cannot be opened")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(folder).chopped(1))) << message.toStdString();
    test::SaveWidgetShot(page_, "preview-page-cannot-open");

    opened_.clear();
    panel->OpenFolderButton()->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(folder).chopped(1)));
    panel->SaveCopyButton()->click();
    EXPECT_EQ(FileToString(copy), "%PDF-1.4 sample");
}

// Runs the workers and the window's thread until the page's pictures are
// all in and the page was laid out around them.
void WaitForPictures(QTextBrowser& browser) {
    const TDocumentPictures* pictures = TDocumentPictures::Of(*browser.document());
    ASSERT_NE(pictures, nullptr);
    browser.document()->size(); // laid out: every picture asked for
    for (int round = 0; round < 100 && pictures->Pending() > 0; ++round) {
        WaitForBackgroundWork();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    ASSERT_EQ(pictures->Pending(), 0);
}

// The size of the page's picture at Address as decoded (0 x 0: none).
QSize PictureSize(QTextBrowser& browser, const char* address) {
    WaitForPictures(browser);
    return TDocumentPictures::Of(*browser.document())->Picture(QString::fromUtf8(address)).size();
}

// Pages that name device files or files outside their folder: the page
// shows, without what it must not read.
TEST_F(PreviewPageTest, APageReadsOnlyBoundedRegularFilesInItsOwnFolder) {
    const std::string folder = home_.Path() + "Docs/";
    std::filesystem::create_directories(folder + "pictures/");
    const std::string picture = FileToString(Sample("Images/Vehicle/F150_2004_KICK.PNG"));
    StringToFile(folder + "pictures/kick.png", picture);
    StringToFile(folder + "pictures/not-a-picture.png", "text");
    StringToFile(home_.Path() + "outside.png", picture);
    std::filesystem::create_symlink("/dev/zero", folder + "zero.png");
    std::filesystem::create_symlink(home_.Path() + "outside.png", folder + "link-out.png");
    ASSERT_EQ(::mkfifo((folder + "pipe.png").c_str(), 0600), 0);
    const struct {
        const char* Address;
        bool Read;
    } cases[] = {
        {"/dev/zero", false},
        {"file:///dev/zero", false},
        {"file:///dev/urandom", false},
        {"zero.png", false},
        {"link-out.png", false},
        {"../outside.png", false},
        {"http://127.0.0.1:1/remote.png", false},
        {"pictures/not-a-picture.png", false},
        {"pipe.png", false},
        {"pictures/kick.png", true},
    };
    for (const auto& c : cases) {
        const std::string page = folder + "page.html";
        StringToFile(page, std::string("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"") + c.Address +
                               "\"><style>@import url(" + c.Address +
                               ");</style></head><body><p>Wiring</p><img src=\"" + c.Address + "\"></body></html>");
        page_.Navigate(page);
        page_.show();
        QApplication::processEvents();
        auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
        ASSERT_NE(browser, nullptr) << c.Address;
        EXPECT_TRUE(browser->toPlainText().contains("Wiring")) << c.Address;
        // Qt's own picture drawer would read what cannot be decoded by name.
        EXPECT_NE(dynamic_cast<TDocumentPictures*>(
                      browser->document()->documentLayout()->handlerForObject(QTextFormat::ImageObject)),
                  nullptr);
        // What is refused is no picture.
        EXPECT_EQ(PictureSize(*browser, c.Address), c.Read ? QSize(480, 320) : QSize(0, 0)) << c.Address;
        // Nor does a copy of the page (printing makes one) read it.
        const std::unique_ptr<QTextDocument> copy(browser->document()->clone(browser->document()));
        copy->setTextWidth(400);
        EXPECT_GT(copy->size().height(), 0) << c.Address;
    }
    // A picture over the limit is not read either.
    page_.Limits.MaxResourceBytes = qint64(picture.size()) - 1;
    page_.Navigate(folder + "page.html");
    auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(PictureSize(*browser, "pictures/kick.png"), QSize(0, 0));
}

// Pages and picture files of huge pictures (small files): the page is laid
// out before any picture is decoded, nothing is decoded on the window's
// thread, each picture is scaled down while decoding and the page's
// pictures stay within its bytes.
TEST_F(PreviewPageTest, HugePicturesAreDecodedOnWorkersWithinTheLimits) {
    const std::string folder = home_.Path() + "Hostile/";
    std::filesystem::create_directories(folder);
    std::string html = "<html><body><p>Wiring</p>";
    for (int i = 0; i < 16; ++i) {
        StringToFile(folder + "huge-" + std::to_string(i) + ".png", test::HugePng(5580, 5580));
        html += "<img src=\"huge-" + std::to_string(i) + ".png\"><br>";
    }
    StringToFile(folder + "huge.jpg", test::HugeJpeg(5580, 5580));
    // Given a size, a picture is decoded no larger, and holds it meanwhile.
    html += "<img src=\"huge.jpg\" width=\"200\" height=\"100\"></body></html>";
    StringToFile(folder + "page.html", html);

    page_.Navigate(folder + "page.html");
    page_.show();
    auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    TDocumentPictures* pictures = TDocumentPictures::Of(*browser->document());
    ASSERT_NE(pictures, nullptr);
    const qreal heightBefore = browser->document()->size().height();
    EXPECT_EQ(pictures->Counts().Asked, 17);
    EXPECT_EQ(pictures->Pending(), 17) << "laid out before any picture arrives";
    EXPECT_LT(heightBefore, 5580);

    WaitForPictures(*browser);
    const TPictureCounts counts = pictures->Counts();
    const TPictureLimits& limits = page_.Limits.Pictures;
    EXPECT_EQ(counts.OnWindowThread, 0);
    EXPECT_EQ(counts.Decoded + counts.Refused, 17);
    EXPECT_GE(counts.Refused, 1) << "more than the page's bytes";
    qint64 decodedBytes = 0;
    for (int i = 0; i < 16; ++i) {
        const QImage picture = pictures->Picture(QString("huge-%1.png").arg(i));
        EXPECT_LE(qint64(picture.width()) * picture.height(), limits.MaxPixels);
        decodedBytes += picture.sizeInBytes();
    }
    const QImage given = pictures->Picture("huge.jpg");
    EXPECT_EQ(given.size(), QSize(200, 200));
    decodedBytes += given.sizeInBytes();
    EXPECT_LE(decodedBytes, limits.MaxPageBytes);
    EXPECT_GT(browser->document()->size().height(), heightBefore + 1000) << "laid out again around them";

    // A picture file alone: decoded scaled down on a worker; one whose
    // format cannot decode scaled past the limit is said not to be shown.
    page_.Navigate(folder + "huge.jpg");
    auto* image = page_.Browser()->findChild<QLabel*>("ImageLabel");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->pixmap().isNull());
    WaitForBackgroundWork();
    EXPECT_LE(qint64(image->pixmap().width()) * image->pixmap().height(), limits.MaxPixels);
    EXPECT_GT(image->pixmap().width(), 1000);
    QImage wide(6000, 1000, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(QString::fromStdString(folder + "wide.bmp"), "BMP"));
    page_.Navigate(folder + "wide.bmp");
    WaitForBackgroundWork();
    image = page_.Browser()->findChild<QLabel*>("ImageLabel");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(image->text().contains("cannot be shown")) << image->text().toStdString();
    // Nor one whose decoder would hold it whole, however small it is shown
    // (216 MB of coefficients in 400 KB).
    StringToFile(folder + "progressive.jpg", test::CraftedJpeg(6000, 6000, 3, test::TJpegLayout::Progressive));
    page_.Navigate(folder + "progressive.jpg");
    WaitForBackgroundWork();
    image = page_.Browser()->findChild<QLabel*>("ImageLabel");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(image->text().contains("cannot be shown")) << image->text().toStdString();
}

int FrameDepth(const QTextFrame* frame) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, 1 + FrameDepth(child));
    return deepest;
}

int ListDepth(const QTextDocument& document) {
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextList* list = block.textList())
            deepest = std::max(deepest, list->format().indent());
    return deepest;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Pages within the size limits whose structure the layout cannot take in
// time are shown flattened, or as their text: nested tables, an 80 KB page
// of nested lists, wide tables nested within the cap.
TEST_F(PreviewPageTest, PagesNestedPastTheCapsAreShownFlattened) {
    const std::string folder = home_.Path() + "Nested/";
    std::filesystem::create_directories(folder);
    std::string wide;
    while (wide.size() < 24 * 1024)
        wide += "<table><tr>" + Repeat("<td>cell</td>", 60) + "<td>";
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"tables.html", Repeat("<table><tr><td>", 22) + "bottom" + Repeat("</td></tr></table>", 22)},
        {"lists.html",
         [] {
             std::string lists;
             while (lists.size() < 80 * 1024)
                 lists += "<ul><li>Step <li>";
             return lists + "bottom";
         }()},
        {"wide.html", wide + "bottom"},
    };
    for (const auto& c : cases) {
        StringToFile(folder + c.Name, c.Html);
        page_.Navigate(folder + c.Name);
        QApplication::processEvents();
        auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
        ASSERT_NE(browser, nullptr) << c.Name;
        const QTextDocument& document = *browser->document();
        EXPECT_LE(FrameDepth(document.rootFrame()), page_.Limits.RichText.MaxTableNesting) << c.Name;
        EXPECT_LE(ListDepth(document), page_.Limits.RichText.MaxListNesting) << c.Name;
        EXPECT_TRUE(document.toPlainText().contains("bottom")) << c.Name;
    }
}

// The colour of the text at the first place Text is shown.
QColor ColourOf(QTextDocument& document, const QString& text) {
    QTextCursor cursor = document.find(text);
    if (cursor.isNull())
        return {};
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat().foreground().color();
}

// A maker's page shows as it was written: its style sheet's rules, its
// style attributes, and its links to places in the page, by id or by name.
TEST_F(PreviewPageTest, StyledPagesShowTheirOwnLookAndTheirLinksScroll) {
    const std::string folder = home_.Path() + "Styled/";
    std::filesystem::create_directories(folder);
    StringToFile(folder + "manual.html",
                 "<html><head><style type=\"text/css\">p.warning { color: #CC0000 } h2 b { color: #006600 }"
                 "</style></head><body><p><a href=\"#wiring\">Wiring</a> <a href=\"#fuses\">Fuses</a></p>"
                 "<p class=\"warning\">Disconnect the battery.</p><p style=\"color: #0000CC\">Blue note</p>" +
                     Repeat("<p>Step after step.</p>", 200) + "<h2 id=\"wiring\"><b>Wiring</b> harness</h2>" +
                     Repeat("<p>More steps.</p>", 200) + "<h2><a name=\"fuses\">Fuses</a></h2>" +
                     Repeat("<p>The end.</p>", 200) + "</body></html>");
    page_.show();
    page_.Navigate(folder + "manual.html");
    QApplication::processEvents();
    auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    QTextDocument& document = *browser->document();
    EXPECT_EQ(ColourOf(document, "Disconnect"), QColor(0xCC, 0, 0));
    EXPECT_EQ(ColourOf(document, "Blue note"), QColor(0, 0, 0xCC));
    EXPECT_EQ(ColourOf(document, "harness").name(), ColourOf(document, "Step after").name());
    QTextCursor heading = document.find("Wiring harness");
    ASSERT_FALSE(heading.isNull());
    heading.setPosition(heading.selectionStart() + 1);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0, 0x66, 0));
    // In-page links scroll to their anchor, and go nowhere else.
    QScrollBar* scroll = browser->verticalScrollBar();
    ASSERT_EQ(scroll->value(), 0);
    emit browser->anchorClicked(QUrl("#wiring"));
    QApplication::processEvents();
    const int atWiring = scroll->value();
    EXPECT_GT(atWiring, 0);
    emit browser->anchorClicked(QUrl("#fuses"));
    QApplication::processEvents();
    EXPECT_GT(scroll->value(), atWiring);
    EXPECT_TRUE(opened_.empty());
}

// Pages that make Qt's fonts, shaping or style engine slow are shown within
// the layout budget: a few font families, a few marks after a letter, no
// line that never wraps, style sheets kept only while their matching is
// within the budget; the text stays.
TEST_F(PreviewPageTest, HostileLooksAreShownWithinTheBudget) {
    const std::string folder = home_.Path() + "Hostile/";
    std::filesystem::create_directories(folder);
    const TRichTextLimits& limits = page_.Limits.RichText;
    int file = 0;
    for (const test::THostileRichText& hostile : test::HostileLookPages()) {
        const std::string name = folder + "page" + std::to_string(file++) + ".html";
        StringToFile(name, hostile.Html);
        page_.Navigate(name);
        auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
        ASSERT_NE(browser, nullptr) << hostile.Name;
        const TBoundedRichText bounded = BoundRichText(hostile.Html, limits);
        EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork) << hostile.Name;
        const test::TRichTextDocumentMeasure measure = test::MeasureRichTextDocument(*browser->document());
        EXPECT_LE(measure.FontFamilies, limits.Style.MaxFontFamilies) << hostile.Name;
        EXPECT_LE(measure.LongestMarkRun, limits.MaxMarksPerBase) << hostile.Name;
        EXPECT_EQ(measure.UnwrappedBlocks, 0) << hostile.Name;
        EXPECT_TRUE(browser->toPlainText().contains("end")) << hostile.Name;
    }
    // A text file of one letter under 32,000 marks keeps a few.
    StringToFile(folder + "marks.txt", "a" + test::RepeatText("\xCC\x81", 32000) + "\nend");
    page_.Navigate(folder + "marks.txt");
    auto* text = qobject_cast<QPlainTextEdit*>(page_.Browser());
    ASSERT_NE(text, nullptr);
    EXPECT_LE(test::MeasureRichTextDocument(*text->document()).LongestMarkRun, limits.MaxMarksPerBase);
    EXPECT_TRUE(text->toPlainText().contains("end"));
}

// The panel above a text file the page shows the beginning of, and the
// view under it; nulls when the page shows something else.
struct TPartlyShown {
    TUnopenedFilePanel* Notice = nullptr;
    QPlainTextEdit* View = nullptr;
};
TPartlyShown PartlyShown(QWidget* shown) {
    if (!shown || shown->objectName() != "PartlyShownText")
        return {};
    return {shown->findChild<TUnopenedFilePanel*>(), shown->findChild<QPlainTextEdit*>()};
}

// HTML pages and other files too large or too costly to lay out in the page
// are offered as files to save, and a text file shows its beginning with
// the same offer; a device or a missing file is only named.
TEST_F(PreviewPageTest, FilesBeyondTheLimitsAreOfferedInsteadOfShown) {
    const std::string folder = home_.Path() + "Large/";
    std::filesystem::create_directories(folder);
    std::string nested;
    for (int i = 0; i < 22; ++i)
        nested += "<table><tr><td>";
    nested += "deep";
    for (int i = 0; i < 22; ++i)
        nested += "</td></tr></table>";
    StringToFile(folder + "nested.html", nested);
    std::string shallow;
    for (int i = 0; i < 8; ++i)
        shallow += "<table><tr><td>";
    StringToFile(folder + "shallow.html", shallow + "within");
    StringToFile(folder + "long-line.txt", std::string(20000, 'a'));
    StringToFile(folder + "long-paragraph.html", "<p>" + std::string(20000, 'a') + "</p>");
    std::string lines;
    while (lines.size() < 200000)
        lines += "Disconnect the battery before removing the radio.\n";
    StringToFile(folder + "lines.txt", lines);
    // Sparse: as large as the one that crashed, without the disk space.
    StringToFile(folder + "huge.txt", "Disconnect the battery before removing the radio.\n");
    std::filesystem::resize_file(folder + "huge.txt", 300u << 20);
    std::filesystem::create_symlink("/dev/urandom", folder + "random.txt");
    std::filesystem::create_symlink("/dev/zero", folder + "zero.pdf");
    const std::string pdf = Sample("Documents/Vehicle/AIRBAG_SAFETY.PDF");
    std::filesystem::copy_file(pdf, folder + "airbag.pdf");

    enum TShown { Shown, InPart, Offered, Named };
    const struct {
        const char* Name;
        qint64 MaxPageBytes;
        qint64 MaxPdfBytes;
        TShown Expected;
        const char* Reason;
    } cases[] = {
        {"nested.html", 1 << 20, 1 << 20, Shown, ""},
        {"shallow.html", 1 << 20, 1 << 20, Shown, ""},
        {"long-line.txt", 1 << 20, 1 << 20, InPart, "longer than 16384 characters"},
        {"long-paragraph.html", 1 << 20, 1 << 20, Offered, "longer than 16384 characters"},
        {"lines.txt", 1 << 20, 1 << 20, Shown, ""},
        {"lines.txt", 100000, 1 << 20, InPart, "larger than 98 KiB"},
        // Its first MiB read: the line of zeros after its first line is cut.
        {"huge.txt", 1 << 20, 1 << 20, InPart, "longer than 16384 characters"},
        {"random.txt", 1 << 20, 1 << 20, Named, "not a regular file"},
        {"zero.pdf", 1 << 20, 1 << 20, Named, "not a regular file"},
        {"airbag.pdf", 1 << 20, 100, Offered, "larger than"},
        {"airbag.pdf", 1 << 20, 1 << 20, Shown, ""},
    };
    for (const auto& c : cases) {
        page_.Limits.MaxPageBytes = c.MaxPageBytes;
        page_.Limits.MaxPdfBytes = c.MaxPdfBytes;
        page_.Navigate(folder + c.Name);
        QApplication::processEvents();
        QWidget* shown = page_.Browser();
        ASSERT_NE(shown, nullptr) << c.Name;
        auto* panel = qobject_cast<TUnopenedFilePanel*>(shown);
        auto* note = qobject_cast<QLabel*>(shown);
        switch (c.Expected) {
        case Shown:
            EXPECT_TRUE(qobject_cast<QTextBrowser*>(shown) || qobject_cast<QPlainTextEdit*>(shown) ||
                        shown->objectName() == "PdfPreview")
                << c.Name;
            break;
        case InPart: {
            const TPartlyShown part = PartlyShown(shown);
            ASSERT_TRUE(part.Notice && part.View) << c.Name;
            const QString message = part.Notice->Message()->text();
            EXPECT_TRUE(message.startsWith("Only the beginning of \"" + QString(c.Name) + "\" is shown: "))
                << message.toStdString();
            EXPECT_TRUE(message.contains(c.Reason)) << message.toStdString();
            EXPECT_FALSE(part.View->document()->isEmpty()) << c.Name;
            // The file's first lines as they are, long words given breaks.
            std::string beginning(200, '\0');
            std::ifstream(folder + c.Name, std::ios::binary).read(beginning.data(), 200);
            EXPECT_TRUE(part.View->toPlainText().remove(QChar(0x200B)).startsWith(Q(beginning).left(100))) << c.Name;
            break;
        }
        case Offered:
            ASSERT_NE(panel, nullptr) << c.Name;
            EXPECT_TRUE(panel->Message()->text().contains(c.Reason)) << panel->Message()->text().toStdString();
            break;
        case Named:
            ASSERT_NE(note, nullptr) << c.Name;
            EXPECT_TRUE(note->text().contains(c.Reason)) << note->text().toStdString();
            break;
        }
    }
    EXPECT_TRUE(opened_.empty());
}

// Text files of many short lines (each a block the window's thread makes),
// however their lines end, show their first lines under a notice; long
// lines of text slow to lay out, and the most lines the page takes, show
// whole in a plain text view that lays out only the lines in sight.
TEST_F(PreviewPageTest, ManyLineFilesShowTheirBeginningAndLongOnesShowOnlyWhatIsInSight) {
    const std::string folder = home_.Path() + "Lines/";
    std::filesystem::create_directories(folder);
    page_.show();
    int file = 0;
    for (const test::THostileRichText& text : test::HostileTextFiles()) {
        const std::string name = folder + "text" + std::to_string(file++) + ".txt";
        StringToFile(name, text.Html);
        page_.Navigate(name);
        QApplication::processEvents();
        const std::string label = text.Name;
        const TPartlyShown part = PartlyShown(page_.Browser());
        auto* view =
            label.find("short lines") != std::string::npos ? part.View : qobject_cast<QPlainTextEdit*>(page_.Browser());
        ASSERT_NE(view, nullptr) << text.Name;
        if (part.Notice) {
            EXPECT_TRUE(part.Notice->Message()->text().contains("it has more than 30000 lines"))
                << part.Notice->Message()->text().toStdString();
            EXPECT_EQ(view->document()->blockCount(), page_.Limits.MaxLines + 1) << text.Name;
        }
        EXPECT_TRUE(view->toPlainText().startsWith("begin")) << text.Name;
        // Only what is in sight is laid out.
        int laidOut = 0;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            laidOut += block.layout() && block.layout()->lineCount() > 0 ? 1 : 0;
        EXPECT_LT(laidOut, 200) << text.Name;
        EXPECT_TRUE(page_.CanSelectAll()) << text.Name;
        EXPECT_TRUE(page_.CanPrint()) << text.Name;
    }
    // The most lines the page takes, and one more.
    const std::string lines = test::RepeatText("Keep the bezel clips.\n", page_.Limits.MaxLines);
    StringToFile(folder + "most.txt", lines);
    StringToFile(folder + "more.txt", lines + "one more");
    page_.Navigate(folder + "most.txt");
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(page_.Browser()), nullptr);
    page_.Navigate(folder + "more.txt");
    const TPartlyShown more = PartlyShown(page_.Browser());
    ASSERT_NE(more.View, nullptr);
    EXPECT_EQ(more.View->toPlainText(), Q(lines));
}

// A text file of 40,000 lines: the page shows its first 30,000 under a
// visible notice that says so; the file can still be saved whole, its
// folder opened, and what is shown selected, copied and printed.
TEST_F(PreviewPageTest, ATextFileOfMoreLinesThanThePageLaysOutShowsItsBeginningWithANotice) {
    const std::string folder = home_.Path() + "Logs/";
    std::filesystem::create_directories(folder);
    std::string text;
    for (int line = 1; line <= 40000; ++line)
        text += "Line " + std::to_string(line) + ": keep the bezel clips.\n";
    StringToFile(folder + "install-log.txt", text);
    const std::string copy = home_.Path() + "copy of install-log.txt";
    page_.SaveCopyAs = [&copy](const QString&) { return QString::fromStdString(copy); };
    page_.show();
    page_.Navigate(folder + "install-log.txt");
    QApplication::processEvents();

    const TPartlyShown part = PartlyShown(page_.Browser());
    ASSERT_TRUE(part.Notice && part.View);
    EXPECT_TRUE(part.Notice->isVisible());
    EXPECT_TRUE(part.View->isVisible());
    const QString message = part.Notice->Message()->text();
    EXPECT_TRUE(message.startsWith("Only the beginning of \"install-log.txt\" is shown: it has more than 30000 lines."))
        << message.toStdString();
    // The beginning, to the end of line 30,000.
    const QString shown = part.View->toPlainText();
    EXPECT_TRUE(shown.startsWith("Line 1: keep the bezel clips.\nLine 2:"));
    EXPECT_TRUE(shown.endsWith("Line 30000: keep the bezel clips.\n"));
    EXPECT_EQ(shown, Q(text.substr(0, text.find("Line 30001:"))));
    test::SaveWidgetShot(page_, "preview-page-beginning-of-a-text-file");
    EXPECT_TRUE(page_.CanSelectAll());
    EXPECT_TRUE(page_.CanPrint());
    page_.DoSelectAll();
    EXPECT_TRUE(page_.CanCopy());

    opened_.clear();
    part.Notice->OpenFolderButton()->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(folder).chopped(1)));
    part.Notice->SaveCopyButton()->click();
    EXPECT_EQ(FileToString(copy), text);
    EXPECT_TRUE(part.Notice->findChild<QLabel*>("ResultLabel")->text().startsWith("A copy was saved as"));
}

// A line past the longest the page lays out is cut, not the file: the lines
// after it show, up to the file's bounds, under a notice that says so; a
// long last line leaves the file's beginning shown.
TEST_F(PreviewPageTest, ALineTooLongIsCutAndTheLinesAfterItShow) {
    const std::string folder = home_.Path() + "Wide/";
    std::filesystem::create_directories(folder);
    const int maxChars = page_.Limits.MaxParagraphChars;
    // A header of 28,890 characters (1,000 columns), then 100 rows.
    std::string header = "Part Number";
    for (int column = 1; header.size() < 28890; ++column)
        header += ",Column " + std::to_string(column);
    header.resize(28890);
    std::string rows;
    for (int row = 1; row <= 100; ++row)
        rows += "Row " + std::to_string(row) + ",CW-2105,12.50\n";
    const std::string wideLine(20000, 'w');
    const std::string manyRows = test::RepeatText("Row,CW-2105,12.50\n", page_.Limits.MaxLines);
    const struct {
        const char* Name;
        std::string Text;
        // The first lines of the text; the view shows the beginning of
        // those longer than a line may be.
        std::vector<std::string> Lines;
        const char* Notice;
    } cases[] = {
        {"header.csv",
         header + "\n" + rows,
         {header, "Row 1,CW-2105,12.50"},
         "Not all of \"header.csv\" is shown: a line is longer than 16384 characters and is cut short."},
        {"two.csv",
         "first\r\n" + wideLine + "\r\nmiddle\n" + wideLine + "\nlast\n",
         {"first", wideLine, "middle", wideLine, "last"},
         "Not all of \"two.csv\" is shown: 2 lines are longer than 16384 characters and are cut short."},
        {"last.csv",
         "first\n" + wideLine,
         {"first", wideLine},
         "Only the beginning of \"last.csv\" is shown: a line is longer than 16384 characters and is cut short."},
        {"many.csv",
         header + "\n" + manyRows,
         {header, "Row,CW-2105,12.50"},
         "Not all of \"many.csv\" is shown: it has more than 30000 lines; a line is longer than 16384 characters "
         "and is cut short."},
    };
    for (const auto& c : cases) {
        StringToFile(folder + c.Name, c.Text);
        page_.Navigate(folder + c.Name);
        const TPartlyShown part = PartlyShown(page_.Browser());
        ASSERT_TRUE(part.Notice && part.View) << c.Name;
        EXPECT_TRUE(part.Notice->Message()->text().startsWith(c.Notice))
            << part.Notice->Message()->text().toStdString();
        // Long words are given breaks as in any text file.
        const QStringList shown = part.View->toPlainText().remove(QChar(0x200B)).split('\n');
        for (std::size_t line = 0; line < c.Lines.size(); ++line) {
            ASSERT_LT(qsizetype(line), shown.size()) << c.Name;
            const QString expected = Q(c.Lines[line]);
            const QString& got = shown[qsizetype(line)];
            if (expected.size() <= maxChars) {
                EXPECT_EQ(got, expected) << c.Name << ": line " << line;
            } else {
                EXPECT_TRUE(expected.startsWith(got)) << c.Name << ": line " << line;
                EXPECT_GT(got.size(), maxChars / 2) << c.Name << ": line " << line;
            }
        }
        for (QTextBlock block = part.View->document()->begin(); block.isValid(); block = block.next())
            EXPECT_LE(block.length() - 1, maxChars) << c.Name;
        EXPECT_LE(part.View->document()->blockCount(), page_.Limits.MaxLines + 1) << c.Name;
    }
    // The rows after the header, every one.
    page_.Navigate(folder + "header.csv");
    const QString shown = PartlyShown(page_.Browser()).View->toPlainText();
    EXPECT_TRUE(shown.endsWith(Q("\n" + rows))) << S(shown.right(200));
    EXPECT_TRUE(shown.contains("Row 1,CW-2105,12.50\nRow 2,"));
    test::SaveWidgetShot(page_, "preview-page-a-long-first-line-cut");
}

TEST(DownloadDialog, ShowsTheTimeRemainingAndTakesCancel) {
    TDownloadDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Downloading");
    dialog.Start(ThvDocumentPaths::TimeRemainingText());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>("DetailsLabel")->text(), "Time remaining: Calculating...");
    EXPECT_EQ(dialog.findChild<QLabel*>("MainInstruction")->text(), "Downloading document");
    EXPECT_EQ(dialog.findChild<QLabel*>("ContentLabel")->text(), "Your selected document is being downloaded.");
    EXPECT_EQ(dialog.findChild<QProgressBar*>("ProgressBar")->value(), 0);
    test::SaveWidgetShot(dialog, "download-dialog");

    dialog.SetProgress(40);
    EXPECT_EQ(dialog.findChild<QProgressBar*>("ProgressBar")->value(), 40);
    EXPECT_FALSE(dialog.Cancelled());
    dialog.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());

    // The next download starts afresh; reaching 100 closes the dialog.
    dialog.Start(ThvDocumentPaths::TimeRemainingText("5 seconds"));
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.findChild<QLabel*>("DetailsLabel")->text(), "Time remaining: 5 seconds");
    dialog.SetProgress(100);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DownloadDialog, OutlivesTheWindowThatWasActiveWhenItWasMade) {
    // The document paths own the dialog; the window active at the time can
    // close first without deleting it under them.
    RegisterDocumentPathsWindowHost();
    auto window = std::make_unique<QWidget>();
    window->show();
    QApplication::setActiveWindow(window.get());
    std::unique_ptr<IDocumentDownloadDialog> dialog = RegisteredDocumentPathsHost().MakeDownloadDialog();
    ASSERT_NE(dialog, nullptr);
    QPointer<QDialog> widget = dynamic_cast<QDialog*>(dialog.get());
    ASSERT_NE(widget, nullptr);
    window.reset();
    EXPECT_FALSE(widget.isNull());
    dialog.reset();
    EXPECT_TRUE(widget.isNull());
}

} // namespace
} // namespace torvane
