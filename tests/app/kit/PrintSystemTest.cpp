// Print settings by revision, the loaded guard, and reports printed to PDF
// with the page header and the disclaimer footer (read back with pdftotext).
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/kit/CompositionReportLink.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/TaskDialog.h"
#include "platform/Registry.h"
#include "tests/app/kit/ApplicationKey.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

// Runs pdftotext on the file and returns what it writes to standard output, since "-" is given as
// the output file. -layout keeps words that share a printed line on one line of text, which the
// phrase searches below need. After 30 seconds without an end the result is empty, so a check that
// a phrase is absent means something only beside one that finds a phrase.
std::string PdfText(const std::string& file) {
    QProcess process;
    process.start("pdftotext", {"-layout", QString::fromStdString(file), "-"});
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The result of the wait is not looked at: without output this returns an empty string, which
// PdfPages turns into -1.
std::string PdfInfo(const std::string& file) {
    QProcess process;
    process.start("pdfinfo", {QString::fromStdString(file)});
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes the number behind "Pages:" in pdfinfo's output. The label is 6 characters long, and
// std::stoi skips the padding spaces and stops at the line's end, so "Pages:    3\n" gives 3.
// Without the label the result is -1, which no expected page count equals.
int PdfPages(const std::string& file) {
    const std::string info = PdfInfo(file);
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Pages painted by the link: "Sheet N" in each body, the body's size noted.
class TSheetsLink : public TPaintedReportLink {
public:
    TSheetsLink(int pages) : TPaintedReportLink("SheetsLink"), pages_(pages) {}
    // May be called more than once for one print, so each size is kept and the tests look at the
    // last one.
    int PageCount(const QSizeF& body) const override {
        bodies.push_back(body);
        return pages_;
    }
    // Pages are numbered from 0 here and from 1 on paper: page 2 paints "Sheet 3".
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override {
        painted.push_back(page);
        painter.drawRect(body);
        painter.drawText(body, Qt::AlignCenter, QString("Sheet %1").arg(page + 1));
    }
    // Mutable because PageCount and PaintPage are const in the base class but have to note their
    // calls.
    mutable std::vector<QSizeF> bodies;
    mutable std::vector<int> painted;

private:
    int pages_;
};

class PrintFixture : public ::testing::Test {
protected:
    // The order matters: MakeSystem dereferences settings and passes on the printing folder, so
    // both must be ready before it runs.
    void SetUp() override {
        settings = std::make_unique<TkbxSettings>();
        settings->SetPath(kAppKey);
        printing = home.Path() + "appdata/Printing/";
        std::filesystem::create_directories(printing);
        system = MakeSystem();
    }

    // Builds a further system over the same settings and folder, which is how a test plays the
    // next start of the program. With no printer reported, PrintReport asks PdfFileHook for a file
    // instead of opening the print dialog. The hook notes the suggested name and reads nextPdf
    // when it is called, so a test sets nextPdf before each print. It captures the fixture, so a
    // system must not outlive it.
    std::unique_ptr<TPrintSystem> MakeSystem() {
        auto made = std::make_unique<TPrintSystem>(*settings, printing);
        made->HasPrinter = [] { return false; };
        made->PdfFileHook = [this](const std::string& suggested) {
            suggestions.push_back(suggested);
            return nextPdf;
        };
        return made;
    }

    // A catalogue grid of Rows rows.
    void FillGrid(int rows) {
        // clear() drops the header labels along with the rows, so they are set again on the next
        // line. The model owns the items appended to it.
        model.clear();
        model.setHorizontalHeaderLabels({"Product", "Category", "Price"});
        for (int i = 0; i < rows; ++i)
            model.appendRow({new QStandardItem(QString("Amplifier %1").arg(i + 1)), new QStandardItem("Audio"),
                             new QStandardItem(QString("$%1.00").arg(100 + i))});
        grid.SetSourceModel(&model);
        SetupGridView(&grid, false);
        grid.resize(600, 300);
    }

    // Members are destroyed in reverse order: the grid goes before its model, the system before
    // its settings, and the test home last.
    test::TestHome home;
    std::unique_ptr<TkbxSettings> settings;
    std::string printing;
    std::unique_ptr<TPrintSystem> system;
    // The answer to the PDF question. Left empty, it counts as a cancelled question.
    std::string nextPdf;
    std::vector<std::string> suggestions;
    QStandardItemModel model;
    TGridView grid;
};

} // namespace

TEST_F(PrintFixture, SettingsRoundTripByRevision) {
    // A load has to come first, even with nothing stored yet: SavePrintSettings refuses to write
    // before one.
    system->LoadPrintSettings(false);
    system->DefaultPrintStyle().MarginLeft = 750;
    system->DefaultPrintStyle().Portrait = false;
    system->ComponentPrinter().Printer().setCopyCount(3);
    ASSERT_TRUE(system->SavePrintSettings());
    EXPECT_EQ(settings->ReadString("PrinterRevision", ""), kPrinterRevision);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(printing + "PrintStyles2.dat")));

    // The values can reach this second system only through what the first one stored, since the
    // two share no print objects.
    auto next = MakeSystem();
    // The recorder must exist before the load, so that it catches any message the load shows.
    TTaskDialogRecorder dialogs;
    next->LoadPrintSettings(false);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(next->DefaultPrintStyle().MarginLeft, 750);
    EXPECT_FALSE(next->DefaultPrintStyle().Portrait);
    EXPECT_EQ(next->ComponentPrinter().Printer().copyCount(), 3);
    EXPECT_EQ(next->PrintEngine().RegistryPath(), std::string(kPrintingKey) + "Engine");
    EXPECT_EQ(next->DefaultPrintStyle().HeaderFontName, "Arial");
    EXPECT_EQ(next->PrintExplorer().RootPath, home.Path() + "Documents/Brenmoor, Inc./Torvane/");
}

