// The installer report's plain parts: the spans of its settings, its texts,
// the grid's records per appointment and technician, and the chart's hours
// per technician and bay.
#include <gtest/gtest.h>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/InstallerReport.h"
#include "tests/scheduling/ScheduleDates.h"

namespace torvane::test {
namespace {

// An empty Id stands for a technician without an employee id, whom the chart can then group only
// by name.
struct TTechnician {
    std::string Id;
    std::string Name;
};

// Tests fill installs_ through Add and hand it to the functions under test together with the same
// bays, labels and work day. The expected names and hours depend on what SetUp and the member
// initialisers put there.
class InstallerReport : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::int32_t id : {1, 2, 3}) {
            TSchedulerResource bay;
            bay.Id = id;
            bay.Name = "Bay " + std::to_string(id);
            resources_.push_back(bay);
        }
        // Add gives each appointment the colour of label 2, and the records find the type by that
        // colour, so "Remote Start" is the type expected unless a test changes LabelColor.
        labels_.SetCaption(2, "Remote Start");
    }
    // The install already stands in installs_ when it is returned, so a test can still change
    // fields such as LabelColor or AllDayEvent through the reference.
    hvScheduledInstall5& Add(const std::string& subject, TDateTime start, TDateTime finish, const std::string& bays,
                             const std::vector<TTechnician>& technicians) {
        hvScheduledInstall5& install = *installs_.AddNew();
        install.Subject = subject;
        install.StartTime = start;
        install.EndTime = finish;
        install.Bays = bays;
        install.LabelColor = labels_.Item(2).Color;
        auto installers = std::make_unique<hvEmployeeArray>();
        for (const TTechnician& technician : technicians) {
            auto& employee = *installers->GetItems(installers->Add(std::make_unique<hvEmployee>()));
            employee.EmployeeId = technician.Id;
            employee.Name = technician.Name;
        }
        install.SetInstallers(std::move(installers));
        return install;
    }
    // The employee ids are passed as a callback that counts its calls, which lets a test check how
    // often the list is read. With the default empty list no id is known, so every technician goes
    // by name.
    TInstallerChart Chart(std::vector<std::string> employees = {}) {
        return InstallerChartValues(
            installs_, resources_,
            [this, employees] {
                ++employeeReads_;
                return employees;
            },
            workDay_);
    }
    // Categories are sorted, so a column is found by its name and not by the order of adding. A
    // missing category fails the test and returns -1, a value no expected hours have.
    static double Value(const TInstallerChart& chart, std::size_t series, const std::string& category) {
        for (std::size_t c = 0; c < chart.Categories.size(); ++c)
            if (chart.Categories[c] == category)
                return chart.Series.at(series).Hours.at(c);
        ADD_FAILURE() << "no category " << category;
        return -1;
    }

    std::vector<TSchedulerResource> resources_;
    TEventLabels labels_;
    // Times of day as fractions of a day: 8:00 to 18:00, a work day of 10 hours.
    TReportWorkDay workDay_{8.0 / 24, 18.0 / 24};
    hvScheduledInstall5Array installs_;
    int employeeReads_ = 0;
};

TEST_F(InstallerReport, LastAndThisMonthSpanWholeMonths) {
    struct TCase {
        TDateTime Today;
        TInstallerReportSpan Span;
        TDateTime From;
        TDateTime To;
    };
    // The awkward dates are covered: February has 29 days in 2028, January steps back to December
    // of the year before, and 31 March must give 1 to 28 February although February has no 31st. A
    // time of day in Today must not reach the results. Custom has no dates of its own and gives
    // zeros.
    const TCase cases[] = {
        {At(2027, 3, 15, 14, 30), TInstallerReportSpan::LastMonth, At(2027, 2, 1), At(2027, 2, 28)},
        {At(2028, 3, 15), TInstallerReportSpan::LastMonth, At(2028, 2, 1), At(2028, 2, 29)},
        {At(2027, 1, 10), TInstallerReportSpan::LastMonth, At(2026, 12, 1), At(2026, 12, 31)},
        {At(2027, 3, 31, 23, 59), TInstallerReportSpan::LastMonth, At(2027, 2, 1), At(2027, 2, 28)},
        {At(2027, 1, 31, 8), TInstallerReportSpan::ThisMonth, At(2027, 1, 1), At(2027, 1, 31)},
        {At(2028, 2, 1), TInstallerReportSpan::ThisMonth, At(2028, 2, 1), At(2028, 2, 29)},
        {At(2027, 5, 5), TInstallerReportSpan::Custom, 0, 0},
    };
    for (const TCase& c : cases) {
        const TInstallerReportDates dates = InstallerReportDates(c.Span, c.Today);
        EXPECT_EQ(dates.From, c.From) << c.Today;
        EXPECT_EQ(dates.To, c.To) << c.Today;
    }
}

