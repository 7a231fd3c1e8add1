// The scheduling data module keeping the calendar and the scheduling service
// in step, against the in-process stand-in server and accounting package:
// new and changed appointments, the month load, the bay-change message, the
// work order's memo, the "/Debug" safeguards, kept answers and links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/scheduling/ScheduleDates.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

constexpr const char* kSeededWorkOrder = "1A64-1263000100";

// The module with the package's program not running and its 0x801 messages
// recorded.
class TWatchedSchedulingData : public TSchedulingData {
public:
    using TSchedulingData::TSchedulingData;
    bool IsQuickBooksRunning() override { return false; }
    static inline std::vector<std::int64_t> Posted;

protected:
    void PostAppointmentChanged(TSchedulerEvent& event) override { Posted.push_back(event.Id()); }
};

class SchedulingAppointmentsTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-scheduling-appointments-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        companyFile_ = CopyOfSampleCompany(Home().Path());
        books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(books_);
        TWatchedSchedulingData::Posted.clear();
        RegisterSchedulingDataFactory([] { return std::make_unique<TWatchedSchedulingData>(); });
        Start({});
    }
    void Start(std::vector<std::string> parameters) {
        data_.reset();
        SetCommandLineParameters(std::move(parameters));
        TMainWindowServices services;
        services.LogMethodCall = [this](const std::string& name, std::int32_t, std::int32_t) {
            logged_.push_back(name);
        };
        data_ = std::make_unique<TApplicationData>(&ui_, services);
        SetCommandLineParameters({});
        module_ = SchedulingData;
        ASSERT_NE(module_, nullptr);
        module_->LoadInstallBays();
        module_->LoadResources(Storage());
    }
    void TearDown() override {
        data_.reset();
        RegisterSchedulingDataFactory({});
        RegisterQBLocalPackage(nullptr);
        books_.reset();
        ShutDownServer();
    }

    TkbxSettings& Settings() { return *data_->GetSettings(); }
    TSchedulerStorage& Storage() { return module_->SchedulerStorage(); }
    void UsePackage() { Settings().WriteString("QBFileName", companyFile_); }

    // A new appointment as the day view makes it, confirmed by the editor.
    TSchedulerEvent& NewAppointment(TDateTime start, const std::string& workOrder = "") {
        TSchedulerEventData data;
        data.Start = start;
        data.Finish = start + 1.0 / 24;
        data.ResourceIds = {Storage().Resources().at(0).Id};
        TSchedulerEvent* event = Storage().AddEvent(data);
        event->BeginEditing();
        event->SetCaption("Remote start");
        event->SetLocation("Shop");
        event->SetCustomFieldValue(kWorkOrderIdField, workOrder);
        event->SetCustomFieldValue(kCustomerIdField, std::string("80000001-1260000001"));
        event->EndEditing();
        return *event;
    }
    // Confirms the next editor shown, with that subject typed when given.
    static void ConfirmNextEditor(const QString& subject = {}) {
        QTimer::singleShot(0, [subject] {
            auto* editor = qobject_cast<TcxSchedulerEventEditorForm*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            if (!subject.isEmpty())
                editor->findChild<QLineEdit*>("teSubject")->setText(subject);
            editor->accept();
        });
    }
    // The day view's new appointment on the first bay, confirmed unchanged.
    void ConfirmBlankAppointment(TDateTime start) {
        TSchedulerDayView view(Storage());
        view.SetSelection({start, start + 1.0 / 24, Storage().Resources().at(0).Id});
        ConfirmNextEditor();
        view.NewEventAtSelection(false);
    }
    const TSchedulerEvent* FindByInstallId(std::int32_t id) {
        for (int i = 0; i < Storage().EventCount(); ++i)
            if (Storage().Event(i)->CustomInteger(kInstallIdField) == id)
                return Storage().Event(i);
        return nullptr;
    }
    void SetInstallers(const std::vector<std::string>& names) {
        hvEmployeeArray& installers = module_->GetAppointmentInstallers();
        installers.Clear();
        for (const std::string& name : names) {
            auto employee = std::make_unique<hvEmployee>();
            employee->Name = name;
            installers.Add(std::move(employee));
        }
    }
    std::unique_ptr<hvScheduledInstall5> Stored(const TSchedulerEvent& event) {
        auto copy = std::make_unique<hvScheduledInstall5>();
        hvScheduledInstall5* stored = module_->GetScheduledInstall(event.CustomInteger(kInstallIdField), true);
        if (!stored)
            return nullptr;
        copy->Assign(stored);
        return copy;
    }
    TibqSalesOrder WorkOrder(const std::string& id) {
        TibqSalesOrder order;
        order.QBConnectionString = AccountingSession().GetConnectionString();
        order.GetByTxnId(id);
        return order;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& shown : dialogs_->Shown())
            names.push_back(shown.Options.Name.empty() ? shown.Options.Content : shown.Options.Name);
        return names;
    }

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    TSchedulingData* module_ = nullptr;
    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::string companyFile_;
    std::vector<std::string> logged_;
};