TEST_F(PrintFixture, ForeignRevisionResetsWithTheMessage) {
    system->LoadPrintSettings(false);
    system->DefaultPrintStyle().MarginLeft = 750;
    ASSERT_TRUE(system->SavePrintSettings());
    // Written after the save, because the save stores the current revision itself and would
    // replace this one.
    settings->WriteString("PrinterRevision", "{11111111-2222-3333-4444-555555555555}");

    auto next = MakeSystem();
    TTaskDialogRecorder dialogs;
    next->LoadPrintSettings(false);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content,
              "Your printer settings have been reset to reflect changes to print outs and reports.");
    EXPECT_EQ(dialogs.Shown()[0].Options.MainIcon, TTaskDialogIcon::Information);
    EXPECT_EQ(dialogs.Shown()[0].Options.CommonButtons, tcbOk);
    // The stored 750 is not taken over; the margin is back at its default of 500.
    EXPECT_EQ(next->DefaultPrintStyle().MarginLeft, 500);
    // The next save writes the current revision: no message at the next start.
    ASSERT_TRUE(next->SavePrintSettings());
    EXPECT_EQ(settings->ReadString("PrinterRevision", ""), kPrinterRevision);
    // The same recorder is still listening, so a count that stays at 1 shows that this third start
    // brought no second message.
    MakeSystem()->LoadPrintSettings(false);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(PrintFixture, RevisionComparedWithoutCase) {
    system->LoadPrintSettings(false);
    system->DefaultPrintStyle().MarginTop = 600;
    ASSERT_TRUE(system->SavePrintSettings());
    std::string lower = kPrinterRevision;
    // std::tolower is defined only for unsigned char values and EOF, hence the cast on the way in.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    settings->WriteString("PrinterRevision", lower);
    auto next = MakeSystem();
    TTaskDialogRecorder dialogs;
    next->LoadPrintSettings(false);
    EXPECT_TRUE(dialogs.Shown().empty());
    // 600 can only come from the stored styles, so the lower-case revision was accepted as the
    // current one.
    EXPECT_EQ(next->DefaultPrintStyle().MarginTop, 600);
}

