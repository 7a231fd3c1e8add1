// The preview page in the main window with a PDF document: its pages and
// text in the page, turning and finding pages, Select All and Copy, and the
// print-out through the print system read back with pdftotext; a picture's
// print-out measured; which commands each kind of address enables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QProcess>
#include <filesystem>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/PrintSystem.h"
#include "guide/PdfPreview.h"
#include "guide/fPreview.h"
#include "server/SeedFolders.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/DrawnDocument.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// The tests lean on these exact words: "amplifier power" stands only in the second line,
// "subwoofer" in none, and the third line shows that a selection reached the last page. Adding or
// removing a line changes the page count of 3 that the tests expect.
const QStringList kPageTexts = {"Disconnect the battery before removing the dash panel.",
                                "Route the amplifier power wire through the firewall grommet.",
                                "Test every speaker channel before closing the doors."};

// A small PDF with a line of real text on each page.
void WriteSamplePdf(const std::string& file) {
    QPdfWriter writer(Q(file));
    // At 72 dots an inch one painter unit is one point, so the positions and the 14 point font
    // below share a scale. It is set before the painter opens the writer.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&writer);
    QFont font("DejaVu Sans");
    font.setPointSize(14);
    painter.setFont(font);
    for (int page = 0; page < kPageTexts.size(); ++page) {
        // The writer starts with a page already open; a break before the first text would leave a
        // blank page in front and make four pages of three lines.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(40, 80), QString("Step %1").arg(page + 1));
        painter.drawText(QPointF(40, 120), kPageTexts[page]);
    }
}

// Whether the widget shows something dark (text) anywhere.
bool ShowsInk(QWidget& widget) {
    // Samples every second pixel across and down, a quarter of them, and stops at the first whose
    // grey value (0 black, 255 white) is under 96. A stroke one pixel wide can fall between
    // samples, but a line of text has plenty of others.
    const QImage shot = widget.grab().toImage();
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) < 96)
                return true;
    return false;
}