TEST_F(SchedulingAppointmentsTest, ANewAppointmentIsAddedOnceAndThenCarriesItsId) {
    for (const TCustomValue& noId : {TCustomValue{}, TCustomValue{std::int32_t{0}}}) {
        TSchedulerEventData data;
        data.Start = At(2031, 3, 7, 9);
        data.Finish = At(2031, 3, 7, 10);
        data.CustomValues.assign(Storage().CustomFields().size(), TCustomValue{});
        data.CustomValues[Storage().IndexOfCustomField(kInstallIdField)] = noId;
        TSchedulerEvent& event = *Storage().AddEvent(data);
        ClearCalls();
        event.SetCaption("Alarm");
        EXPECT_EQ(Calls("AddScheduledInstall4"), 1);
        const std::int32_t id = event.CustomInteger(kInstallIdField);
        EXPECT_GT(id, 0);
        ASSERT_TRUE(Stored(event));
        EXPECT_EQ(Stored(event)->Subject, "Alarm");

        ClearCalls();
        event.SetLocation("Lot");
        EXPECT_EQ(Calls("AddScheduledInstall4"), 0);
        EXPECT_EQ(Calls("SetScheduledInstall4"), 1);
        EXPECT_EQ(event.CustomInteger(kInstallIdField), id);
    }
    EXPECT_EQ(std::count(logged_.begin(), logged_.end(), "SchedulerStorage:EventInserted"), 2);
}

TEST_F(SchedulingAppointmentsTest, LoadingMonthsStoresNothingAndShowsEveryCachedMonth) {
    const TDateTime today = data_->Ui().Now();
    ClearCalls();
    module_->LoadMonth(true, today);
    const int loaded = Storage().EventCount();
    EXPECT_GT(loaded, 0) << "the seeded weeks";
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 1);
    for (const char* write : {"AddScheduledInstall4", "SetScheduledInstall4", "DeleteScheduledInstall"})
        EXPECT_EQ(Calls(write), 0) << write;
    EXPECT_EQ(std::count(logged_.begin(), logged_.end(), "SchedulerStorage:EventInserted"), 0);
    EXPECT_FALSE(module_->Loading());

    // A month far away joins the cache: both stay in the storage, once each.
    module_->LoadMonth(false, today + 400);
    EXPECT_EQ(Storage().EventCount(), loaded);
    module_->LoadMonth(false, today);
    EXPECT_EQ(Storage().EventCount(), loaded);
}

// Moving to a month the cache does not hold fresh reads it on a worker: the
// call returns before the answer, the storage fills when it arrives with
// every appointment of the month, and a newer move wins over an older read.
TEST_F(SchedulingAppointmentsTest, AMonthMoveReadsOnAWorkerAndTheNewestMoveWins) {
    std::vector<std::int32_t> march;
    std::vector<std::int32_t> july;
    std::vector<std::int32_t> september;
    for (int day = 3; day <= 9; ++day) {
        march.push_back(NewAppointment(At(2031, 3, day, 9)).CustomInteger(kInstallIdField));
        july.push_back(NewAppointment(At(2031, 7, day, 11)).CustomInteger(kInstallIdField));
        september.push_back(NewAppointment(At(2031, 9, day, 14)).CustomInteger(kInstallIdField));
    }
    // Every move reads the service.
    module_->GetSchedulerCacher().SetFreshSeconds(0);
    module_->LoadMonth(false, At(2025, 1, 15));
    ASSERT_EQ(FindByInstallId(march.front()), nullptr) << "a year far off loaded";

    ClearCalls();
    module_->MoveToMonth(At(2031, 3, 15));
    EXPECT_TRUE(module_->MonthReadPending());
    WaitForBackgroundWork();
    EXPECT_FALSE(module_->MonthReadPending());
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 1);
    EXPECT_NE(module_->LastMonthReadThread(), std::thread::id());
    EXPECT_NE(module_->LastMonthReadThread(), std::this_thread::get_id());
    EXPECT_FALSE(module_->Loading());
    for (const std::int32_t id : march)
        EXPECT_NE(FindByInstallId(id), nullptr) << id;

    // September asked, then July: only July's read is taken in (July's span
    // ends with August, so September's appointments show the older read).
    module_->LoadMonth(false, At(2025, 1, 15));
    const int before = Storage().EventCount();
    module_->MoveToMonth(At(2031, 9, 15));
    module_->MoveToMonth(At(2031, 7, 15));
    WaitForBackgroundWork();
    EXPECT_FALSE(module_->MonthReadPending());
    for (const std::int32_t id : july)
        EXPECT_NE(FindByInstallId(id), nullptr) << id;
    for (const std::int32_t id : september)
        EXPECT_EQ(FindByInstallId(id), nullptr) << id;
    EXPECT_EQ(module_->GetSchedulerCacher().FindCachedMonth(9, 2031), nullptr);
    EXPECT_EQ(Storage().EventCount(), before + static_cast<int>(july.size())) << "each appointment once";

    // A read started and then overtaken by a load on the window's thread is
    // dropped: the storage keeps what that load showed.
    module_->MoveToMonth(At(2031, 3, 15));
    module_->LoadMonth(false, At(2025, 1, 15));
    const int loaded = Storage().EventCount();
    WaitForBackgroundWork();
    EXPECT_EQ(Storage().EventCount(), loaded);
}