// Loading with true skips the stored styles, so the margin is 500 although 750 was saved. It still
// counts as a load, so the save that follows is allowed.
TEST_F(PrintFixture, RestoredDefaultsLoadNothingButSave) {
    system->LoadPrintSettings(false);
    system->DefaultPrintStyle().MarginLeft = 750;
    ASSERT_TRUE(system->SavePrintSettings());
    auto next = MakeSystem();
    next->LoadPrintSettings(true);
    EXPECT_EQ(next->DefaultPrintStyle().MarginLeft, 500);
    EXPECT_EQ(next->DefaultPrintStyle().FooterFontName, "Arial");
    EXPECT_TRUE(next->SavePrintSettings());
    EXPECT_EQ(MakeSystem()->DefaultPrintStyle().MarginLeft, 500);
}

// The guard covers all three stores: without a load the save returns false and leaves the
// revision, the styles file and the registry key as they were. Otherwise a start that failed
// before loading could overwrite the user's settings with defaults.
TEST_F(PrintFixture, SaveWithoutLoadLeavesTheStoredSettings) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save is tried.
    std::ofstream(printing + "PrintStyles2.dat") << "kept";
    settings->WriteString("PrinterRevision", "{OLD}");
    EXPECT_FALSE(system->SavePrintSettings());
    EXPECT_EQ(settings->ReadString("PrinterRevision", ""), "{OLD}");
    std::ifstream file(printing + "PrintStyles2.dat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept");
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(std::string(kPrintingKey) + "Printer"));
}

TEST_F(PrintFixture, DamagedStylesFileIsReportedAndDefaultsStay) {
    // One text per kind of damage: no JSON, a negative margin, two margins that are valid numbers
    // but too much together (6000 + 6000 = 12000, or 12 inches when the default 500 is half an
    // inch), and a wrong format name.
    const std::string damaged[] = {
        "not json at all",
        R"({"Format":"Torvane print styles","Styles":[{"Name":"Default","MarginLeft":-5}]})",
        R"({"Format":"Torvane print styles","Styles":[{"Name":"Default","MarginLeft":6000,"MarginRight":6000}]})",
        R"({"Format":"Something else"})",
    };
    for (const std::string& text : damaged) {
        std::ofstream(printing + "PrintStyles2.dat") << text;
        auto next = MakeSystem();
        TTaskDialogRecorder dialogs;
        next->LoadPrintSettings(false);
        // Just one dialog for each text: the error takes the place of any other message, and
        // loading goes on with the defaults.
        ASSERT_EQ(dialogs.Shown().size(), 1u) << text;
        const std::string shown = dialogs.Shown()[0].Options.Content;
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the detail behind it open.
        EXPECT_EQ(shown.rfind("There was an error loading your printer settings:\r\nEPrintSettingsError: ", 0), 0u)
            << shown;
        EXPECT_EQ(dialogs.Shown()[0].Options.MainIcon, TTaskDialogIcon::Error);
        EXPECT_EQ(next->DefaultPrintStyle().MarginLeft, 500) << text;
    }
}

