// The transaction editor opened by the scheduling data module, recorded by a
// fake editor: new transactions, existing ones with their linked
// appointments (asked for once), work orders with several appointments, and
// the stop without a header frame.
#include <gtest/gtest.h>

#include "app/core/dmApplication.h"
#include "books/BooksCompanyFile.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/scheduling/FakeTransactionEditor.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

constexpr TDateTime kNow = 47000.5;

// Holds the clock still, so that the start of a new appointment can be compared exactly with kNow.
class TFixedClockUi : public TRecordingUi {
public:
    TDateTime Now() override { return kNow; }
};

class SchedulingEditorLaunchTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-scheduling-editor-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        // The factory is set before the application is built, which then provides the module that
        // SchedulingData points to.
        RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
        data_ = std::make_unique<TApplicationData>(&ui_);
        module_ = SchedulingData;
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        data_.reset();
        RegisterSchedulingDataFactory({});
        ShutDownServer();
    }
    // An appointment stored through the storage, for a work order.
    TSchedulerEvent& StoreAppointment(TDateTime start, const std::string& workOrder) {
        TSchedulerEventData data;
        data.Start = start;
        // Times count in days, so 1.0 / 24 is one hour.
        data.Finish = start + 1.0 / 24;
        TSchedulerEvent& event = *module_->SchedulerStorage().AddEvent(data);
        event.BeginEditing();
        event.SetCaption("Alarm");
        // This field ties the appointment to its work order; EditWorkOrder finds the appointment
        // by it.
        event.SetCustomFieldValue(kWorkOrderIdField, workOrder);
        event.EndEditing();
        return event;
    }
    // Compares whole entries, arguments included, so "Type" alone does not match "Type Estimate".
    static bool Called(const TEditorRecord& editor, const std::string& call) {
        return std::find(editor.Calls.begin(), editor.Calls.end(), call) != editor.Calls.end();
    }

    TFixedClockUi ui_;
    std::unique_ptr<TApplicationData> data_;
    TSchedulingData* module_ = nullptr;
};

// A login whose appointments the service would refuse gets them read-only
// with the reason, in every editor the module opens; the administrator's
// stay open.
TEST_F(SchedulingEditorLaunchTest, TheAppointmentIsReadOnlyWhenTheServiceWouldRefuseItsChange) {
    // Lives through the change of login below and keeps counting: editors 0 and 1 belong to the
    // first login, 2 to 5 to the viewer.
    const TTransactionEditorRecorder editors;
    module_->EditEstimate("1A64-1263000100");
    TSchedulerEvent& stored = StoreAppointment(kNow + 1, "");
    module_->EditAppointment(stored);
    for (const TEditorRecord& editor : editors.Editors)
        for (const std::string& call : editor.Calls)
            EXPECT_EQ(call.rfind("AppointmentReadOnly", 0), std::string::npos) << call;

    // The old application has to go before the new one signs in with the newly stored login. The
    // module goes with it, so module_ is fetched again and the event stored above may no longer be
    // used.
    data_.reset();
    StoreLogin("viewer", "viewer");
    data_ = std::make_unique<TApplicationData>(&ui_);
    module_ = SchedulingData;
    module_->EditEstimate("1A64-1263000100");
    module_->EditWorkOrder("1A64-1263000101");
    module_->CreateWorkOrder();
    TSchedulerEventData data;
    data.Start = kNow + 2;
    data.Finish = kNow + 2.1;
    TSchedulerEvent& shown = *module_->SchedulerStorage().AddEvent(data);
    module_->EditAppointment(shown);
    ASSERT_EQ(editors.Editors.size(), 6u);
    const std::string readOnly = "AppointmentReadOnly Scheduling is not switched on for your company, so its "
                                 "settings and appointments cannot be changed.";
    for (std::size_t i = 2; i < editors.Editors.size(); ++i)
        EXPECT_TRUE(Called(editors.Editors[i], readOnly)) << "editor " << i;
}

TEST_F(SchedulingEditorLaunchTest, AnEstimatesAppointmentIsAskedForOnce) {
    const TTransactionEditorRecorder editors;
    ClearCalls();
    module_->EditEstimate("1A64-1263000100");
    // The second opening finds the appointment already known. The invoice is another transaction
    // and costs a call of its own, which makes two.
    module_->EditEstimate("1A64-1263000100");
    EXPECT_EQ(Calls("GetScheduledInstallForTransaction3"), 1);
    module_->EditInvoice("3A70-0000000000");
    EXPECT_EQ(Calls("GetScheduledInstallForTransaction3"), 2);

    ASSERT_EQ(editors.Editors.size(), 3u);
    // References into the list are taken only after the last editor has opened, as a growing
    // vector would move its records.
    const TEditorRecord& linked = editors.Editors[0];
    EXPECT_TRUE(linked.Shown);
    EXPECT_EQ(linked.Data.Caption, "Remote start and security") << "the seeded appointment";
    EXPECT_TRUE(Called(linked, "AppointmentChecked on"));
    EXPECT_TRUE(Called(linked, "Type Estimate"));
    EXPECT_TRUE(Called(linked, "Estimate 1A64-1263000100"));
    EXPECT_TRUE(Called(linked, "TypeChangeable off"));
    EXPECT_GT(module_->GetAppointmentInstallers().Count(), 0) << "the appointment's installers";

    // Without a linked appointment: a new one from now to one hour later.
    const TEditorRecord& alone = editors.Editors[2];
    // There is no stored event behind this editor, so it has no id to name.
    EXPECT_EQ(alone.SourceId, -1);
    EXPECT_EQ(alone.Data.Start, kNow);
    EXPECT_DOUBLE_EQ(alone.Data.Finish, kNow + 1.0 / 24);
    EXPECT_TRUE(Called(alone, "AppointmentChecked off"));
    EXPECT_TRUE(Called(alone, "Invoice 3A70-0000000000"));
}