// Pages count from 1 here, as pdftotext counts them; 0 reads the whole document. White space is
// collapsed to single blanks, so a sentence wrapped over two lines in the print-out still matches.
QString PdfText(const std::string& file, int page = 0) {
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << Q(file) << "-";
    QProcess process;
    process.start("pdftotext", arguments);
    // A missing program or a run of over 20 seconds fails the test here, yet the function still
    // returns what was read, perhaps nothing.
    EXPECT_TRUE(process.waitForFinished(20000));
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class PreviewDocumentTest : public AppWindowFixture {
protected:
    PreviewDocumentTest() : AppWindowFixture("torvane-preview-server-") {}

    void TearDown() override {
        CloseMainWindow();
        AppWindowFixture::TearDown();
    }

    // Opens the file the way the application does, then takes whichever page became active.
    // Returns null when that is no preview page: a function with a result cannot use ASSERT, so
    // callers check the pointer themselves.
    TPreviewPage* Show(const std::string& file) {
        ShowInAppPreview(file);
        auto* page = dynamic_cast<TPreviewPage*>(form_->GetActivePage());
        EXPECT_NE(page, nullptr);
        return page;
    }
};

TEST_F(PreviewDocumentTest, APdfShowsInThePageWithItsTextAndPrintsAsText) {
    ASSERT_TRUE(StartMainWindow());
    const std::string document = Home().Path() + "/install-steps.pdf";
    WriteSamplePdf(document);
    TPreviewPage* page = Show(document);
    ASSERT_NE(page, nullptr);
    auto* pdf = qobject_cast<TPdfPreview*>(page->Browser());
    ASSERT_NE(pdf, nullptr) << "shown in the page, not sent to the desktop";
    // The page count and the text are there only once loading has ended, so everything below waits
    // for it.
    ASSERT_TRUE(WaitFor([pdf] { return !pdf->Loading(); }));
    EXPECT_EQ(pdf->PageCount(), 3);
    for (const QString& line : kPageTexts)
        EXPECT_TRUE(pdf->Text().simplified().contains(line)) << line.toStdString();

    // Pages count from 0 here, so this is the last one. The phrase searched for next stands only
    // on page 1, before it, so the search has to come round to find it.
    pdf->GoToPage(2);
    EXPECT_EQ(pdf->CurrentPage(), 2);
    EXPECT_TRUE(pdf->FindNext("amplifier power"));
    EXPECT_EQ(pdf->CurrentPage(), 1);
    // A search without a match must leave the current page where it was.
    EXPECT_FALSE(pdf->FindNext("subwoofer"));
    EXPECT_EQ(pdf->CurrentPage(), 1);
    pdf->GoToPage(0);
    // The view draws its pages in the background: the picture waits for
    // the first page's text.
    form_->resize(1000, 760);
    ASSERT_TRUE(ShowAndActivate(*form_));
    EXPECT_TRUE(WaitFor([pdf] { return ShowsInk(*pdf->View()->viewport()); }));
    SaveWidgetShot(*form_, "preview-page-pdf");

    // Checked before Select All: with nothing selected there is nothing to copy.
    EXPECT_FALSE(page->CanCopy());
    ASSERT_TRUE(page->CanSelectAll());
    page->DoSelectAll();
    ASSERT_TRUE(page->CanCopy());
    page->DoCopy();
    // The last page's sentence in the clipboard shows that the selection spans the whole document,
    // not just the page in sight.
    EXPECT_TRUE(QApplication::clipboard()->text().simplified().contains(kPageTexts[2]));

    TPrintSystem* print = ApplicationData->GetPrintSystem();
    ASSERT_NE(print, nullptr);
    const std::string printed = Home().Path() + "/printed.pdf";
    std::string suggested;
    // With no printer reported, the print-out goes to the file that PdfFileHook names; the hook is
    // handed the suggested name, which should carry the document's own.
    print->HasPrinter = [] { return false; };
    print->PdfFileHook = [&](const std::string& file) {
        suggested = file;
        return printed;
    };
    ASSERT_TRUE(page->CanPrint());
    page->Print();
    // The hook holds references to this test's locals and must not outlive them.
    print->PdfFileHook = nullptr;
    EXPECT_NE(suggested.find("install-steps"), std::string::npos) << suggested;
    ASSERT_TRUE(std::filesystem::exists(printed));
    // Page number 1 goes with kPageTexts[0] and "Step 1": each sentence has to come out on its own
    // page.
    for (int number = 1; number <= 3; ++number) {
        const QString text = PdfText(printed, number);
        EXPECT_TRUE(text.contains(kPageTexts[number - 1])) << number << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString("Step %1").arg(number))) << text.toStdString();
    }
}

