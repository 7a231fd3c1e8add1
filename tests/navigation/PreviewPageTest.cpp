// The preview page: what is shown in the page and what goes to the desktop's
// viewer, the commands enabled once something is shown (PDF documents in the
// main window: PreviewDocumentTest), and the download progress dialog's
// texts and Cancel.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "navigation/DownloadDialog.h"
#include "navigation/UnopenedFilePanel.h"
#include "navigation/fPreview.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {
namespace {

// The seed folder macro is joined without a separator, so its text has to end in a slash;
// Sample("Images/a.PNG") then gives the seed folder followed by "documents/Images/a.PNG".
std::string Sample(const std::string& relative) {
    return std::string(TORVANE_SERVER_SEED_DIR) + "documents/" + relative;
}

// Gives each test its own home and a page whose hand-off to the desktop is recorded in opened_.
// The home is declared before the page, so it is there when the page is built and goes only after
// the page is gone.
class PreviewPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_.resize(640, 420);
        // Stands in for the desktop: no program starts, the address is noted, and the answer true
        // tells the page that the file was opened. A test that needs a refusal puts its own
        // function here.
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
    // Browser() is null until something has been navigated to, so tests must call Navigate before
    // they use what it points to.
    EXPECT_EQ(page_.Browser(), nullptr);
    page_.Navigate(Sample("Images/Product/CW-2105.JPG"));
    EXPECT_TRUE(page_.CanPrint());
    EXPECT_TRUE(page_.CanRefreshPage());
    EXPECT_FALSE(page_.CanSelectAll()) << "a picture has no text to select";
}

TEST_F(PreviewPageTest, PdfImagesTextAndHtmlShowInThePageOtherFilesGoToTheDesktop) {
    page_.Navigate(Sample("Images/Vehicle/F150_2004_KICK.PNG"));
    auto* image = page_.Browser()->findChild<QLabel*>("ImageLabel");
    ASSERT_NE(image, nullptr);
    // The pixmap is measured, not the label, so the 480 by 320 holds whatever size the layout
    // gives the label in the 640 by 420 page.
    EXPECT_EQ(image->pixmap().size(), QSize(480, 320));
    test::SaveWidgetShot(page_, "preview-page-image");

    const std::string text = home_.Path() + "notes.txt";
    StringToFile(text, "Disconnect the battery before removing the radio.\nKeep the bezel clips.");
    QWidget* first = page_.Browser();
    page_.Navigate(text);
    // Only the addresses are compared. The page may have deleted the earlier widget by now, so
    // first must not be dereferenced after Navigate.
    EXPECT_NE(page_.Browser(), first);
    auto* browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().startsWith("Disconnect the battery"));
    // Exactly one text browser may hang below the page, so showing a document must not leave a
    // second one behind.
    EXPECT_EQ(page_.findChildren<QTextBrowser*>().size(), 1);
    test::SaveWidgetShot(page_, "preview-page-text");

    // HTML shows as a document; its script is never run and shows nowhere.
    const std::string html = home_.Path() + "page.html";
    StringToFile(html, "<html><body><h1>Wiring</h1><script>document.write('ran')</script>"
                       "<a href=\"http://example.invalid/x\">link</a></body></html>");
    page_.Navigate(html);
    browser = qobject_cast<QTextBrowser*>(page_.Browser());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Wiring"));
    // Of the whole page only the script holds the letters "ran", so finding them would mean that
    // it was run or that its source was shown as text.
    EXPECT_FALSE(browser->toPlainText().contains("ran"));
    // Nothing has cleared opened_ since SetUp, so this one check covers the picture, the text file
    // and the HTML page together.
    EXPECT_TRUE(opened_.empty());

    page_.Navigate(Sample("Documents/Vehicle/AIRBAG_SAFETY.PDF"));
    EXPECT_EQ(page_.Browser()->objectName(), "PdfPreview");
    EXPECT_TRUE(opened_.empty());

    // The content is plain text, yet the file is expected at the desktop: being readable as text
    // is not enough to be shown in the page.
    const std::string sheet = home_.Path() + "wiring.ods";
    StringToFile(sheet, "not shown in the page");
    page_.Navigate(sheet);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(sheet)));
    EXPECT_EQ(page_.Browser()->objectName(), "ExternalNote");
    page_.Navigate("http://127.0.0.1:1/page");
    // The list keeps growing through the test: one entry from the sheet, a second from the web
    // address, which is handed on as it was given. The missing file below must leave it at two.
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1].toString(), "http://127.0.0.1:1/page");
    // A file that does not exist is not handed on.
    page_.Navigate(home_.Path() + "missing.ods");
    EXPECT_EQ(opened_.size(), 2u);
}