TEST_F(SchedulingEditorLaunchTest, AWorkOrderOpensWithItsFirstAppointment) {
    module_->LoadInstallBays();
    module_->LoadResources(module_->SchedulerStorage());
    // The later appointment, at 18:00, is stored before the one at 06:00 on the same day, so
    // taking the first one stored would pick the wrong one.
    StoreAppointment(47100.75, "1A90-1263000190");
    TSchedulerEvent& first = StoreAppointment(47100.25, "1A90-1263000190");
    const TTransactionEditorRecorder editors;
    module_->EditWorkOrder("1A90-1263000190");
    module_->EditWorkOrder("1A91-0000000000");
    ASSERT_EQ(editors.Editors.size(), 2u);

    const TEditorRecord& found = editors.Editors[0];
    EXPECT_EQ(found.SourceId, first.Id()) << "the earlier one, as the service lists them";
    for (const char* call : {"AppointmentChecked on", "AppointmentCheckEnabled off", "AssociatePanel off",
                             "Type Work Order", "PageTabs on", "TypeChangeable off"})
        EXPECT_TRUE(Called(found, call)) << call;
    EXPECT_FALSE(Called(found, "WorkOrder 1A90-1263000190")) << "loaded from the appointment instead";

    const TEditorRecord& none = editors.Editors[1];
    // Without an appointment the work order is handed to the editor directly, and the appointment
    // box is not ticked.
    EXPECT_TRUE(Called(none, "WorkOrder 1A91-0000000000"));
    EXPECT_FALSE(Called(none, "AppointmentChecked on"));
}

TEST_F(SchedulingEditorLaunchTest, CreatingReadsTheBaysFirstAndStopsWithoutAHeaderFrame) {
    {
        // The inner block ends this recorder before the one without a header frame is made.
        const TTransactionEditorRecorder editors;
        ClearCalls();
        module_->CreateWorkOrder();
        // The bays are in memory after the first call, so both editors together cost one read.
        module_->CreateWorkOrder();
        EXPECT_EQ(Calls("GetInstallBays"), 1);
        EXPECT_GT(module_->SchedulerStorage().Resources().size(), 0u);
        ASSERT_EQ(editors.Editors.size(), 2u);
        EXPECT_TRUE(editors.Editors[0].Shown);
        EXPECT_EQ(editors.Editors[0].Data.Start, kNow);
        // The whole list is compared, so an extra call or another order fails too. ResetModified
        // comes last, so that filling in the editor does not count as a change by the user.
        EXPECT_EQ(editors.Editors[0].Calls,
                  (std::vector<std::string>{"Type Work Order", "PageTabs on", "ResetModified"}));
        module_->CreateEstimate();
        EXPECT_EQ(editors.Editors[2].Calls, (std::vector<std::string>{"Type Estimate", "ResetModified"}));
    }
    // A configured package needs the header frame.
    data_->GetSettings()->WriteString("QBFileName", CopyOfSampleCompany(Home().Path()));
    // The false makes the fake editor come without a header frame. The editor is still created,
    // hence one record, but it is not shown.
    const TTransactionEditorRecorder withoutHeader(false);
    module_->CreateInvoice();
    ASSERT_EQ(withoutHeader.Editors.size(), 1u);
    EXPECT_FALSE(withoutHeader.Editors[0].Shown);
}

TEST_F(SchedulingEditorLaunchTest, AnAppointmentOpensInAppointmentMode) {
    const TTransactionEditorRecorder editors;
    TSchedulerEvent* event = module_->SchedulerStorage().AddEvent({});
    // False does not mean that the editor failed to open: it is the first of the two records
    // counted below.
    EXPECT_FALSE(module_->EditAppointment(*event));
    // The same event is opened again with the package configured, which adds the steps that set it
    // up for work orders only and turn the search panel on.
    data_->GetSettings()->WriteString("QBFileName", CopyOfSampleCompany(Home().Path()));
    module_->EditAppointment(*event);
    ASSERT_EQ(editors.Editors.size(), 2u);
    EXPECT_EQ(editors.Editors[0].Calls, (std::vector<std::string>{"AppointmentMode on", "ResetModified"}));
    EXPECT_EQ(editors.Editors[1].Calls,
              (std::vector<std::string>{"AppointmentMode on", "Type Work Order", "WorkOrderOnly on", "SearchPanel on",
                                        "ApplyTransactionType", "ResetModified"}));
    EXPECT_EQ(editors.Editors[1].SourceId, event->Id());
}

} // namespace
} // namespace torvane::test
