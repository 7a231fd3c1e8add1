// The schedule printed through the print system to a PDF file, read back with
// pdftotext and pdfinfo: bay names and captions as real text, letter pages,
// one page per shown day and page of bays.
#include <QFile>
#include <QProcess>

#include <filesystem>

#include "app/kit/PrintSystem.h"
#include "scheduling/calendar/SchedulerReportLink.h"
#include "tests/scheduling/calendar/DayViewFixture.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Prints the day view to a PDF through the print system and checks the result with outside tools,
// one for the text and one for the page data. Each print sets the target path first, since the
// print system asks a hook for it, and the page checks then read that same path. A tool that
// cannot start or takes over 30 seconds yields an empty string, which shows up as missing text or
// a page count of -1.
std::string RunTool(const char* tool, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromLatin1(tool), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SchedulerReportLinkTest : public SchedulerDayViewTest {
protected:
    // The base set-up runs first, and the Printing folder is made before the print system is given
    // its path.
    void SetUp() override {
        SchedulerDayViewTest::SetUp();
        settings_.SetPath("Software\\Brenmoor, Inc.\\Torvane\\");
        std::filesystem::create_directories(home_.Path() + "Printing/");
        printing_ = std::make_unique<TPrintSystem>(settings_, home_.Path() + "Printing/");
        printing_->HasPrinter = [] { return false; };
        // The hook reads the path when it is called, so a test can change the target between
        // prints without registering it again.
        printing_->PdfFileHook = [this](const std::string&) { return pdf_; };
        printing_->LoadPrintSettings(false);
    }
    // Prints the link and answers the PDF's text.
    std::string Print(TSchedulerReportLink& link, const std::string& name) {
        pdf_ = home_.Path() + name;
        EXPECT_TRUE(printing_->PrintReport(link, true, true));
        // The layout option keeps text in its place on the page, and the dash sends it to standard
        // output, where RunTool collects it.
        return RunTool("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    }
    std::string Info() const { return RunTool("pdfinfo", {QString::fromStdString(pdf_)}); }
    int PageCount() const {
        const std::string info = Info();
        const auto at = info.find("Pages:");
        // The six characters of "Pages:" are skipped, and stoi passes over the blanks before the
        // number.
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }

    TestHome home_;
    TkbxSettings settings_;
    // Declared after the settings and the home folder it is built from, so it is destroyed before
    // them.
    std::unique_ptr<TPrintSystem> printing_;
    std::string pdf_;
};

TEST_F(SchedulerReportLinkTest, OneDayPrintsItsBaysAndAppointmentsAsText) {
    TSchedulerEventData tint;
    tint.Caption = "Window tint";
    tint.Start = kDay + 13 * kHour;
    tint.Finish = kDay + 15 * kHour;
    tint.LabelColor = LabelRgb(0x20, 0x30, 0x80); // dark: light text
    tint.ResourceIds = {3};
    storage_.AddEvent(tint);
    TSchedulerEventData van;
    van.Caption = "Fleet van";
    van.Start = van.Finish = kDay;
    van.AllDay = true;
    van.LabelColor = kDefaultLabelColor;
    van.ResourceIds = {5};
    storage_.AddEvent(van);
    TSchedulerReportLink link("ScheduleLink", &view_);
    link.ReportTitle = "Schedule";
    const std::string text = Print(link, "schedule.pdf");
    for (const char* part : {"Schedule", "Bay 3", "Bay 5", "Window tint", "Remote start", "Fleet van", "Page 1 of 1"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    // Letter size in points: 8.5 by 11 inches at 72 points an inch.
    EXPECT_TRUE(Contains(Info(), "612 x 792 pts")) << Info();
    EXPECT_EQ(PageCount(), 1);
    // Kept beside the window pictures, for a person to look at.
    const QString kept = QString::fromStdString(ScreenshotFolder() + "print-schedule.pdf");
    // QFile::copy does not overwrite, so the picture of an earlier run has to go first.
    QFile::remove(kept);
    QFile::copy(QString::fromStdString(pdf_), kept);
}

TEST_F(SchedulerReportLinkTest, EachShownDayAndPageOfBaysGetsItsOwnPage) {
    view_.SetDays({kDay, kDay + 1});
    view_.SetResourcesPerPage(3);
    TSchedulerReportLink link("ScheduleLink", &view_);
    const std::string text = Print(link, "pages.pdf");
    // Five bays at three a page need two pages, and two days double that to four.
    EXPECT_EQ(PageCount(), 4);
    EXPECT_TRUE(Contains(text, "Page 4 of 4")) << text;
    EXPECT_TRUE(Contains(text, "Bay 5")) << text;
    // The view gone, nothing is printed.
    TSchedulerReportLink orphan("ScheduleLink", nullptr);
    pdf_ = home_.Path() + "none.pdf";
    // The link is made with no view, so PrintReport has to answer false.
    EXPECT_FALSE(printing_->PrintReport(orphan, true, true));
}

} // namespace
} // namespace torvane::test
