// The installer activity report against the stand-in scheduling service: the
// grid grouped by technician with its group footers and footer, printed one
// technician a page; the chart of hours per technician and bay; the export
// and its cancelled file dialog; the settings form's spans, texts and
// outputs, and the Installer History command. The read off the window's
// thread: a run started while one reads, closing the form during a read, a
// stopped server, a forgotten session and a login without rights.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/GridExport.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ProgressNotice.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "reports/fInstallerReport.h"
#include "reports/fInstallerReportSettings.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBLists.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/scheduling/ScheduleDates.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// A span of its own, far from the sample data's appointments.
const TDateTime kFrom = At(2031, 2, 1);
// This is midnight at the start of the 28th, yet the examples expect an appointment at 9:00 that
// day to be read: the report takes the last day as a whole.
const TDateTime kTo = At(2031, 2, 28);

// An empty Id stands for a technician stored by name alone.
struct TTechnician {
    std::string Id;
    std::string Name;
};

// The recording interface with a print system of its own.
class TPrintingUi : public TRecordingUi {
public:
    TPrintSystem* GetPrintSystem() override { return Printing; }
    // Not owned: the fixture points it at its own print system and clears it before freeing that.
    TPrintSystem* Printing = nullptr;
};

// Turns a PDF into text with the pdftotext program, which must be on the path. The final "-" sends
// the text to standard output, and pages are separated by form feeds, which the grid test splits
// on. If the program can't start, the result is empty and the text expectations fail.
std::string PdfText(const std::string& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Q(pdf), QStringLiteral("-")});
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