TEST_F(PrintFixture, GridReportPrintsToPdfWithHeaderAndDisclaimer) {
    system->LoadPrintSettings(false);
    FillGrid(3);
    TGridReportLink link("ProductsLink", &grid);
    link.ReportTitle = "Vehicle Products";
    nextPdf = home.Path() + "products.pdf";
    ASSERT_TRUE(system->PrintReport(link, true, false));
    ASSERT_EQ(suggestions.size(), 1u);
    // The suggested file is the report's title with .pdf added, in the Documents folder. It is
    // only a suggestion: the report goes to the path the hook returns.
    EXPECT_EQ(suggestions[0], home.Path() + "Documents/Vehicle Products.pdf");
    EXPECT_EQ(link.Component(), &grid);
    EXPECT_TRUE(link.AutoWidth);
    EXPECT_EQ(link.FontName, "Arial");

    const std::string text = PdfText(nextPdf);
    EXPECT_TRUE(Contains(text, "Vehicle Products")) << text;
    EXPECT_TRUE(Contains(text, "Amplifier 2")) << text;
    EXPECT_TRUE(Contains(text, "Page 1 of 1")) << text;
    EXPECT_TRUE(Contains(text, "proper test equipment prior to installation.")) << text;
    EXPECT_TRUE(Contains(text, "Quillmark, Inc. makes no representation or warranty")) << text;
    EXPECT_TRUE(Contains(text, "Quillmark, Inc. disclaims all liability")) << text;
    // Letter paper upright: 8.5 x 11 inches at 72 points an inch is 612 x 792.
    EXPECT_TRUE(Contains(PdfInfo(nextPdf), "612 x 792 pts")) << PdfInfo(nextPdf);
    // Kept beside the window pictures, for a person to look at.
    const QString kept = QString::fromStdString(test::ScreenshotFolder() + "print-report.pdf");
    // QFile::copy does not overwrite, so the picture of an earlier run has to go first.
    QFile::remove(kept);
    QFile::copy(QString::fromStdString(nextPdf), kept);

    // Without header and footer: the header stays, the disclaimer goes.
    nextPdf = home.Path() + "plain.pdf";
    ASSERT_TRUE(system->PrintReport(link, false, true));
    const std::string plain = PdfText(nextPdf);
    // Finding the page number also proves that the PDF was read, without which the missing
    // disclaimer below would prove nothing.
    EXPECT_TRUE(Contains(plain, "Page 1 of 1")) << plain;
    EXPECT_FALSE(Contains(plain, "proper test equipment")) << plain;
    // Printing with the disclaimer takes a larger bottom margin, 0.79 inch in the painted-pages
    // test. The default style still has its own 500 after both prints.
    EXPECT_EQ(system->DefaultPrintStyle().MarginBottom, 500);
    EXPECT_TRUE(system->DefaultPrintStyle().ShowBackground);
}

TEST_F(PrintFixture, LongReportsBreakIntoNumberedPagesAndLandscapeIsKept) {
    system->LoadPrintSettings(false);
    // Orientation comes from this stored setting at print time, not from the style the load
    // filled.
    settings->WriteBool("PrintPortrait", false);
    FillGrid(150);
    TGridReportLink link("LongLink", &grid);
    link.ReportTitle = "Long list";
    nextPdf = home.Path() + "long.pdf";
    ASSERT_TRUE(system->PrintReport(link, true, false));
    const std::string text = PdfText(nextPdf);
    EXPECT_TRUE(Contains(text, "Page 2 of ")) << text;
    // The last row made it onto paper, so no rows are lost after the first page break.
    EXPECT_TRUE(Contains(text, "Amplifier 150")) << text;
    const std::string info = PdfInfo(nextPdf);
    // Letter paper on its side: 11 x 8.5 inches, with width and height swapped against the upright
    // report.
    EXPECT_TRUE(Contains(info, "792 x 612 pts")) << info;
    EXPECT_FALSE(Contains(info, "Pages:           1\n")) << info;
    // The fallback is true, so false can come only from the stored value: printing did not change
    // it.
    EXPECT_FALSE(settings->ReadBool("PrintPortrait", true));
}

