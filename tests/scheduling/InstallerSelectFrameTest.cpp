// The installer select frame offscreen: the display order by name over rows
// in added order with stand-in ids, adding by name or from the package's
// employees without doubles, removing with one question, and the merged
// default installers of bays against the in-process stand-in server.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBLists.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fInstallerSelect.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// Checks a frame that collects installers for an appointment: what it shows, what it saves and
// when its add and remove actions are enabled. The plain tests fill the frame directly from bay
// records or typed names. The module tests build the application data first, because default
// installers come from SchedulingData and the employee list from the registered package. Displayed
// names are read from the view's model and saved ones from SaveInstallers, since the two orders
// differ.
std::unique_ptr<hvEmployee> Employee(const std::string& id, const std::string& name, const std::string& phone = "") {
    auto employee = std::make_unique<hvEmployee>();
    employee->EmployeeId = id;
    employee->Name = name;
    employee->PhoneNumber = phone;
    return employee;
}

// Takes the employees by value and moves them into the record, which then owns them. An empty
// vector gives a bay without installers.
std::unique_ptr<hvBayInstallers> BayInstallers(std::int32_t bay, std::vector<std::unique_ptr<hvEmployee>> installers) {
    auto record = std::make_unique<hvBayInstallers>();
    record->Bay = bay;
    for (auto& installer : installers)
        record->GetInstallers()->Add(std::move(installer));
    return record;
}

// Reads through the view's own model, so the names come in the order displayed and not in the
// order added.
std::vector<std::string> ShownNames(const TInstallerSelectFrame& frame) {
    std::vector<std::string> names;
    const QAbstractItemModel* shown = frame.InstallerView()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        names.push_back(S(shown->index(row, TInstallerSelectFrame::NameColumn).data().toString()));
    return names;
}

// Returns the id and name pairs that would be stored, in the order they were added, including ids
// the frame made up for rows without one.
std::vector<std::pair<std::string, std::string>> Saved(const TInstallerSelectFrame& frame) {
    hvEmployeeArray saved;
    frame.SaveInstallers(saved);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < saved.Count(); ++i)
        pairs.emplace_back(saved.GetItems(i)->EmployeeId, saved.GetItems(i)->Name);
    return pairs;
}

// A name typed into the combo box, as the user leaves it.
void Type(TInstallerSelectFrame& frame, const char* text) {
    // The index is cleared first because changing it rewrites the edit text; the other way round,
    // the typed name would be lost.
    frame.InstallerComboBox()->setCurrentIndex(-1);
    frame.InstallerComboBox()->setEditText(QString::fromUtf8(text));
}

TEST(InstallerSelectFrameTest, ShowsByNameAndSavesInAddedOrderWithStandInIds) {
    TInstallerSelectFrame frame;
    auto bay = BayInstallers(1, {});
    bay->GetInstallers()->Add(Employee("E-1", "Smith", "5552014410"));
    bay->GetInstallers()->Add(Employee("", "Adams"));
    frame.LoadBayInstallers(*bay);

    EXPECT_EQ(ShownNames(frame), (std::vector<std::string>{"Adams", "Smith"}));
    // A row without an id is saved with the negative of its position in added order. Adams was
    // added second and gets -2, although shown first.
    EXPECT_EQ(Saved(frame), (std::vector<std::pair<std::string, std::string>>{{"E-1", "Smith"}, {"-2", "Adams"}}));
    EXPECT_TRUE(frame.HasInstallers());
    EXPECT_TRUE(frame.HasEmployeeId("E-1"));
    // Adams came in with an empty id, yet asking for the empty id finds nobody.
    EXPECT_FALSE(frame.HasEmployeeId(""));
    EXPECT_TRUE(frame.RemoveAction()->isEnabled());
}

TEST(InstallerSelectFrameTest, TypedNamesAreAddedOnceAndEmptyTextAddsNothing) {
    TInstallerSelectFrame frame;
    EXPECT_FALSE(frame.AddAction()->isEnabled());
    EXPECT_FALSE(frame.RemoveAction()->isEnabled());

    Type(frame, "Jones");
    ASSERT_TRUE(frame.AddAction()->isEnabled());
    frame.AddAction()->trigger();
    EXPECT_EQ(Saved(frame), (std::vector<std::pair<std::string, std::string>>{{"-1", "Jones"}}));
    // The row just added becomes the current one in the view; its name is read from column 1.
    EXPECT_EQ(S(frame.InstallerView()->currentIndex().siblingAtColumn(1).data().toString()), "Jones");

    // With Jones in the list, the same spelling cannot be added again, but jones can, so the
    // comparison is case-sensitive. Text of blanks counts as empty.
    const struct {
        const char* Typed;
        bool CanAdd;
    } cases[] = {{"Jones", false}, {"", false}, {"   ", false}, {"jones", true}, {"Baker", true}};
    for (const auto& c : cases) {
        Type(frame, c.Typed);
        EXPECT_EQ(frame.AddAction()->isEnabled(), c.CanAdd) << '"' << c.Typed << '"';
    }
    // Triggering the action for a name already there must leave the single row as it is.
    Type(frame, "Jones");
    frame.AddAction()->trigger();
    EXPECT_EQ(frame.Rows().Rows().size(), 1u);
}