// Runs the report against an in-process server. Tests store appointments through the service, run
// a frame or the settings form, and then look at what the hooks recorded: the number of previews,
// the last preview's text and the reported errors.
class InstallerReportTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-installer-report-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        // The factory has to be in place before the application data is built, since
        // SchedulingData is expected to exist right after that.
        RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
        data_ = std::make_unique<TApplicationData>(&ui_);
        ASSERT_NE(SchedulingData, nullptr);
        SchedulingData->LoadInstallBays();
        SchedulingData->LoadResources(SchedulingData->SchedulerStorage());
        // A copy, so tests can still compare with the bays after the storage has been cleared.
        resources_ = SchedulingData->SchedulerStorage().Resources();
        // The examples place appointments on the first two bays.
        ASSERT_GE(resources_.size(), 2u);

        settings_.SetPath("Software\\Brenmoor, Inc.\\Torvane\\");
        const std::string printing = Home().Path() + "Printing/";
        std::filesystem::create_directories(printing);
        // The print system keeps its files in a folder under the test's home.
        printing_ = std::make_unique<TPrintSystem>(settings_, printing);
        printing_->LoadPrintSettings(false);
        // The preview dialog goes to Previewed, which prints it to a file, so no test waits for a
        // user.
        printing_->PreviewHook = [this](QPrintPreviewDialog& dialog) { Previewed(dialog); };
        ui_.Printing = printing_.get();
        // Errors are collected as messages, so tests can count them as well as expect none.
        SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
    }
    void TearDown() override {
        // The hooks outlive a test object, and they capture the fixture or locals of a test body,
        // so they are cleared before anything they refer to goes.
        SetExceptionReporter({});
        SetGridExportFileHook({});
        SetInstallerReportFormHook({});
        // The interface must let go of the print system before it is freed, and the application
        // data goes while the server is still up.
        ui_.Printing = nullptr;
        printing_.reset();
        data_.reset();
        RegisterQBLocalPackage(nullptr);
        RegisterSchedulingDataFactory({});
        ShutDownServer();
    }

    // "1,2": the first two bays' ids.
    std::string Bays(std::initializer_list<int> positions) const {
        std::string text;
        // Positions are zero-based and turned into ids; with ids 1 and 2, positions {0, 1} give
        // "1,2". A position past the last bay throws.
        for (int position : positions)
            text += (text.empty() ? "" : ",") + std::to_string(resources_.at(static_cast<std::size_t>(position)).Id);
        return text;
    }
    // Stores one appointment straight through the scheduling service, without any form, so the
    // report has to read it back from the server.
    void Store(const std::string& subject, TDateTime start, TDateTime finish, const std::string& bays,
               const std::vector<TTechnician>& technicians) {
        hvScheduledInstall5 install;
        install.Subject = subject;
        install.StartTime = start;
        install.EndTime = finish;
        install.Bays = bays;
        // The appointment carries its label as a colour; the report turns that back into the
        // caption shown in the type column.
        install.LabelColor = EventLabels().Item(1).Color;
        auto installers = std::make_unique<hvEmployeeArray>();
        for (const TTechnician& technician : technicians) {
            // Add takes over the new employee and gives its index, through which the stored object
            // is then filled in place.
            auto& employee = *installers->GetItems(installers->Add(std::make_unique<hvEmployee>()));
            employee.EmployeeId = technician.Id;
            employee.Name = technician.Name;
        }
        install.SetInstallers(std::move(installers));
        CallSchedulingService(data_->GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& id) {
            std::int32_t installId = 0;
            service.AddScheduledInstall4(id, &install, installId);
            return installId;
        });
    }
    // The remote start of the examples: 9:00 to 11:30 with two technicians
    // on the first two bays, and an hour of Dale's on the first.
    void StoreExamples() {
        // Dale gets 2.5 + 1 = 3.5 hours and Rosa 2.5, so the grid's total is 6. The shared
        // appointment counts in full for both technicians.
        Store("Remote start", At(2031, 2, 3, 9), At(2031, 2, 3, 11, 30), Bays({0, 1}), {{"", "Dale"}, {"", "Rosa"}});
        Store("Alarm", At(2031, 2, 28, 9), At(2031, 2, 28, 10), Bays({0}), {{"", "Dale"}});
    }

    // What the preview shows: the title and its pages as text (printed to
    // a PDF), and a picture when asked.
    void Previewed(QPrintPreviewDialog& dialog) {
        ++previews_;
        const std::string pdf = Home().Path() + "preview.pdf";
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Q(pdf));
        // Emitting the signal makes the report draw itself onto the printer just as an opened
        // preview would, but here into the PDF.
        emit dialog.paintRequested(printer);
        // Holds the latest preview alone; a second preview replaces the text of the first.
        previewText_ = PdfText(pdf);
        if (!shot_.empty()) {
            // The printer goes back to native output without a file name before the dialog is
            // shown, so that showing it doesn't write the PDF again.
            printer->setOutputFormat(QPrinter::NativeFormat);
            printer->setOutputFileName(QString());
            dialog.resize(820, 900);
            dialog.show();
            QCoreApplication::processEvents();
            EXPECT_FALSE(SaveWidgetShot(dialog, shot_).empty());
            dialog.hide();
        }
    }

    // Runs the report and lets its read come in.
    static void Show(TInstallerReportFrame& frame, bool chart, bool exportReport, TDateTime from = kFrom,
                     TDateTime to = kTo) {
        frame.ShowReport(chart, exportReport, from, to);
        // The read runs in the background and its result is handled afterwards, so the end of the
        // work is not enough: the frame must also have stopped running.
        WaitForBackgroundWork();
        EXPECT_TRUE(WaitFor([&frame] { return !frame.Running(); }));
    }
    // Presses a button of the form and lets the read come in and the frame
    // of an ended report go.
    static void Press(TInstallerReportSettingsForm& form, const char* button) {
        // The button is found by its object name; a wrong name gives a null pointer and a crash
        // here, not a failed expectation.
        form.findChild<QPushButton*>(QString::fromUtf8(button))->click();
        WaitForBackgroundWork();
        // A form without a running report counts as finished, since the frame is dropped from the
        // form once its report has ended.
        EXPECT_TRUE(WaitFor([&form] { return !form.RunningReport() || !form.RunningReport()->Running(); }));
        // Qt deletes such objects from an event loop, which a test body doesn't run, so the
        // pending deletions are delivered by hand. Without this the frames would still be found as
        // children of the form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A form on a span of its own choosing.
    std::unique_ptr<TInstallerReportSettingsForm> Form(QDate from, QDate to) {
        auto form = std::make_unique<TInstallerReportSettingsForm>();
        form->SetResources(resources_);
        // The custom choice comes first, because it leaves the dates alone while the month choices
        // set both of them.
        form->CustomRadioButtonClick();
        form->FromEdit()->setDate(from);
        form->ToEdit()->setDate(to);
        return form;
    }

    // The group row of a technician in the grid (invalid when none).
    static QModelIndex Group(TGridView& grid, const QString& name) {
        // Groups are the model's top-level rows. The name is read from the technician column, but
        // the index returned is the one in column 0, which serves as the parent of the group's
        // rows. The comparison minds case, so callers pass the spelling the grid shows.
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            const QModelIndex group = grid.model()->index(row, 0);
            if (grid.model()->index(row, TInstallerReportFrame::InstallerColumn).data().toString() == name)
                return group;
        }
        return {};
    }

    // Declared before the application data and the print system, so it is destroyed after the
    // objects that were given a pointer to it or are shown through it.
    TPrintingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    std::vector<TSchedulerResource> resources_;
    TkbxSettings settings_;
    std::unique_ptr<TPrintSystem> printing_;
    // Counts previews, so a test can tell a report that was dropped or exported from one that was
    // shown.
    int previews_ = 0;
    std::string previewText_;
    // Name of the picture to save at the next preview; while empty, no picture is taken and the
    // dialog is never shown.
    std::string shot_;
    std::vector<std::string> errors_;
};