// The module freed (the log-off) while a month read runs: the answer finds
// nothing to fill and is dropped.
TEST_F(SchedulingAppointmentsTest, AMonthReadOutlivedByTheModuleIsDropped) {
    module_->GetSchedulerCacher().SetFreshSeconds(0);
    module_->MoveToMonth(At(2031, 3, 15));
    ASSERT_TRUE(module_->MonthReadPending());
    data_.reset();
    module_ = nullptr;
    WaitForBackgroundWork();
    EXPECT_EQ(SchedulingData, nullptr);
}

// A failed read reaches the program's report once and leaves the storage as
// it was.
TEST_F(SchedulingAppointmentsTest, AFailedMonthReadIsReportedOnce) {
    module_->GetSchedulerCacher().SetFreshSeconds(0);
    module_->LoadMonth(false, At(2025, 1, 15));
    const int shown = Storage().EventCount();
    std::vector<std::string> reports;
    const auto previous = SetExceptionReporter([&reports](const std::string& message) { reports.push_back(message); });
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    module_->MoveToMonth(At(2031, 3, 15));
    WaitForBackgroundWork();
    SetExceptionReporter(previous);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(module_->MonthReadPending());
    EXPECT_EQ(Storage().EventCount(), shown);
}

// The events a month read made on its worker are the ones a load on the
// window's thread makes from the same appointments.
TEST_F(SchedulingAppointmentsTest, AMovedMonthShowsWhatALoadShows) {
    for (int day = 3; day <= 9; ++day) {
        TSchedulerEvent& event = NewAppointment(At(2031, 3, day, 9), kSeededWorkOrder);
        event.SetCustomFieldValue(kMakeField, std::string("Subaru"));
        event.SetLabelColor(255 * day);
    }
    NewAppointment(At(2031, 4, 2, 13));
    module_->GetSchedulerCacher().SetFreshSeconds(0);
    module_->LoadMonth(false, At(2025, 1, 15));
    module_->MoveToMonth(At(2031, 3, 15));
    WaitForBackgroundWork();
    const auto ShownByInstallId = [this] {
        std::map<std::int32_t, TSchedulerEventData> shown;
        for (int i = 0; i < Storage().EventCount(); ++i)
            shown.emplace(Storage().Event(i)->CustomInteger(kInstallIdField), Storage().Event(i)->Data());
        return shown;
    };
    const auto moved = ShownByInstallId();
    ASSERT_GE(moved.size(), 8u);
    module_->LoadMonth(false, At(2031, 3, 15));
    EXPECT_EQ(ShownByInstallId(), moved);
}

// An appointment changed here after the worker read the month, while its
// answer is on the way: the older read never shows over the change, neither
// when the change comes before the answer arrives nor when it comes while
// the storage is busy and the answer waits to be shown.
TEST_F(SchedulingAppointmentsTest, AChangeMadeWhileAMonthReadIsOnItsWayIsKept) {
    const std::int32_t id = NewAppointment(At(2031, 3, 5, 9)).CustomInteger(kInstallIdField);
    module_->GetSchedulerCacher().SetFreshSeconds(0);
    module_->MoveToMonth(At(2031, 3, 15));
    WaitForBackgroundWork();
    ASSERT_NE(FindByInstallId(id), nullptr);

    // The read answered by the service before the change.
    ClearCalls();
    module_->MoveToMonth(At(2031, 3, 15));
    for (int wait = 0; wait < 10000 && Calls("GetScheduledInstalls5") == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Calls("GetScheduledInstalls5"), 1);
    ASSERT_TRUE(module_->MonthReadPending());
    const_cast<TSchedulerEvent*>(FindByInstallId(id))->SetCaption("Changed before the answer");
    WaitForBackgroundWork();
    EXPECT_FALSE(module_->MonthReadPending());
    ASSERT_NE(FindByInstallId(id), nullptr);
    EXPECT_EQ(FindByInstallId(id)->Data().Caption, "Changed before the answer");
    EXPECT_EQ(Stored(*FindByInstallId(id))->Subject, "Changed before the answer");

    // The answer arrives while the storage is busy; the change comes before
    // it is shown.
    module_->MoveToMonth(At(2031, 3, 15));
    Storage().BeginUpdate();
    WaitForBackgroundWork();
    const std::int64_t shownEvent = FindByInstallId(id)->Id();
    const_cast<TSchedulerEvent*>(FindByInstallId(id))->SetCaption("Changed before it is shown");
    Storage().EndUpdate();
    // The answer is shown on a timer once the storage is free.
    for (int wait = 0; wait < 1000 && FindByInstallId(id) && FindByInstallId(id)->Id() == shownEvent; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QApplication::processEvents();
    }
    ASSERT_NE(FindByInstallId(id), nullptr);
    ASSERT_NE(FindByInstallId(id)->Id(), shownEvent) << "the span was shown again";
    EXPECT_EQ(FindByInstallId(id)->Data().Caption, "Changed before it is shown");
}