TEST(InstallerSelectFrameTest, RemovingAsksOnceForAllSelectedRows) {
    TInstallerSelectFrame frame;
    auto bay = BayInstallers(1, {});
    for (const char* name : {"Cole", "Baker", "Avery"})
        bay->GetInstallers()->Add(Employee("", name));
    frame.LoadBayInstallers(*bay);
    frame.InstallerView()->selectAll();

    TTaskDialogRecorder dialogs;
    // The first answer is No, and all three rows have to stay.
    dialogs.Answer(mrNo);
    frame.RemoveAction()->trigger();
    EXPECT_EQ(frame.Rows().Rows().size(), 3u);

    dialogs.Answer(mrYes);
    frame.RemoveAction()->trigger();
    // Two triggers give two dialogs in all, one per attempt, although three rows were selected
    // each time.
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[1].Options.Content, "Remove the selected employee?");
    EXPECT_FALSE(frame.HasInstallers());
    EXPECT_FALSE(frame.RemoveAction()->isEnabled());
}

// Runs the frame against an in-process server and a package working on a copy of the sample
// company, so changes do not touch the sample itself.
class InstallerSelectModuleTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-installer-select-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        companyFile_ = CopyOfSampleCompany(Home().Path());
        books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        // The package and the scheduling factory are both registered before the application data
        // is built.
        RegisterQBLocalPackage(books_);
        RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
        data_ = std::make_unique<TApplicationData>(&ui_, TMainWindowServices{});
        ASSERT_NE(SchedulingData, nullptr);
    }
    void TearDown() override {
        // The application data is destroyed while the factory, the package and the server still
        // exist; the package is unregistered before the fixture drops its own pointer.
        data_.reset();
        RegisterSchedulingDataFactory({});
        RegisterQBLocalPackage(nullptr);
        books_.reset();
        ShutDownServer();
    }
    // Kept out of SetUp so that a test can look at the frame both before and after the company
    // file is set.
    void Configure() { data_->GetSettings()->WriteString("QBFileName", companyFile_); }

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::string companyFile_;
};

TEST_F(InstallerSelectModuleTest, BaysSharingAnInstallerGiveOneRow) {
    hvBayInstallersArray& defaults = SchedulingData->GetBayInstallers();
    defaults.Clear();
    {
        std::vector<std::unique_ptr<hvEmployee>> first;
        first.push_back(Employee("E-1", "Marcus Pell"));
        first.push_back(Employee("E-2", "Dana Whitlock"));
        defaults.Add(BayInstallers(1, std::move(first)));
        std::vector<std::unique_ptr<hvEmployee>> second;
        second.push_back(Employee("E-2", "Dana Whitlock"));
        second.push_back(Employee("", "Marcus Pell")); // the same name without an id
        second.push_back(Employee("E-3", "Luis Ortega"));
        defaults.Add(BayInstallers(2, std::move(second)));
        defaults.Add(BayInstallers(3, {}));
    }
    TInstallerSelectFrame frame;
    hvIntegerArray bays;
    // Bay 2 is listed first and so sets the order. Its three installers are added, with Marcus
    // Pell receiving -2 as the second row. Bay 1 then adds nothing: its Marcus Pell matches by
    // name despite having an id, and E-2 is already present.
    bays.Add(2);
    bays.Add(1);
    frame.AddDefaultInstallers(bays);
    EXPECT_EQ(Saved(frame), (std::vector<std::pair<std::string, std::string>>{
                                {"E-2", "Dana Whitlock"}, {"-2", "Marcus Pell"}, {"E-3", "Luis Ortega"}}));

    TSchedulerStorage storage;
    TSchedulerEvent* event = storage.AddEvent({});
    // The event covers bays 1 and 3, and bay 3 has no installers. The result is bay 1's two alone:
    // the three earlier rows are replaced, and Marcus Pell now appears with his real id E-1.
    event->SetResourceIds({1, 3});
    frame.AddEventBayInstallers(*event);
    EXPECT_EQ(Saved(frame),
              (std::vector<std::pair<std::string, std::string>>{{"E-1", "Marcus Pell"}, {"E-2", "Dana Whitlock"}}));
}

TEST_F(InstallerSelectModuleTest, EmployeesOfThePackageFillTheComboOnlyWhenConfigured) {
    TInstallerSelectFrame frame;
    QComboBox* combo = frame.InstallerComboBox();
    // Opening the list is what fills it. Without a company file it stays empty and is not marked
    // as filled, so the next opening can try again.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(frame.ComboFilled());

    Configure();
    combo->showPopup();
    combo->hidePopup();
    ASSERT_TRUE(frame.ComboFilled());
    // findText gives -1 when the name is absent, hence the check before the index is used.
    const int marcus = combo->findText(QStringLiteral("Marcus Pell"));
    ASSERT_GE(marcus, 0);
    combo->setCurrentIndex(marcus);
    ASSERT_TRUE(frame.GetSelectedEmployee().has_value());
    ASSERT_TRUE(frame.AddAction()->isEnabled());
    frame.AddAction()->trigger();
    ASSERT_EQ(frame.Rows().Rows().size(), 1u);
    // An entry picked from the list brings its list id and phone along, unlike a typed name.
    EXPECT_EQ(frame.Rows().Rows()[0].Id, "80000011-1261002201");
    EXPECT_EQ(frame.Rows().Rows()[0].Phone, "555-201-4410");

    // Neither the entry again nor its name typed.
    EXPECT_FALSE(frame.AddAction()->isEnabled());
    Type(frame, "Marcus Pell");
    EXPECT_FALSE(frame.AddAction()->isEnabled());

    // A typed name joins the cached list without a list id.
    Type(frame, "Temp Helper");
    frame.AddAction()->trigger();
    // The typed name is appended to the session's shared employee list, so it is looked for in the
    // last place.
    const TQBEmployeeList* employees = AccountingSession().GetEmployees();
    EXPECT_EQ(employees->GetItem(employees->GetCount() - 1)->Name, "Temp Helper");
    // It is the second row of the frame and has no list id, so it is saved with -2.
    EXPECT_EQ(Saved(frame).back(), (std::pair<std::string, std::string>{"-2", "Temp Helper"}));
}

} // namespace
} // namespace torvane::test