TEST_F(InstallerReportTest, TheGridGivesEachTechnicianItsRecordsAndSumsThemPerGroupAndInAll) {
    StoreExamples();
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    shot_ = "installer-report-grid-preview";
    Show(frame, false, false);
    EXPECT_FALSE(frame.ChartShown());
    ASSERT_EQ(previews_, 1);

    TGridView& grid = *frame.InstallView();
    ASSERT_EQ(grid.model()->rowCount(), 2) << "one group per technician";
    const QModelIndex dale = Group(grid, QStringLiteral("Dale"));
    const QModelIndex rosa = Group(grid, QStringLiteral("Rosa"));
    ASSERT_TRUE(dale.isValid() && rosa.isValid());
    ASSERT_EQ(grid.model()->rowCount(dale), 2) << "the appointment on the span's last day is read too";
    ASSERT_EQ(grid.model()->rowCount(rosa), 1);
    const auto cell = [&grid](const QModelIndex& group, int row, int column) {
        return grid.model()->index(row, column, group).data().toString().toStdString();
    };
    // Dates descend within a group: the last day's alarm comes first.
    EXPECT_EQ(cell(dale, 0, TInstallerReportFrame::SubjectColumn), "Alarm");
    EXPECT_EQ(cell(dale, 1, TInstallerReportFrame::SubjectColumn), "Remote start");
    // From 9:00 to 11:30 is two and a half hours, shown as a decimal and not as hours and minutes.
    EXPECT_EQ(cell(dale, 1, TInstallerReportFrame::TotalColumn), "2.50");
    EXPECT_EQ(cell(rosa, 0, TInstallerReportFrame::TotalColumn), "2.50");
    EXPECT_EQ(cell(rosa, 0, TInstallerReportFrame::StartColumn), "9:00 AM");
    EXPECT_EQ(cell(rosa, 0, TInstallerReportFrame::FinishColumn), "11:30 AM");
    EXPECT_EQ(cell(rosa, 0, TInstallerReportFrame::BayColumn), resources_[0].Name + ", " + resources_[1].Name);
    EXPECT_EQ(cell(rosa, 0, TInstallerReportFrame::TypeColumn), EventLabels().Item(1).Caption);
    // The group footer adds the two rows, 2.50 + 1.00.
    EXPECT_EQ(grid.GroupFooterText(dale, TInstallerReportFrame::TotalColumn).toStdString(), "3.50");
    EXPECT_EQ(grid.GroupFooterText(rosa, TInstallerReportFrame::TotalColumn).toStdString(), "2.50");
    // The sum of the group footers, 3.50 + 2.50. Remote start is in it twice, once for each
    // technician.
    EXPECT_EQ(grid.FooterText(TInstallerReportFrame::TotalColumn).toStdString(), "6.00");
    EXPECT_EQ(grid.model()->headerData(TInstallerReportFrame::InstallerColumn, Qt::Horizontal).toString(),
              QStringLiteral("Technician"));

    // The dates follow the locale's short format, so the expected title is built with the same
    // call and holds on any machine.
    EXPECT_EQ(frame.ReportLink().ReportTitle,
              "Technician Hours " + S(QLocale().toString(QDate(2031, 2, 1), QLocale::ShortFormat)) + " - " +
                  S(QLocale().toString(QDate(2031, 2, 28), QLocale::ShortFormat)));
    EXPECT_EQ(frame.ReportLink().Creator, "Quillmark, Inc.");
    // Printed: one technician a page, each with its footer; the grand total
    // after the last.
    const std::size_t pageBreak = previewText_.find('\f');
    // Checked first, because without a page break the substrings below would be meaningless.
    ASSERT_NE(pageBreak, std::string::npos) << previewText_;
    const std::string first = previewText_.substr(0, pageBreak);
    const std::string rest = previewText_.substr(pageBreak);
    EXPECT_NE(first.find("Technician: Dale"), std::string::npos) << first;
    EXPECT_NE(first.find("3.50"), std::string::npos) << first;
    // Dale shares an appointment with Rosa, yet her name must not appear on his page, which shows
    // that the groups are split by page.
    EXPECT_EQ(first.find("Rosa"), std::string::npos) << first;
    EXPECT_NE(rest.find("Technician: Rosa"), std::string::npos) << rest;
    EXPECT_NE(rest.find("6.00"), std::string::npos) << rest;
}