TEST_F(SchedulingAppointmentsTest, OnlyAnArmedCheckPostsTheBayChange) {
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9));
    const std::int32_t otherBay = Storage().Resources().at(1).Id;
    event.SetResourceIds({otherBay});
    EXPECT_TRUE(TWatchedSchedulingData::Posted.empty()) << "not armed";

    module_->SetCheckBaysChanged(true);
    event.SetCaption("Only the caption");
    EXPECT_TRUE(TWatchedSchedulingData::Posted.empty()) << "armed, bays the same";
    event.SetResourceIds({Storage().Resources().at(0).Id});
    EXPECT_TRUE(TWatchedSchedulingData::Posted.empty()) << "the check disarms after every change";

    module_->SetCheckBaysChanged(true);
    event.SetResourceIds({otherBay});
    EXPECT_EQ(TWatchedSchedulingData::Posted, std::vector<std::int64_t>{event.Id()});

    // The remembered answer skips the question and the editor.
    EXPECT_FALSE(module_->SkipInstallerAdjustment()) << "first button answered";
    dialogs_->Answer(mrNo, true);
    EXPECT_TRUE(module_->SkipInstallerAdjustment());
    dialogs_->Clear();
    EXPECT_TRUE(module_->SkipInstallerAdjustment());
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(SchedulingAppointmentsTest, TheWorkOrderMemoMirrorsTheScheduleAndKeepsTheLines) {
    UsePackage();
    const int lines = WorkOrder(kSeededWorkOrder).ItemCount();
    ASSERT_GT(lines, 0);
    struct TCase {
        std::vector<std::string> Installers;
        const char* Memo;
    };
    const TCase cases[] = {
        {{"Ann", "Bob"}, "Installation scheduled for 3/7/2009 at 2:05 pm. Technicians: Ann, Bob"},
        {{"Ann"}, "Installation scheduled for 3/7/2009 at 2:05 pm. Technician: Ann"},
    };
    for (const TCase& c : cases) {
        SetInstallers(c.Installers);
        NewAppointment(At(2009, 3, 7, 14, 5), kSeededWorkOrder);
        const TibqSalesOrder order = WorkOrder(kSeededWorkOrder);
        EXPECT_EQ(order.Memo, c.Memo);
        EXPECT_EQ(order.ItemCount(), lines);
    }
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(SchedulingAppointmentsTest, AnsweringNoKeepsTheWorkOrderButStoresTheAppointment) {
    UsePackage();
    Settings().WriteBool("UpdateWorkOrders", false);
    const std::string memo = WorkOrder(kSeededWorkOrder).Memo;
    dialogs_->Answer(mrNo);
    dialogs_->Answer(mrNo);
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9), kSeededWorkOrder);
    EXPECT_EQ(WorkOrder(kSeededWorkOrder).Memo, memo);
    ASSERT_TRUE(Stored(event));
    EXPECT_EQ(Stored(event)->WorkOrderId, kSeededWorkOrder);
    ASSERT_FALSE(dialogs_->Shown().empty());
    EXPECT_EQ(dialogs_->Shown()[0].Options.Content, "Update QuickBooks work order memo with schedule information?");
}

TEST_F(SchedulingAppointmentsTest, AMissingWorkOrderOffersToRemoveTheAssociation) {
    UsePackage();
    dialogs_->Answer(mrYes); // keep
    TSchedulerEvent& kept = NewAppointment(At(2031, 3, 7, 9), "DEAD-0000000001");
    EXPECT_EQ(Shown(), std::vector<std::string>{"UnfoundDialog"});
    EXPECT_EQ(kept.CustomText(kWorkOrderIdField), "DEAD-0000000001");

    dialogs_->Clear();
    dialogs_->Answer(mrNo);
    TSchedulerEvent& removed = NewAppointment(At(2031, 3, 8, 9), "DEAD-0000000001");
    EXPECT_EQ(Shown(), std::vector<std::string>{"UnfoundDialog"});
    EXPECT_EQ(removed.CustomText(kWorkOrderIdField), "");
    EXPECT_EQ(removed.CustomText(kCustomerIdField), "");
    EXPECT_EQ(Stored(removed)->WorkOrderId, "DEAD-0000000001") << "dropped with the next stored change";
}

TEST_F(SchedulingAppointmentsTest, DeletingStoresTheDeletionThenBlanksTheMemo) {
    UsePackage();
    // A new appointment the user dropped was never stored: nothing to ask.
    TSchedulerEvent* unsaved = Storage().AddEvent({});
    EXPECT_TRUE(Storage().DeleteEvent(unsaved));
    EXPECT_TRUE(dialogs_->Shown().empty());

    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9), kSeededWorkOrder);
    const std::int32_t id = event.CustomInteger(kInstallIdField);
    ASSERT_EQ(WorkOrder(kSeededWorkOrder).Memo.rfind("Installation scheduled for 3/7/2031", 0), 0u);
    dialogs_->Answer(mrNo);
    EXPECT_FALSE(Storage().DeleteEvent(&event));
    dialogs_->Answer(mrYes);
    ClearCalls();
    EXPECT_TRUE(Storage().DeleteEvent(&event));
    EXPECT_EQ(Calls("DeleteScheduledInstall"), 1);
    EXPECT_EQ(module_->GetScheduledInstall(id, true), nullptr);
    EXPECT_EQ(WorkOrder(kSeededWorkOrder).Memo.find_first_not_of(' '), std::string::npos) << "blanked";
}