// A picture prints at the size it has on the screen (96 pixels an inch),
// and one larger than the page fills the printable width: the print-out's
// first page is drawn and the picture measured in it.
TEST_F(PreviewDocumentTest, APicturePrintsAtItsScreenSizeWithinThePrintableWidth) {
    ASSERT_TRUE(StartMainWindow());
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    ASSERT_NE(print, nullptr);
    print->HasPrinter = [] { return false; };
    struct TCase {
        std::string Name;
        QSize Picture;
        QColor Colour;
        bool WiderThanThePage;
    };
    // At 96 pixels an inch the photo is 480 x 360 points, while the panorama would be 1800 points
    // (25 inches) wide and has to be scaled down.
    const TCase cases[] = {
        {"photo.png", {640, 480}, Qt::red, false},
        {"panorama.png", {2400, 1200}, Qt::blue, true},
    };
    TPreviewPage* page = nullptr;
    for (const TCase& c : cases) {
        const std::string picture = Home().Path() + "/" + c.Name;
        StringToFile(picture, OneColourPng(c.Picture, c.Colour));
        if (!page)
            page = Show(picture);
        else
            page->Navigate(picture);
        ASSERT_NE(page, nullptr);
        // The picture is decoded on a worker, and printing is enabled only once it is in.
        WaitForBackgroundWork();
        const std::string printed = Home().Path() + "/printed-" + c.Name + ".pdf";
        print->PdfFileHook = [&](const std::string&) { return printed; };
        ASSERT_TRUE(page->CanPrint());
        page->Print();
        print->PdfFileHook = nullptr;

        // Drawn at 72 dots an inch: one dot a point.
        QPdfDocument document;
        ASSERT_EQ(document.load(Q(printed)), QPdfDocument::Error::None) << printed;
        const QSizeF points = document.pagePointSize(0);
        const QImage drawn = document.render(0, points.toSize());
        const QRect bounds = BoundsOfColour(drawn, c.Colour, 8);
        const QRectF printable = print->ComponentPrinter().Printer().pageLayout().paintRect(QPageLayout::Point);
        // The photo keeps 640 x 0.75 = 480 by 480 x 0.75 = 360 points. The panorama takes the
        // printable width and keeps its proportions: a width of 540 points would give a height of
        // 270.
        const QSizeF expected =
            c.WiderThanThePage ? QSizeF(printable.width(), printable.width() * c.Picture.height() / c.Picture.width())
                               : QSizeF(c.Picture) * 72.0 / 96.0;
        EXPECT_NEAR(bounds.width(), expected.width(), 2) << c.Name;
        EXPECT_NEAR(bounds.height(), expected.height(), 2) << c.Name;
        // The picture starts at the top left corner of the printable area; it is not centred.
        EXPECT_NEAR(bounds.left(), printable.left(), 2) << c.Name;
        EXPECT_NEAR(bounds.top(), printable.top(), 2) << c.Name;
    }
}

TEST_F(PreviewDocumentTest, PrintRefreshAndSelectAllActOnlyOnWhatThePageShows) {
    ASSERT_TRUE(StartMainWindow());
    const std::string pdf = Home().Path() + "/steps.pdf";
    WriteSamplePdf(pdf);
    const std::string text = Home().Path() + "/notes.txt";
    StringToFile(text, "Keep the bezel clips.");
    const std::string notPdf = Home().Path() + "/broken.pdf";
    StringToFile(notPdf, "this is no PDF");
    const std::string picture = server::StandInSeedFolder() + "documents/Images/Vehicle/F150_2004_KICK.PNG";

    struct TCase {
        std::string Address;
        bool Print, Refresh, SelectAll;
    };
    // The broken PDF can still be refreshed but has nothing to print or select, and the last two
    // addresses leave nothing in the page to act on. All cases run through one page, so each also
    // checks that the commands of the case before do not linger.
    const TCase cases[] = {
        {pdf, true, true, true},
        {text, true, true, true},
        {picture, true, true, false},
        {notPdf, false, true, false},
        {"http://127.0.0.1:1/page", false, false, false},
        {Home().Path() + "/missing.doc", false, false, false},
    };
    TPreviewPage* page = Show(pdf);
    ASSERT_NE(page, nullptr);
    bool sentOut = false;
    // Set before the first address, so no desktop program starts during the test. The assignment
    // is also the result, telling the page that the address was opened.
    page->OpenExternally = [&](const QUrl&) { return sentOut = true; };
    for (const TCase& expected : cases) {
        page->Navigate(expected.Address);
        WaitForBackgroundWork(); // a picture is decoded on a worker
        EXPECT_EQ(page->CanPrint(), expected.Print) << expected.Address;
        EXPECT_EQ(page->CanRefreshPage(), expected.Refresh) << expected.Address;
        EXPECT_EQ(page->CanSelectAll(), expected.SelectAll) << expected.Address;
    }
    EXPECT_TRUE(sentOut) << "the web address still goes to the desktop's browser";
}

} // namespace
} // namespace torvane::test