TEST_F(InstallerReportTest, TheGroupsAreTheTechniciansAscendingWithoutRegardToCaseWhateverTheRowsSortBy) {
    // The names are stored out of order and in mixed case. An ordering by character code would put
    // Adam and Dale before dale and zed, and give four groups.
    Store("Tint", At(2031, 2, 5, 9), At(2031, 2, 5, 10), Bays({0}), {{"", "zed"}, {"", "dale"}});
    Store("Alarm", At(2031, 2, 6, 9), At(2031, 2, 6, 10), Bays({0}), {{"", "Adam"}, {"", "Dale"}});
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    Show(frame, false, false);
    TGridView& grid = *frame.InstallView();
    const auto groups = [&grid] {
        std::vector<std::string> names;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            names.push_back(S(grid.model()->index(row, TInstallerReportFrame::InstallerColumn).data().toString()));
        return names;
    };
    // The merged group is headed by the spelling of the earlier appointment, dale on the 5th.
    EXPECT_EQ(groups(), (std::vector<std::string>{"Adam", "dale", "zed"})) << "one group for dale and Dale";
    ASSERT_EQ(grid.model()->rowCount(Group(grid, QStringLiteral("dale"))), 2);
    // Sorting by subject reorders the rows inside the groups; the groups themselves must stay
    // ascending.
    grid.sortByColumn(TInstallerReportFrame::SubjectColumn, Qt::DescendingOrder);
    EXPECT_EQ(groups(), (std::vector<std::string>{"Adam", "dale", "zed"}));
}