// The company file gone while the program runs (its folder renamed) or one
// the package cannot open: an appointment of a work order dragged
// to another time is stored all the same and the user is told once that
// the work order's memo was not updated; its deletion likewise. Once the
// file is back the next drag writes the memo again.
TEST_F(SchedulingAppointmentsTest, ACompanyFileGoneOrUnopenableIsToldAndTheAppointmentStored) {
    const std::string notUpdated = "The appointment was saved, but its work order's memo was not updated: ";
    const std::string notCleared = "The appointment was deleted, but its work order's memo was not cleared: ";
    const auto starts = [](const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; };
    const auto said = [this] {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs_->Shown())
            texts.push_back(shown.Options.Name == "MessageDialog" ? shown.Options.Content : shown.Options.Name);
        return texts;
    };
    const std::string folder = Home().Path() + "Company/";
    const std::string moved = Home().Path() + "Company-moved/";
    const std::string broken = Home().Path() + "Broken.QBW";
    std::filesystem::create_directories(folder);
    const std::string file = CopyOfSampleCompany(folder);
    const struct {
        const char* name;
        std::function<void()> spoil, mend;
    } cases[] = {
        {"its folder renamed", [&] { std::filesystem::rename(folder, moved); },
         [&] { std::filesystem::rename(moved, folder); }},
        {"a file that is no company file chosen",
         [&] {
             std::ofstream(broken) << "not a company file";
             Settings().WriteString("QBFileName", broken);
         },
         [&] { Settings().WriteString("QBFileName", file); }},
    };
    Settings().WriteString("QBFileName", file);
    int day = 1;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        dialogs_->Clear();
        const TDateTime start = At(2031, 5, ++day, 9);
        TSchedulerEvent& event = NewAppointment(start, kSeededWorkOrder);
        ASSERT_TRUE(starts(WorkOrder(kSeededWorkOrder).Memo, "Installation scheduled for 5/" + std::to_string(day)));
        const std::string memo = WorkOrder(kSeededWorkOrder).Memo;
        ASSERT_TRUE(said().empty()) << testing::PrintToString(said());

        each.spoil();
        const TDateTime later = start + 2.0 / 24;
        EXPECT_NO_THROW({
            event.BeginEditing();
            event.SetStart(later);
            event.SetFinish(later + 1.0 / 24);
            event.EndEditing();
        });
        ASSERT_TRUE(Stored(event));
        EXPECT_EQ(Stored(event)->StartTime, later) << "the service holds the move";
        ASSERT_EQ(said().size(), 1u) << testing::PrintToString(said());
        EXPECT_TRUE(starts(said()[0], notUpdated)) << said()[0];

        dialogs_->Clear();
        dialogs_->Answer(mrYes); // delete
        const std::int32_t id = event.CustomInteger(kInstallIdField);
        TSchedulerEvent* deleted = &event;
        EXPECT_NO_THROW(EXPECT_TRUE(Storage().DeleteEvent(deleted)));
        EXPECT_EQ(module_->GetScheduledInstall(id, true), nullptr);
        ASSERT_EQ(said().size(), 2u) << testing::PrintToString(said());
        EXPECT_TRUE(starts(said()[1], notCleared)) << said()[1];

        each.mend();
        EXPECT_EQ(WorkOrder(kSeededWorkOrder).Memo, memo) << "the memo still shows the old time";
    }
    // The file back: the memo follows the schedule again, nothing told.
    dialogs_->Clear();
    NewAppointment(At(2031, 5, 20, 9), kSeededWorkOrder);
    EXPECT_TRUE(starts(WorkOrder(kSeededWorkOrder).Memo, "Installation scheduled for 5/20/2031"));
    EXPECT_TRUE(said().empty()) << testing::PrintToString(said());
}