TEST_F(PrintFixture, PaintedLinksPrintTheirOwnPagesInsideHeaderFooterAndTitle) {
    system->LoadPrintSettings(false);
    TSheetsLink link(3);
    link.ReportTitle = "Bay Sheets";
    nextPdf = home.Path() + "sheets.pdf";
    ASSERT_TRUE(system->PrintReport(link, true, false));
    EXPECT_EQ(PdfPages(nextPdf), 3);
    // Each page is painted once, in order, counted from 0.
    EXPECT_EQ(link.painted, (std::vector<int>{0, 1, 2}));
    // The body lies inside the margins, under the title.
    ASSERT_FALSE(link.bodies.empty());
    // Dots per inch, the unit in which the link gets its body size.
    const double dpi = system->ComponentPrinter().Printer().resolution();
    // The room inside the margins of a Letter page. Width: 8.5 - 0.5 - 0.5 = 7.5 inches. Height:
    // 11 - 0.5 at the top - 0.79 at the bottom, where the disclaimer stands, = 9.71 inches. At 600
    // dots an inch that is 4500 x 5826.
    const QSizeF content(7.5 * dpi, (11 - 0.5 - 0.79) * dpi);
    EXPECT_NEAR(link.bodies.back().width(), content.width(), 1);
    // The title takes at least 0.2 inch off the height; the next check sees to it that it does not
    // take half the page.
    EXPECT_LT(link.bodies.back().height(), content.height() - dpi * 0.2);
    EXPECT_GT(link.bodies.back().height(), content.height() / 2);
    const std::string text = PdfText(nextPdf);
    for (const char* part : {"Bay Sheets", "Sheet 1", "Sheet 3", "Page 3 of 3", "proper test equipment"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;

    // A link with nothing to print prints nothing.
    TSheetsLink empty(0);
    nextPdf = home.Path() + "empty.pdf";
    // A page count of 0 makes PrintReport return false before any page is painted.
    EXPECT_FALSE(system->PrintReport(empty, true, false));
    EXPECT_TRUE(empty.painted.empty());
}

// Pages painted by the link under its own label: "<label> N".
class TLabelledSheetsLink : public TPaintedReportLink {
public:
    // Keeps a reference to the caller's list, so several links can note their pages in one common
    // order. The list must outlive the links.
    TLabelledSheetsLink(std::string label, int pages, std::vector<std::string>& painted)
        : TPaintedReportLink("LabelledSheets"), label_(std::move(label)), pages_(pages), painted_(painted) {}
    int PageCount(const QSizeF&) const override { return pages_; }
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override {
        const QString text = QString("%1 %2").arg(QString::fromStdString(label_)).arg(page + 1);
        painted_.push_back(text.toStdString());
        painter.drawText(body, Qt::AlignCenter, text);
    }

private:
    std::string label_;
    int pages_;
    std::vector<std::string>& painted_;
};

TEST_F(PrintFixture, CompositionPrintsItsLinksPagesInOrderAsOneReport) {
    system->LoadPrintSettings(false);
    // Declared before the composition, so it is destroyed after the links that write to it.
    std::vector<std::string> painted;
    TCompositionReportLink composition("Composed");
    composition.ReportTitle = "Composed Forms";
    composition.Add(std::make_unique<TLabelledSheetsLink>("Front", 2, painted));
    composition.Add(std::make_unique<TLabelledSheetsLink>("Blank", 0, painted));
    composition.Add(nullptr);
    composition.Add(std::make_unique<TLabelledSheetsLink>("Back", 1, painted));
    // The null link is dropped, while the link without pages is kept and counted: Front, Blank and
    // Back make 3.
    EXPECT_EQ(composition.LinkCount(), 3);
    // The sum over the links: 2 + 0 + 1 = 3. These links ignore the body size, so any size will do
    // here.
    EXPECT_EQ(composition.PageCount(QSizeF(100, 100)), 3);

    nextPdf = home.Path() + "composed.pdf";
    ASSERT_TRUE(system->PrintReport(composition, true, false));
    EXPECT_EQ(PdfPages(nextPdf), 3);
    // The composition turns its own page number into a link and that link's page. Pages 0 and 1 go
    // to Front as 0 and 1; page 2 passes over the empty Blank and reaches Back as its page 0,
    // printed as "Back 1".
    EXPECT_EQ(painted, (std::vector<std::string>{"Front 1", "Front 2", "Back 1"}));
    const std::string text = PdfText(nextPdf);
    for (const char* part : {"Composed Forms", "Front 2", "Back 1", "Page 3 of 3"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;

    // A page beyond the last paints nothing; an empty composition prints nothing.
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    // Drops what the print above noted, so that only the two calls below count.
    painted.clear();
    // The three pages are numbered 0 to 2, so 3 is the first one past the end.
    composition.PaintPage(painter, 3, QRectF(0, 0, 50, 50));
    composition.PaintPage(painter, -1, QRectF(0, 0, 50, 50));
    EXPECT_TRUE(painted.empty());
    TCompositionReportLink empty("Empty");
    nextPdf = home.Path() + "empty-composition.pdf";
    EXPECT_FALSE(system->PrintReport(empty, true, false));
}

TEST_F(PrintFixture, CancelledPdfQuestionPrintsNothing) {
    system->LoadPrintSettings(false);
    TTextReportLink link("NoteLink");
    link.Text = "Installation notes";
    // An empty answer from the PDF hook means the user backed out, and PrintReport returns false.
    nextPdf.clear();
    EXPECT_FALSE(system->PrintReport(link, true, false));
}

TEST_F(PrintFixture, PrinterPathUsesThePrintDialog) {
    system->LoadPrintSettings(false);
    // With a printer at hand the print dialog is asked, and the question for a PDF file is left
    // out.
    system->HasPrinter = [] { return true; };
    int asked = 0;
    const std::string file = home.Path() + "dialog.pdf";
    // Answers for the user and turns the chosen printer into a PDF file, so the output can be read
    // back without a real printer.
    system->PrintDialogHook = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return true;
    };
    TTextReportLink link("TextLink");
    link.ReportTitle = "Work Order";
    link.Html = true;
    link.Text = "<p>Install <b>remote starter</b> &amp; alarm.</p>";
    ASSERT_TRUE(system->PrintReport(link, true, false));
    EXPECT_EQ(asked, 1);
    // The PDF file hook was never called on this path.
    EXPECT_TRUE(suggestions.empty());
    const std::string text = PdfText(file);
    // The tags are gone and &amp; has become &: the text was laid out as HTML, not printed as
    // written.
    EXPECT_TRUE(Contains(text, "Install remote starter & alarm.")) << text;
    // A refused dialog makes PrintReport return false.
    system->PrintDialogHook = [&](QPrinter&) { return false; };
    EXPECT_FALSE(system->PrintReport(link, true, false));
}

TEST_F(PrintFixture, PreviewRendersThePagesAndKeepsItsSize) {
    system->LoadPrintSettings(false);
    FillGrid(5);
    TGridReportLink link("PreviewLink", &grid);
    link.ReportTitle = "Preview";
    // Stays -1 if the hook never runs or leaves early, so the check for one page fails in both
    // cases.
    int pages = -1;
    QString style;
    system->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        style = dialog.property("PreviewStyle").toString();
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        // A failed ASSERT returns from the hook only, not from the test.
        ASSERT_NE(widget, nullptr);
        // Has the pages rendered now, so that the count on the next line is up to date.
        widget->updatePreview();
        pages = widget->pageCount();
        // The size the second preview is expected to open with.
        dialog.resize(700, 500);
    };
    ASSERT_TRUE(system->PreviewReport(link, true, false));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(style, "Advanced");
    // With the ribbon visible the preview takes the "Ribbon" style; without it the style was
    // "Advanced".
    system->RibbonVisible = [] { return true; };
    system->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        style = dialog.property("PreviewStyle").toString();
        EXPECT_EQ(dialog.size(), QSize(700, 500));
    };
    system->PreviewReport(link, false, false);
    // The variable still held "Advanced" from the first preview, so "Ribbon" also shows that the
    // second hook ran.
    EXPECT_EQ(style, "Ribbon");
}

// Two CR LF breaks make three lines, with none after the last. The PDF tests search for parts of
// this wording, so a change here has to be made there too.
TEST(PrintDisclaimer, ThreeLines) {
    const std::string text = DisclaimerText();
    EXPECT_EQ(text,
              "Note: Quillmark, Inc. makes no representation or warranty with respect to the above information "
              "including its accuracy, completeness,\r\n"
              "or its freedom from third parties' proprietary rights. Quillmark, Inc. disclaims all liability or "
              "responsibility for errors or omissions therein\r\n"
              "or any decision made by the recipient in reliance thereon. The installer must verify any circuitry "
              "with the proper test equipment prior to installation.");
}