TEST_F(InstallerReport, TextsComeFromTheTechnicianTerm) {
    // The term comes in as a plural. The caption and the report title need its singular, and the
    // sentences need it in lower case.
    const TInstallerReportTexts texts =
        InstallerReportTexts("Technicians", "February 2027", "February", "March 2027", "March");
    EXPECT_EQ(texts.Caption, "Technician Reporting");
    EXPECT_EQ(texts.Title, "Configure technician reporting");
    EXPECT_EQ(texts.LastMonthChoice, "Last month (February 2027)");
    EXPECT_EQ(texts.LastMonthExplanation,
              "Print a report of technicians and their associated appointments during the month of February.");
    EXPECT_EQ(texts.ThisMonthChoice, "This month (March 2027)");
    EXPECT_EQ(texts.ThisMonthExplanation,
              "Print a report of technicians and their associated appointments during the month of March.");
    EXPECT_EQ(texts.CustomExplanation,
              "Print a report of technicians and their associated appointments during a date span specified by you.");
    EXPECT_EQ(InstallerReportTitle("Technicians", "2/1/2027", "2/28/2027"), "Technician Hours 2/1/2027 - 2/28/2027");
}

TEST_F(InstallerReport, EachTechnicianOfAnAppointmentGetsItsOwnRecord) {
    Add("Remote start", At(2027, 2, 3, 9), At(2027, 2, 3, 11, 30), "1,2", {{"E1", "Dale"}, {"", "Rosa"}});
    Add("Nobody", At(2027, 2, 4, 9), At(2027, 2, 4, 10), "1", {});
    // The end, 13:45, lies before the start, 16:00, and the distance between them still counts: 16
    // - 13.75 = 2.25 hours. Of the bays only 3 is known: "x" is no number and SetUp makes no bay
    // 9.
    hvScheduledInstall5& odd = Add("Odd label", At(2027, 2, 5, 16), At(2027, 2, 5, 13, 45), "3,x,9", {{"", "Rosa"}});
    odd.LabelColor = 0x123456; // no label has it

    const std::vector<TInstallerReportRow> rows = InstallerReportRows(installs_, resources_, labels_, workDay_);
    ASSERT_EQ(rows.size(), 3u) << "an appointment without technicians gives no record";
    EXPECT_EQ(rows[0].Installer, "Dale");
    EXPECT_EQ(rows[1].Installer, "Rosa");
    // Both technicians' records agree in everything but the name, and each carries the full 2.5
    // hours rather than a share.
    for (const TInstallerReportRow& row : {rows[0], rows[1]}) {
        EXPECT_EQ(row.Subject, "Remote start");
        EXPECT_EQ(row.Bays, "Bay 1, Bay 2");
        EXPECT_EQ(row.Type, "Remote Start");
        // The date is the whole day alone, while start and finish are fractions of a day: 9:00 is
        // 0.375. Cutting a fraction off a large day number loses precision, hence the tolerance.
        EXPECT_EQ(row.Date, At(2027, 2, 3));
        EXPECT_NEAR(row.Start, 9 / 24.0, 1e-6);
        EXPECT_NEAR(row.Finish, 11.5 / 24, 1e-6);
        EXPECT_EQ(row.Hours, 2.5);
    }
    EXPECT_EQ(rows[2].Type, "") << "a colour no label has gives no type";
    EXPECT_EQ(rows[2].Bays, "Bay 3") << "a piece that is no bay id, or no bay's, is left out";
    EXPECT_EQ(rows[2].Hours, 2.25) << "an end before the start still counts its hours";
}

// Hours are neither split between bays nor between technicians. Dale gets 2.5 on Bay 1 and 2.5 + 1
// = 3.5 on Bay 2. Bay 3 has no appointment but keeps its series, with zero hours.
TEST_F(InstallerReport, AnAppointmentOnTwoBaysAddsItsHoursToBothForEachTechnician) {
    Add("Remote start", At(2027, 2, 3, 9), At(2027, 2, 3, 11, 30), "1,2", {{"", "Dale"}, {"", "Rosa"}});
    Add("Alarm", At(2027, 2, 4, 9), At(2027, 2, 4, 10), "2", {{"", "Dale"}});
    const TInstallerChart chart = Chart();
    ASSERT_EQ(chart.Series.size(), 3u);
    EXPECT_EQ(chart.Series[1].Name, "Bay 2");
    EXPECT_EQ(chart.Categories, (std::vector<std::string>{"Dale", "Rosa"}));
    EXPECT_NEAR(Value(chart, 0, "Dale"), 2.5, 1e-6);
    EXPECT_NEAR(Value(chart, 1, "Dale"), 3.5, 1e-6);
    EXPECT_NEAR(Value(chart, 0, "Rosa"), 2.5, 1e-6);
    EXPECT_NEAR(Value(chart, 1, "Rosa"), 2.5, 1e-6);
    EXPECT_NEAR(Value(chart, 2, "Rosa"), 0, 1e-6);
}