// The accounting package cannot be reached while an appointment of a work
// order is added, dragged or deleted: whether this run learnt before which
// versions the package takes or not, and whether the shop keeps memos up to
// date or is asked, the appointment is stored (or deleted) on the service all
// the same, nothing raises into the calendar, and the user is told once that
// the work order's memo was not written.
TEST_F(SchedulingAppointmentsTest, APackageThatCannotBeReachedHoldsUpNoAppointment) {
    const std::string notUpdated = "The appointment was saved, but its work order's memo was not updated: The "
                                   "accounting package could not be reached.";
    const std::string notCleared = "The appointment was deleted, but its work order's memo was not cleared: The "
                                   "accounting package could not be reached.";
    const auto starts = [](const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; };
    // The task dialogs by name, the messages by their text.
    const auto said = [this] {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs_->Shown())
            texts.push_back(shown.Options.Name == "MessageDialog" ? shown.Options.Content : shown.Options.Name);
        return texts;
    };
    for (const bool askedBefore : {false, true}) {
        for (const bool updateWorkOrders : {true, false}) {
            SCOPED_TRACE(std::string(askedBefore ? "versions known" : "versions not asked yet") +
                         (updateWorkOrders ? ", memos kept up to date" : ", memos asked about"));
            Start({});
            UsePackage();
            Settings().WriteBool("UpdateWorkOrders", updateWorkOrders);
            Settings().WriteInteger("DeleteAppointment", -1);
            const TDateTime start = At(2031, 4, askedBefore ? 7 : 14, 9);
            // The question of a package known to take memos is answered Yes.
            const bool asks = askedBefore && !updateWorkOrders;
            TSchedulerEvent* event = nullptr;
            dialogs_->Clear();
            if (askedBefore) {
                dialogs_->Answer(mrYes);
                event = &NewAppointment(start, kSeededWorkOrder);
                ASSERT_TRUE(starts(WorkOrder(kSeededWorkOrder).Memo, "Installation scheduled for 4/7/2031 at 9:00 am"));
            }
            RegisterQBLocalPackage(nullptr);
            ClearCalls();
            dialogs_->Clear();
            if (!askedBefore) {
                EXPECT_NO_THROW(event = &NewAppointment(start, kSeededWorkOrder)) << "added";
                ASSERT_NE(event, nullptr);
                EXPECT_NE(event->CustomInteger(kInstallIdField), 0);
                EXPECT_EQ(Calls("AddScheduledInstall4"), 1);
                ASSERT_EQ(said().size(), 1u);
                EXPECT_TRUE(starts(said()[0], notUpdated)) << said()[0];
                dialogs_->Clear();
            }

            // Dragged an hour on, as the day view stores a move.
            const TDateTime moved = start + 1.0 / 24;
            if (asks)
                dialogs_->Answer(mrYes);
            EXPECT_NO_THROW({
                event->BeginEditing();
                event->SetStart(moved);
                event->SetFinish(moved + 1.0 / 24);
                event->EndEditing();
            });
            EXPECT_EQ(event->Data().Start, moved) << "the calendar keeps the move";
            ASSERT_TRUE(Stored(*event));
            EXPECT_EQ(Stored(*event)->StartTime, moved) << "the service holds it";
            ASSERT_EQ(said().size(), asks ? 2u : 1u) << testing::PrintToString(said());
            EXPECT_TRUE(starts(said().back(), notUpdated)) << said().back();

            dialogs_->Clear();
            const std::int32_t id = event->CustomInteger(kInstallIdField);
            dialogs_->Answer(mrYes); // delete
            if (asks)
                dialogs_->Answer(mrYes);
            bool deleted = false;
            EXPECT_NO_THROW(deleted = Storage().DeleteEvent(event));
            EXPECT_TRUE(deleted);
            EXPECT_EQ(Calls("DeleteScheduledInstall"), 1);
            EXPECT_EQ(module_->GetScheduledInstall(id, true), nullptr);
            ASSERT_EQ(said().size(), asks ? 3u : 2u) << testing::PrintToString(said());
            EXPECT_EQ(said()[0], "DeleteDialog");
            EXPECT_TRUE(starts(said().back(), notCleared)) << said().back();
            RegisterQBLocalPackage(books_);
        }
    }
}

// A service failure inside a notification or a month load reaches the caller
// with the wait cursor, the update lock and the loading state released, and
// the cache and the calendar as they were.
TEST_F(SchedulingAppointmentsTest, FailuresReachTheCallerAndLeaveTheCacheAsItWas) {
    module_->LoadMonth(false, At(2031, 3, 7));
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9));
    const std::int32_t id = event.CustomInteger(kInstallIdField);
    const int waits = WaitCount();
    const int locks = LockUpdateCount();

    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(event.SetCaption("Changed while the service rests"));
    EXPECT_EQ(event.Data().Caption, "Remote start") << "the calendar shows what is stored";
    const ThvCachedSchedule* march = module_->GetSchedulerCacher().FindCachedMonth(3, 2031);
    ASSERT_NE(march, nullptr);
    bool cachedUnchanged = false;
    for (int i = 0; i < march->Installs.Count(); ++i)
        if (march->Installs.GetItems(i)->InstallId == id)
            cachedUnchanged = march->Installs.GetItems(i)->Subject == "Remote start";
    EXPECT_TRUE(cachedUnchanged);

    EXPECT_EQ(WaitCount(), waits);

    // The next change is stored again.
    event.SetCaption("Changed");
    EXPECT_EQ(Stored(event)->Subject, "Changed");

    // A failed load leaves the storage with what was loaded so far (here
    // nothing: the read comes after the old events are gone).
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    EXPECT_ANY_THROW(module_->LoadMonth(true, At(2031, 3, 7)));
    EXPECT_FALSE(module_->Loading());
    EXPECT_EQ(Storage().EventCount(), 0);
    EXPECT_EQ(WaitCount(), waits);
    EXPECT_EQ(LockUpdateCount(), locks);
    EXPECT_FALSE(Storage().Updating());
}