TEST_F(InstallerReportTest, TheChartAddsAnAppointmentsHoursToEveryBayOfEachTechnician) {
    StoreExamples();
    // Vic brings an id that no employee list knows, and Rosa gets a further hour on the second
    // bay.
    Store("Tint", At(2031, 2, 10, 13), At(2031, 2, 10, 14), Bays({1}), {{"X9", "Vic"}, {"", "Rosa"}});
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    shot_ = "installer-report-chart-preview";
    Show(frame, true, false);
    EXPECT_TRUE(frame.ChartShown());
    ASSERT_EQ(previews_, 1);

    const TInstallerChart& values = frame.ChartValues();
    EXPECT_EQ(values.Categories, (std::vector<std::string>{"Dale", "Rosa", "Vic"}))
        << "no accounting employees: every technician under its name";
    // There is a series for each bay handed to the frame, including bays without any hours.
    ASSERT_EQ(values.Series.size(), resources_.size());
    // The series index is the bay and the hours index is the technician's place in Categories.
    // Dale has 2.5 + 1 on the first bay.
    EXPECT_NEAR(values.Series[0].Hours[0], 3.5, 1e-6);
    // Remote start occupies both bays and counts its full 2.5 hours on each, not half. Dale's bars
    // therefore add up to 6 while the grid gives him 3.50.
    EXPECT_NEAR(values.Series[1].Hours[0], 2.5, 1e-6);
    EXPECT_NEAR(values.Series[0].Hours[1], 2.5, 1e-6);
    // Rosa on the second bay: 2.5 from Remote start and 1 from Tint.
    EXPECT_NEAR(values.Series[1].Hours[1], 3.5, 1e-6);
    EXPECT_NEAR(values.Series[1].Hours[2], 1, 1e-6);

    // What the chart draws: one bar set per bay, named after it.
    QChart* chart = frame.InstallChartView()->chart();
    // All bays share a single bar series, in which each bay is a set of its own.
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), static_cast<int>(resources_.size()));
    EXPECT_EQ(S(bars->barSets().at(1)->label()), resources_[1].Name);
    // Set 1 is the second bay and value 1 is Rosa, the same 3.5 as in the computed values.
    EXPECT_NEAR(bars->barSets().at(1)->at(1), 3.5, 1e-6);
    EXPECT_NE(previewText_.find("Technicians"), std::string::npos) << previewText_;
    EXPECT_NE(previewText_.find("Hours"), std::string::npos) << previewText_;
}

TEST_F(InstallerReportTest, AnAccountingEmployeeIsKeyedByItsIdAndAnyOtherTechnicianByName) {
    // The stand-in package's sample company knows Marcus Pell by this id.
    const std::string marcus = "80000011-1261002201";
    RegisterQBLocalPackage(std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder()));
    // The test opens a copy in its own home folder, which leaves the sample company as it was.
    data_->GetSettings()->WriteString("QBFileName", CopyOfSampleCompany(Home().Path()));
    // Without a configured company file there would be no employee list to match ids against, and
    // the test would show nothing.
    ASSERT_TRUE(SchedulingData->IsQuickBooksConfigured());
    // Three cases in one appointment: an id the company knows, an employee's name without an id,
    // and an id the company doesn't know.
    Store("Remote start", At(2031, 2, 3, 9), At(2031, 2, 3, 11, 30), Bays({0}),
          {{marcus, "Marcus"}, {"", "Marcus Pell"}, {"X9", "Vic"}});
    // The same employee again, with the id in lower case and another name. It must land under the
    // first entry, so ids match without regard to case and the name plays no part.
    Store("Alarm", At(2031, 2, 4, 9), At(2031, 2, 4, 10), Bays({0}), {{LowerCaseAscii(marcus), "M. Pell"}});
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    Show(frame, true, false);
    EXPECT_TRUE(AccountingSession().GetEmployees()->IsFresh()) << "the stale employee list was read";
    const TInstallerChart& values = frame.ChartValues();
    // The employee is shown under the name from the earlier appointment, neither "M. Pell" nor the
    // full name.
    EXPECT_EQ(values.Categories, (std::vector<std::string>{"Marcus", "Marcus Pell", "Vic"}));
    // The key keeps the company's spelling of the id. Vic's unknown X9 is passed over in favour of
    // the name.
    EXPECT_EQ(values.Keys, (std::vector<std::string>{marcus, "Marcus Pell", "Vic"}));
    // 2.5 hours from Remote start and 1 from the alarm stored under the lower-case id.
    EXPECT_NEAR(values.Series[0].Hours[0], 3.5, 1e-6) << "both of the employee's appointments";
    EXPECT_NEAR(values.Series[0].Hours[1], 2.5, 1e-6);
}