TEST_F(InstallerReport, CategoriesAreKeyedByEmployeeIdElseByName) {
    // E1 is an accounting employee under two spellings of the name; X9 is
    // no employee's id, so that technician goes by name; two "Sam"s without
    // ids share a category.
    Add("A", At(2027, 2, 3, 9), At(2027, 2, 3, 10), "1", {{"E1", "Dale"}, {"", "sam"}});
    Add("B", At(2027, 2, 3, 10), At(2027, 2, 3, 12), "1", {{"e1", "Dale Smith"}, {"X9", "Vic"}});
    Add("C", At(2027, 2, 3, 12), At(2027, 2, 3, 13), "1", {{"", "Sam"}, {"", "ann"}});
    // "e1" matches E1 regardless of case, so Dale's hours are 1 + 2 = 3, and the two Sams give 1 +
    // 1 = 2. E2 has no appointment and gets no category.
    const TInstallerChart chart = Chart({"E1", "E2"});
    EXPECT_EQ(employeeReads_, 1) << "the employee list is read once";
    EXPECT_EQ(chart.Categories, (std::vector<std::string>{"ann", "Dale", "sam", "Vic"}))
        << "sorted without regard to case, each shown with the first name met";
    // Keys run parallel to Categories: the employee id where it is known, otherwise the name.
    // Vic's X9 is not in the list, so the name is the key.
    EXPECT_EQ(chart.Keys, (std::vector<std::string>{"ann", "E1", "sam", "Vic"}));
    EXPECT_NEAR(Value(chart, 0, "Dale"), 3, 1e-6) << "both spellings are the same employee";
    EXPECT_NEAR(Value(chart, 0, "sam"), 2, 1e-6);
    EXPECT_NEAR(Value(chart, 0, "Vic"), 2, 1e-6);

    hvScheduledInstall5Array none;
    int reads = 0;
    const TInstallerChart empty = InstallerChartValues(
        none, resources_,
        [&reads] {
            ++reads;
            return std::vector<std::string>{};
        },
        workDay_);
    EXPECT_EQ(reads, 0) << "without technicians the employees are not read";
    EXPECT_TRUE(empty.Categories.empty());
    // Each bay still has its series when there is no category to fill.
    EXPECT_EQ(empty.Series.size(), 3u);
}

// An all-day appointment counts the shop's work day (8:00 to 18:00 here) on
// each of its days, not 24 hours, in the records and the chart alike.
TEST_F(InstallerReport, AllDayAppointmentsCountTheWorkDay) {
    struct TCase {
        const char* Subject;
        TDateTime Start, Finish;
        bool AllDay;
        double Hours;
    };
    // The end day of an all-day appointment is not counted: the 8th to the 10th is two days, 2 x
    // 10 = 20 hours. An empty span still counts as one day.
    const TCase cases[] = {{"One day", At(2027, 2, 3), At(2027, 2, 4), true, 10},
                           {"Two days", At(2027, 2, 8), At(2027, 2, 10), true, 20},
                           {"Empty span", At(2027, 2, 11), At(2027, 2, 11), true, 10},
                           {"Timed", At(2027, 2, 12, 9), At(2027, 2, 12, 11), false, 2}};
    for (const TCase& c : cases)
        Add(c.Subject, c.Start, c.Finish, "1", {{"", "Dale"}}).AllDayEvent = c.AllDay;
    const std::vector<TInstallerReportRow> rows = InstallerReportRows(installs_, resources_, labels_, workDay_);
    // One technician per appointment gives one record each in the order added, which is why a
    // record can be compared with the case at the same index.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t at = 0; at < rows.size(); ++at)
        EXPECT_DOUBLE_EQ(rows[at].Hours, cases[at].Hours) << cases[at].Subject;
    EXPECT_NEAR(Value(Chart(), 0, "Dale"), 10 + 20 + 10 + 2, 1e-6);
}

} // namespace
} // namespace torvane::test