// The editor only writes a new appointment into the storage: confirmed, it
// reaches the service through the storage's handler once and carries the id
// the service gave it, also when it is the day view's blank one left
// unchanged; a reload shows both.
TEST_F(SchedulingAppointmentsTest, ANewAppointmentConfirmedInTheEditorReachesTheService) {
    ClearCalls();
    ConfirmNextEditor("Alarm install");
    module_->CreateWorkOrder();
    ASSERT_EQ(Storage().EventCount(), 1);
    const TSchedulerEvent& fromLauncher = *Storage().Event(0);
    const std::int32_t launcherId = fromLauncher.CustomInteger(kInstallIdField);
    EXPECT_GT(launcherId, 0);
    ASSERT_TRUE(Stored(fromLauncher));
    EXPECT_EQ(Stored(fromLauncher)->Subject, "Alarm install");

    const TDateTime slot = std::floor(data_->Ui().Now()) + 13.0 / 24;
    ConfirmBlankAppointment(slot);
    EXPECT_EQ(Calls("AddScheduledInstall4"), 2);
    EXPECT_EQ(Calls("SetScheduledInstall4"), 0) << "each stored once";
    ASSERT_EQ(Storage().EventCount(), 2);
    const std::int32_t dayViewId = Storage().Event(1)->CustomInteger(kInstallIdField);
    EXPECT_GT(dayViewId, 0);
    EXPECT_NE(dayViewId, launcherId);

    module_->LoadMonth(true, data_->Ui().Now());
    const TSchedulerEvent* reloaded = FindByInstallId(launcherId);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Data().Caption, "Alarm install");
    reloaded = FindByInstallId(dayViewId);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NEAR(reloaded->Data().Start, slot, 1.0 / 86400);
    EXPECT_EQ(reloaded->Data().ResourceIds, std::vector<std::int32_t>{Storage().Resources().at(0).Id});
}

class SchedulingDebugTest : public SchedulingAppointmentsTest {
protected:
    void SetUp() override {
        SchedulingAppointmentsTest::SetUp();
        Start({"/DEBUG"});
        previous_ = SetExceptionReporter([this](const std::string& message) { reports_.push_back(message); });
    }
    void TearDown() override {
        SetExceptionReporter(previous_);
        SchedulingAppointmentsTest::TearDown();
    }
    TExceptionReporter previous_;
    std::vector<std::string> reports_;
};

TEST_F(SchedulingDebugTest, SavingAnUnchangedAppointmentIsNoDuplicate) {
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9));
    event.SetMessage("Keys at the desk");
    EXPECT_TRUE(dialogs_->Shown().empty());

    // A second one with the same times, bays and texts is.
    dialogs_->Answer(mrAbort);
    TSchedulerEventData copy = event.Data();
    copy.CustomValues.clear();
    TSchedulerEvent* second = Storage().AddEvent(copy);
    ClearCalls();
    second->SetMessage("Again");
    EXPECT_EQ(Shown(), std::vector<std::string>{"DebugDupeDialog"});
    EXPECT_EQ(Calls("AddScheduledInstall4"), 0);
    EXPECT_EQ(second->Data().Message, "Keys at the desk") << "refused";
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("Unauthorized scheduling of duplicate appointment."), std::string::npos);
    EXPECT_NE(reports_[0].find("Existing appointment details: Remote start (Shop)"), std::string::npos);
}

TEST_F(SchedulingDebugTest, ARefusedWorkOrderChangeChangesNothing) {
    UsePackage();
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9), kSeededWorkOrder);
    const std::string memo = WorkOrder("1A65-1263000101").Memo;
    module_->SetCheckBaysChanged(true);
    dialogs_->Answer(mrNo);
    ClearCalls();
    event.BeginEditing();
    event.SetCustomFieldValue(kWorkOrderIdField, std::string("1A65-1263000101"));
    event.SetResourceIds({Storage().Resources().at(1).Id});
    event.EndEditing();
    EXPECT_EQ(Shown(), std::vector<std::string>{"DebugUpdateDialog"});
    EXPECT_EQ(event.CustomText(kWorkOrderIdField), kSeededWorkOrder);
    EXPECT_EQ(Calls("SetScheduledInstall4"), 0);
    EXPECT_EQ(Stored(event)->WorkOrderId, kSeededWorkOrder);
    EXPECT_EQ(WorkOrder("1A65-1263000101").Memo, memo);
    EXPECT_TRUE(TWatchedSchedulingData::Posted.empty());
    EXPECT_TRUE(reports_.empty());
}

// A new appointment the handler refuses (a duplicate the user will not
// schedule) leaves nothing behind: not in the calendar, not on the service.
TEST_F(SchedulingDebugTest, ARefusedNewAppointmentLeavesNothingBehind) {
    const TDateTime slot = At(2031, 3, 7, 9);
    ConfirmBlankAppointment(slot);
    ASSERT_EQ(Storage().EventCount(), 1);
    EXPECT_TRUE(dialogs_->Shown().empty());

    dialogs_->Answer(mrNo);
    ClearCalls();
    ConfirmBlankAppointment(slot);
    EXPECT_EQ(Shown(), std::vector<std::string>{"DebugDupeDialog"});
    EXPECT_EQ(Calls("AddScheduledInstall4"), 0);
    EXPECT_EQ(Storage().EventCount(), 1);
}