// A downloaded file no desktop program opens: the page says where it was
// saved and offers its folder and a copy elsewhere.
TEST_F(PreviewPageTest, AFileTheDesktopCannotOpenSaysWhereItIsAndOffersItsFolderAndACopy) {
    const std::string folder = home_.Path() + "Downloads/";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "F150_0408_RADIO.PDF";
    StringToFile(file, "%PDF-1.4 sample");
    // Answers true only for folders, known by a trailing slash or by being a directory on disk.
    // The document itself is therefore refused, which brings up the panel, while the panel's
    // folder button still succeeds.
    page_.OpenExternally = [this](const QUrl& url) {
        opened_.push_back(url);
        return url.toLocalFile().endsWith('/') || QFileInfo(url.toLocalFile()).isDir();
    };
    const std::string copy = home_.Path() + "copy of radio.pdf";
    // Takes the place of asking the user for a target and ignores the name it is passed. It holds
    // a reference to copy, so it may be called only while this test body runs.
    page_.SaveCopyAs = [&copy](const QString&) { return QString::fromStdString(copy); };
    page_.Navigate(file);
    auto* panel = qobject_cast<TUnopenedFilePanel*>(page_.Browser());
    ASSERT_NE(panel, nullptr);
    const QString message = panel->Message()->text();
    EXPECT_TRUE(message.contains("\"F150_0408_RADIO.PDF\" cannot be opened")) << message.toStdString();
    // chopped(1) drops the final slash: the message has to name ".../Downloads", with or without
    // more after it.
    EXPECT_TRUE(message.contains(QString::fromStdString(folder).chopped(1))) << message.toStdString();
    test::SaveWidgetShot(page_, "preview-page-cannot-open");

    // The refused attempt on the document was recorded too, so the list is emptied to let the
    // count of one stand for the folder click alone.
    opened_.clear();
    panel->OpenFolderButton()->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(folder).chopped(1)));
    panel->SaveCopyButton()->click();
    // Comparing the bytes shows that the copy was really written to the chosen path, not just that
    // the button reacted.
    EXPECT_EQ(FileToString(copy), "%PDF-1.4 sample");
}

// Follows one dialog through two downloads: Start shows it, Cancel or a progress of 100 hides it,
// and another Start makes it usable again. The child widgets are found by object name, so renaming
// one makes findChild return null and the test crash.
TEST(DownloadDialog, ShowsTheTimeRemainingAndTakesCancel) {
    TDownloadDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Downloading");
    dialog.Start(ThvDocumentPaths::TimeRemainingText());
    EXPECT_TRUE(dialog.isVisible());
    // TimeRemainingText without an argument gives the "Calculating..." wording, used while no
    // estimate is known.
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
    // Cancelled() was still true after the first download; if Start did not reset it, the second
    // would count as cancelled from the beginning.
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
    // The window has to be active before the dialog is made. Had the dialog taken it as its Qt
    // parent, window.reset() would delete the dialog as well.
    QApplication::setActiveWindow(window.get());
    std::unique_ptr<IDocumentDownloadDialog> dialog = RegisteredDocumentPathsHost().MakeDownloadDialog();
    ASSERT_NE(dialog, nullptr);
    // QPointer turns null by itself when its widget is deleted, so it can be asked after either
    // reset without touching freed memory. It does not own the dialog; the unique_ptr does.
    QPointer<QDialog> widget = dynamic_cast<QDialog*>(dialog.get());
    ASSERT_NE(widget, nullptr);
    window.reset();
    EXPECT_FALSE(widget.isNull());
    dialog.reset();
    EXPECT_TRUE(widget.isNull());
}

} // namespace
} // namespace torvane