TEST_F(InstallerReportTest, ExportWritesTheGridAndACancelledFileDialogShowsThePreview) {
    StoreExamples();
    const std::string file = Home().Path() + "hours.csv";
    std::string chosen;
    // The hook stands in for the file dialog, and an empty answer means it was cancelled. It reads
    // the variable by reference, so setting the name later changes what the second run gets.
    SetGridExportFileHook([&chosen] { return chosen; });
    {
        TInstallerReportFrame frame;
        frame.SetResources(resources_);
        Show(frame, false, true);
        EXPECT_EQ(previews_, 1) << "no file chosen: the preview instead";
    }
    chosen = file;
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    Show(frame, false, true);
    EXPECT_EQ(previews_, 1) << "exported, not previewed";
    // The chosen name ended in .csv, but the export replaces that extension.
    const std::string written = Home().Path() + "hours.txt";
    ASSERT_TRUE(std::filesystem::exists(written)) << "a comma-separated file carries .txt";
    QFile text(Q(written));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const std::string content = text.readAll().toStdString();
    EXPECT_NE(content.find("Remote start"), std::string::npos) << content;
    EXPECT_NE(content.find("2.50"), std::string::npos) << content;
}

TEST_F(InstallerReportTest, TheSettingsFormOffersWholeMonthsAndRunsEachOutputOnAFrameOfItsOwn) {
    StoreExamples();
    TInstallerReportSettingsForm form;
    // A fixed day makes the month choices predictable: from 15 March 2031, last month is 1 to 28
    // February.
    form.SetToday(QDate(2031, 3, 15));
    EXPECT_TRUE(form.LastMonthRadioButton()->isChecked());
    EXPECT_EQ(form.FromEdit()->date(), QDate(2031, 2, 1));
    EXPECT_EQ(form.ToEdit()->date(), QDate(2031, 2, 28));
    // A month choice fixes the span, so the dates can't be edited, and just the chosen option's
    // description is enabled.
    EXPECT_FALSE(form.FromEdit()->isEnabled());
    EXPECT_TRUE(form.LastMonthLabel()->isEnabled());
    EXPECT_FALSE(form.ThisMonthLabel()->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Technician Reporting"));
    EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Configure technician reporting"));
    EXPECT_EQ(form.LastMonthRadioButton()->text(),
              QStringLiteral("Last month (%1)").arg(QLocale().toString(QDate(2031, 2, 1), "MMMM yyyy")));
    EXPECT_EQ(form.LastMonthLabel()->text(),
              QStringLiteral("Print a report of technicians and their associated appointments during the month of %1.")
                  .arg(QLocale().toString(QDate(2031, 2, 1), "MMMM")));
    form.show();
    EXPECT_FALSE(SaveWidgetShot(form, "installer-report-settings").empty());

    form.ThisMonthRadioButtonClick();
    EXPECT_EQ(form.FromEdit()->date(), QDate(2031, 3, 1));
    EXPECT_EQ(form.ToEdit()->date(), QDate(2031, 3, 31));
    // January has its last month in the previous year, so the year must step back along with the
    // month.
    form.SetToday(QDate(2031, 1, 10));
    form.LastMonthRadioButtonClick();
    EXPECT_EQ(form.FromEdit()->date(), QDate(2030, 12, 1));
    EXPECT_EQ(form.ToEdit()->date(), QDate(2030, 12, 31));

    // A span of one's own: the dates stay and become editable.
    form.CustomRadioButtonClick();
    EXPECT_TRUE(form.FromEdit()->isEnabled());
    EXPECT_TRUE(form.CustomLabel()->isEnabled());
    EXPECT_FALSE(form.LastMonthLabel()->isEnabled());
    EXPECT_EQ(form.FromEdit()->date(), QDate(2030, 12, 1));
    form.FromEdit()->setDate(QDate(2031, 2, 1));
    // The span ends on the day of Remote start, which again counts as a whole day.
    form.ToEdit()->setDate(QDate(2031, 2, 3));

    form.SetResources(resources_);
    Press(form, "PngBitBtn1");
    EXPECT_EQ(previews_, 1);
    EXPECT_NE(previewText_.find("Remote"), std::string::npos) << previewText_;
    EXPECT_EQ(previewText_.find("Alarm"), std::string::npos) << "the 28th lies outside the span";
    // The other output runs from the same form straight after the first and gives a preview of its
    // own.
    Press(form, "PngBitBtn3");
    EXPECT_EQ(previews_, 2);
    EXPECT_TRUE(form.findChildren<TInstallerReportFrame*>().empty()) << "each frame is freed after its report";
}

TEST_F(InstallerReportTest, ARunStartedWhileAnotherReadsShowsOnlyItsOwnReport) {
    StoreExamples();
    // The two spans don't overlap in content: this one holds the alarm alone and the later one
    // Remote start alone, so the preview's text tells which run it came from.
    const auto form = Form(QDate(2031, 2, 20), QDate(2031, 2, 28));
    // The first read (the alarm's span) comes back last.
    Dispatcher().InjectDelay(std::chrono::milliseconds(400));
    // Clicked directly, because Press would wait for the read and there would be no overlap.
    form->findChild<QPushButton*>(QStringLiteral("PngBitBtn1"))->click();
    ASSERT_NE(form->RunningReport(), nullptr);
    EXPECT_TRUE(form->RunningReport()->Running());
    EXPECT_TRUE(form->isEnabled()) << "the form answers while the service reads";
    TProgressNotice* notice = form->RunningReport()->Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), form.get()) << "over the form, not over the hidden frame";
    EXPECT_FALSE(notice->isVisibleTo(form.get())) << "not before a second has passed";
    form->FromEdit()->setDate(QDate(2031, 2, 1));
    form->ToEdit()->setDate(QDate(2031, 2, 10));
    // Press waits for all background work, the delayed first read included, so a late result had
    // its chance to show itself before the checks.
    Press(*form, "PngBitBtn1");
    EXPECT_TRUE(form->findChildren<TProgressNotice*>().empty()) << "each run's notice went with it";
    EXPECT_EQ(previews_, 1) << "the first run's report is dropped";
    EXPECT_NE(previewText_.find("Remote start"), std::string::npos) << previewText_;
    EXPECT_EQ(previewText_.find("Alarm"), std::string::npos) << previewText_;
    EXPECT_EQ(form->RunningReport(), nullptr);
    EXPECT_TRUE(form->findChildren<TInstallerReportFrame*>().empty());
    // The message is evaluated when the expectation fails, and then the list has a first entry.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(InstallerReportTest, ClosingTheFormOrFreeingTheFrameDuringAReadDropsIt) {
    StoreExamples();
    {
        auto form = Form(QDate(2031, 2, 1), QDate(2031, 2, 28));
        Dispatcher().InjectDelay(std::chrono::milliseconds(300));
        form->findChild<QPushButton*>(QStringLiteral("PngBitBtn3"))->click();
        ASSERT_NE(form->RunningReport(), nullptr);
        EXPECT_TRUE(form->RunningReport()->Running());
        // Closes the form while its read is still under way; the end of the block then destroys
        // the form itself.
        form->reject();
    }
    {
        TInstallerReportFrame frame;
        frame.SetResources(resources_);
        Dispatcher().InjectDelay(std::chrono::milliseconds(300));
        frame.ShowReport(false, false, kFrom, kTo);
        // Confirms that the read is still out when the block ends and destroys the frame, the
        // second way for a receiver to vanish.
        EXPECT_TRUE(frame.Running());
    }
    // Both receivers are gone by now. Letting the reads finish here proves that their results
    // reach nobody and raise no error.
    WaitForBackgroundWork();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previews_, 0);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(InstallerReportTest, AStoppedServerIsReportedAndTheFormStaysUsable) {
    StoreExamples();
    const auto form = Form(QDate(2031, 2, 1), QDate(2031, 2, 28));
    // Stopped after the examples are stored, since storing needs the server as well.
    StopServer();
    Press(*form, "PngBitBtn1");
    // One failed run gives one message, not one for each call or layer it passes through.
    ASSERT_EQ(errors_.size(), 1u) << "reported through the application's error handling";
    EXPECT_EQ(previews_, 0);
    EXPECT_EQ(form->RunningReport(), nullptr) << "the failed run's frame is freed";
    EXPECT_TRUE(form->isEnabled());

    RestartServer();
    Press(*form, "PngBitBtn1");
    // Still the one message from before, so the second run added none.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(previews_, 1) << "the server back, the same form reports";
    EXPECT_NE(previewText_.find("Remote start"), std::string::npos) << previewText_;
}