// Whatever let a change through to the storage (a drag, a resize, a caption
// typed in place, an editor's commit or delete), a login without the edit
// right writes nothing: not the appointment, not the work order's memo; the
// calendar shows what the service holds and the refusal reaches the caller.
TEST_F(SchedulingAppointmentsTest, ALoginWithoutTheEditRightChangesNothingOnTheServiceOrThePackage) {
    UsePackage();
    TSchedulerEvent& event = NewAppointment(At(2031, 3, 7, 9), kSeededWorkOrder);
    const std::int32_t id = event.CustomInteger(kInstallIdField);
    const std::string memo = WorkOrder(kSeededWorkOrder).Memo;
    const TSchedulerEventData stored = event.Data();
    hvLoginResult17* login = data_->GetSessionManager()->LoginResult();
    ASSERT_NE(login, nullptr);
    login->CanEdit = false;
    ClearCalls();
    dialogs_->Clear();

    const TDateTime moved = At(2031, 3, 8, 10);
    EXPECT_ANY_THROW({
        event.BeginEditing();
        event.SetStart(moved);
        event.SetFinish(moved + 1.0 / 24);
        event.SetResourceIds({Storage().Resources().at(1).Id});
        event.EndEditing();
    }) << "a drag";
    EXPECT_ANY_THROW(event.SetCaption("Typed in place"));
    EXPECT_EQ(event.Data(), stored) << "the calendar shows what the service holds";
    EXPECT_ANY_THROW(Storage().DeleteEvent(&event));
    EXPECT_EQ(Storage().FindEvent(event.Id()), &event);
    const int shown = Storage().EventCount();
    EXPECT_ANY_THROW(Storage().PostEvent(stored)) << "a new one";
    EXPECT_EQ(Storage().EventCount(), shown);

    for (const char* write : {"AddScheduledInstall4", "SetScheduledInstall4", "DeleteScheduledInstall"})
        EXPECT_EQ(Calls(write), 0) << write;
    EXPECT_TRUE(dialogs_->Shown().empty()) << "nothing asked of a login that may not change it";
    login->CanEdit = true;
    EXPECT_EQ(Stored(event)->StartTime, stored.Start);
    EXPECT_EQ(Stored(event)->InstallId, id);
    EXPECT_EQ(WorkOrder(kSeededWorkOrder).Memo, memo);
}

TEST_F(SchedulingAppointmentsTest, KeptAnswersAndLinkedTransactions) {
    ClearCalls();
    const hvScheduledInstall5* first = module_->GetScheduledInstallForTransaction(kSeededWorkOrder, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(module_->GetScheduledInstallForTransaction("1a64-1263000100", false), first);
    EXPECT_EQ(Calls("GetScheduledInstallForTransaction3"), 1);
    module_->GetScheduledInstallForTransaction(kSeededWorkOrder, true);
    EXPECT_EQ(Calls("GetScheduledInstallForTransaction3"), 2);
    EXPECT_EQ(module_->GetScheduledInstallForTransaction("NONE-1", false), nullptr);
    EXPECT_EQ(module_->GetScheduledInstallForTransaction("NONE-1", false), nullptr);
    EXPECT_EQ(Calls("GetScheduledInstallForTransaction3"), 4) << "a kept nil is asked again";

    // Several appointments of one work order: the first the service returns.
    TSchedulerEvent& later = NewAppointment(At(2031, 3, 9, 9), "1A70-1263000170");
    NewAppointment(At(2031, 3, 8, 9), "1A70-1263000170");
    std::unique_ptr<hvScheduledInstall5> found = module_->FindScheduledInstallForWorkOrder("1A70-1263000170");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->StartTime, At(2031, 3, 8, 9));
    EXPECT_EQ(module_->FindScheduledInstallForWorkOrder("NONE-1"), nullptr);

    // An invoice made from the work order keeps its link through a store.
    hvLinkedTransaction invoice;
    invoice.TransactionType = ttInvoice;
    invoice.TransactionId = "3A70-1264000170";
    hvLinkedTransaction workOrder;
    workOrder.TransactionType = ttWorkOrder;
    workOrder.TransactionId = "1A70-1263000170";
    module_->AddLinkedTransaction(invoice, workOrder);
    later.SetCaption("Moved");
    hvScheduledInstall5* linked = module_->GetScheduledInstallForTransaction("3A70-1264000170", false);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->GetLinkedTransactions()->Count(), 1);
    dialogs_->Answer(mrNo);
    EXPECT_FALSE(module_->ConfirmRescheduleInvoiced(later));
    EXPECT_EQ(Shown(), std::vector<std::string>{"RescheduleDialog"});
}

} // namespace
} // namespace torvane::test