TEST_F(InstallerReportTest, AReadTheServerRefusesForAForgottenSessionIsMadeAgainAfterSigningIn) {
    StoreExamples();
    // Comes after storing, whose own service calls would otherwise sign in again and leave the
    // report a valid session.
    Sessions().ExpireAll();
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    Show(frame, false, false);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(previews_, 1);
    // A single new login is enough: the refused read is repeated with the new session and the user
    // sees an ordinary report.
    EXPECT_EQ(Calls("ReLogin"), 1);
    EXPECT_EQ(frame.InstallView()->model()->rowCount(), 2);
}

TEST_F(InstallerReportTest, ALoginWithoutRightsGetsItsCompanysAppointmentsAsAnyLoginDoes) {
    StoreExamples();
    // "viewer" has no right, and its company neither scheduling nor any of
    // the demo company's appointments.
    data_.reset();
    // The login is stored before the new application data is built, so that the new session
    // belongs to this user. The bays in resources_ remain those of the demo company.
    StoreLogin("viewer", "viewer");
    data_ = std::make_unique<TApplicationData>(&ui_);
    TInstallerReportFrame frame;
    frame.SetResources(resources_);
    Show(frame, false, false);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // An empty result is still a report: the preview appears, without groups.
    EXPECT_EQ(previews_, 1);
    EXPECT_EQ(frame.InstallView()->model()->rowCount(), 0);
    // One call shows that the read was accepted the first time, neither refused nor repeated.
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 1);
}

TEST_F(InstallerReportTest, TheCommandHandsTheFormTheStoragesBays) {
    std::vector<TSchedulerResource> given;
    // The hook takes the place of running the form. It copies the bays, as the form need not
    // outlive the command, and answers as if the user had cancelled.
    SetInstallerReportFormHook([&given](TInstallerReportSettingsForm& form) {
        given = form.Resources();
        return static_cast<int>(QDialog::Rejected);
    });
    ShowInstallerReportSettings(nullptr);
    ASSERT_EQ(given.size(), resources_.size());
    EXPECT_EQ(given[0].Id, resources_[0].Id);
    EXPECT_EQ(given[0].Name, resources_[0].Name);
}

// In a fresh session no page of the desk has read the bays or the options:
// the report reads them itself, so every appointment has its bays and the
// company's caption of its label as its type.
TEST_F(InstallerReportTest, AFreshSessionsReportNamesEveryBayAndType) {
    TSchedulerStorage& storage = SchedulingData->SchedulerStorage();
    // Empties the storage that SetUp had filled, to give the state before any page has read the
    // bays.
    storage.BeginUpdate();
    storage.ClearResources();
    storage.EndUpdate();
    // Reset before the examples are stored, so the colour they carry comes from the labels in
    // their unread state.
    EventLabels().Reset();
    StoreExamples();
    std::vector<TSchedulerResource> given;
    SetInstallerReportFormHook([&given](TInstallerReportSettingsForm& form) {
        given = form.Resources();
        return static_cast<int>(QDialog::Rejected);
    });
    ShowInstallerReportSettings(nullptr);
    // The storage was empty, so these bays can only have come from a read made by the command.
    // They are compared with the copy SetUp kept.
    ASSERT_EQ(given.size(), resources_.size());

    TInstallerReportFrame frame;
    // The frame gets the bays as the command handed them over, so the names below depend on that
    // read.
    frame.SetResources(given);
    Show(frame, false, false);
    TGridView& grid = *frame.InstallView();
    const QModelIndex rosa = Group(grid, QStringLiteral("Rosa"));
    ASSERT_TRUE(rosa.isValid());
    const auto cell = [&grid, &rosa](int column) {
        return grid.model()->index(0, column, rosa).data().toString().toStdString();
    };
    EXPECT_EQ(cell(TInstallerReportFrame::BayColumn), resources_[0].Name + ", " + resources_[1].Name);
    EXPECT_EQ(cell(TInstallerReportFrame::TypeColumn), "Audio"); // the sample company's second label
    // The labels are shared beyond this test, so the captions read here are dropped again.
    EventLabels().Reset();
}

} // namespace
} // namespace torvane::test
