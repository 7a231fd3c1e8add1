// The transaction editor offscreen against the in-process scheduling service
// and package: its pages and enabling rules per package and type, the save
// steps and what reaches the service, the checks, the actions, and the
// shop's texts and labels.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/kit/BackgroundWork.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "sales/PickerModel.h"
#include "sales/TransactionModel.h"
#include "sales/TransactionPrintForm.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/HeaderAddressText.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/ListCriteria.h"
#include "sales/core/OpenInvoices.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fApplyPayments.h"
#include "sales/fCustomerSelect.h"
#include "sales/fCustomers.h"
#include "sales/fScheduledJob.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fTransactionEditor.h"
#include "sales/fTransactions.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/calendar/SchedulerSheet.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingChecks.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fCheckSchedule.h"
#include "scheduling/fInstallerSelect.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {
// SetUp calls this before each test, once the base fixture is up. The declaration stands in
// torvane, outside torvane::test, so the call links to the program's own function and not to one
// of the tests.
void RegisterSchedulingEventEditor();
}

namespace torvane::test {
namespace {

// Runs the editor against the service and package that SalesPackageTest sets up, with a recorder
// in place of the task dialogs. A test queues the answers first, in the order the questions will
// come, then acts, then reads what was asked. What reached the service is counted by Calls, what
// reached the package by RequestTexts. Both count from the last ClearCalls and ClearRequests, so
// those stand just before the step under test.
class TransactionEditorTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        RegisterSchedulingEventEditor();
        // Made last, so the base set-up runs without it. From here to TearDown the task dialogs
        // take their answers from this recorder and are listed in its Shown().
        recorder_ = std::make_unique<TTaskDialogRecorder>();
    }
    void TearDown() override {
        // The reverse of SetUp: the recorder goes while the base fixture still stands, and the
        // base is taken down last.
        recorder_.reset();
        // The output hook is static and outlives a test. The quick print test's hook writes into a
        // vector on that test's stack, so it must be gone before the next test prints, even when
        // the test ended early on an ASSERT.
        TTransactionPrintForm::SetOutputHook({});
        SalesPackageTest::TearDown();
    }

    // The calendar's storage held by the global SchedulingData. Its OnEventInserted and
    // OnEventModified handlers carry events on to the service, so adding an event here is more
    // than a local change unless a test sets those handlers aside.
    TSchedulerStorage& Storage() { return SchedulingData->SchedulerStorage(); }
    std::string Connection() { return AccountingSession().GetConnectionString(); }

    // The time span for a new appointment. The tests compare against it again by calling it a
    // second time, so it must give the same values on each call.
    static TSchedulerEventData NewData() {
        TSchedulerEventData data;
        // Times are day numbers with the time of day as the fraction: 46100 + 9/24 is nine in the
        // morning of day 46100, and 2/24 more makes the finish eleven o'clock.
        data.Start = 46100 + 9.0 / 24;
        data.Finish = data.Start + 2.0 / 24;
        return data;
    }

    // Opens an editor as a dialog that is not shown yet. A null source means a new appointment
    // with the given data; a stored event as source also brings the checks made on opening, such
    // as a work order that is gone or a link left open in the journal. Initialize has to follow
    // the constructor before the editor's pages are used.
    std::unique_ptr<TTransactionEditorForm> Editor(TSchedulerEvent* source = nullptr,
                                                   const TSchedulerEventData& data = NewData()) {
        auto editor = std::make_unique<TTransactionEditorForm>(Storage(), source, data);
        editor->Initialize();
        return editor;
    }

    // An editor of the invoice opened on its payments page, the customers
    // listed as the header's picker has them by then.
    std::unique_ptr<TTransactionEditorForm> EditorOnPaymentsPage(const std::string& invoice) {
        auto editor = Editor();
        editor->TransactionFrame()->SetTypeText("Invoice");
        editor->TransactionFrame()->PopulateFromInvoiceId(invoice);
        editor->ApplyTransactionType();
        // Filling the header and setting the type change the fields, so the editor is marked
        // unchanged after both. Reset any earlier, and Modified() would count the loading itself
        // as the user's edit.
        editor->ResetModified();
        editor->UpdateActions();
        editor->ApplyPayments()->CustomerSelect()->ShowLetter("Hollis, Grant");
        // The picker reads its customers in the background. The list has to be there before the
        // payments page opens, since the page is to find the invoice's customer in it.
        WaitForBackgroundWork();
        editor->PaymentsActionExecute();
        return editor;
    }

    // A work order of the customer with lines of the given amounts.
    std::string AddWorkOrder(std::initializer_list<std::int32_t> cents) {
        TibqSalesOrder order;
        order.QBConnectionString = Connection();
        order.CustomerId = kHollis;
        // The lines exist once the count is set, so this comes before Item(line) is used.
        order.SetItemCount(static_cast<int>(cents.size()));
        int line = 0;
        for (std::int32_t amount : cents) {
            order.Item(line).ItemId = kLabor;
            // The quantity is set by its path as text, for the first line "Items[0].Quantity=1".
            // With a quantity of one the rate and the amount of a line are the same number.
            order.Config("Items[" + std::to_string(line) + "].Quantity=1");
            order.Item(line).ItemRate = amount;
            order.Item(line).ItemAmount = amount;
            // Without tax the document's total is the plain sum of its lines, so a test can expect
            // a balance to grow by exactly 4000 cents for lines of 1500 and 2500.
            order.Item(line).ItemTaxCodeId = kNotTaxable;
            order.Item(line).ItemDescription = "Line " + std::to_string(line + 1);
            ++line;
        }
        // A sale of its own, however many are the same.
        const TEveryAddAnotherSale another;
        order.Add();
        return order.TxnId();
    }

    // An estimate or invoice of the customer with one line.
    template <class Document> std::string AddDocument(const char* item, std::int32_t cents, const char* taxCode) {
        // Estimates and invoices offer the same members for this, so one template serves both. The
        // tax code is a parameter because one test needs a line that is taxed.
        Document document;
        document.QBConnectionString = Connection();
        document.CustomerId = kHollis;
        document.SetItemCount(1);
        document.Item(0).ItemId = item;
        document.Config("Items[0].Quantity=1");
        document.Item(0).ItemRate = cents;
        document.Item(0).ItemAmount = cents;
        document.Item(0).ItemTaxCodeId = taxCode;
        // Must live until Add has run. The header picker test adds the same invoice once for each
        // of its five fields and needs five separate documents.
        const TEveryAddAnotherSale another;
        document.Add();
        return document.TxnId();
    }

    // An editor on a loaded work order, as the launcher for a work order
    // leaves it.
    std::unique_ptr<TTransactionEditorForm> WorkOrderEditor(const std::string& order, bool appointment) {
        // The order of the steps matters: type and tabs first, then the document, then the
        // appointment box, then ApplyTransactionType, which sets the pages by what the header now
        // holds. ResetModified comes after all that, so that a later Modified() tells of the
        // test's own edits.
        auto editor = Editor();
        editor->TransactionFrame()->SetTypeText("Work Order");
        editor->SetPageTabsVisible(true);
        editor->TransactionFrame()->PopulateFromWorkOrderId(order);
        editor->AppointmentCheckbox()->setChecked(appointment);
        editor->ApplyTransactionType();
        editor->ResetModified();
        editor->UpdateActions();
        return editor;
    }

    // Sends real key presses, so the edit reports them as the user's typing, which setText does
    // not. The text goes in at the cursor and replaces nothing: "Remote start" followed by "
    // again" gives "Remote start again".
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    // The names of the dialogs shown since the recorder was last cleared, in the order they came.
    // Repeats are kept, so a comparison with a list also checks how often something was asked.
    // Many assertions print it to show which question got in the way.
    std::vector<std::string> DialogNames() const {
        std::vector<std::string> names;
        for (const auto& shown : recorder_->Shown())
            names.push_back(shown.Options.Name);
        return names;
    }

    // The bay's default installers, as the scheduling service keeps them.
    static void SetDefaultInstallers(std::int32_t bay, std::vector<std::pair<std::string, std::string>> people) {
        hvBayInstallersArray& defaults = SchedulingData->GetBayInstallers();
        // Clears the defaults of the other bays too, so afterwards the given bay is the one bay
        // with default installers.
        defaults.Clear();
        auto record = std::make_unique<hvBayInstallers>();
        record->Bay = bay;
        for (const auto& [id, name] : people) {
            auto installer = std::make_unique<hvEmployee>();
            installer->EmployeeId = id;
            installer->Name = name;
            // Ownership moves step by step: each installer into the record's list here, then the
            // finished record into the service's array below. Neither pointer may be used after
            // its move.
            record->GetInstallers()->Add(std::move(installer));
        }
        defaults.Add(std::move(record));
    }

    // Takes the place of the task dialogs during a test. Where a test goes through several steps,
    // it is cleared before the answers of the next step are queued, so that Shown() starts again
    // at index 0.
    std::unique_ptr<TTaskDialogRecorder> recorder_;
};

TEST_F(TransactionEditorTest, WithoutAPackageThereIsNoTransactionPageAndOkNeedsTheAppointment) {
    // The file name is emptied before the editor is made, because the editor decides when it is
    // built whether it has a transaction page. TransactionFrame() is then null, so nothing below
    // may go through it.
    Settings().WriteString("QBFileName", "");
    auto editor = Editor();
    EXPECT_EQ(editor->TransactionFrame(), nullptr);
    EXPECT_FALSE(editor->WorkOrderSheetVisible());
    EXPECT_EQ(editor->HeaderText()->text().indexOf("Transaction Details tab"), -1);
    // The tests call UpdateActions themselves after a change instead of running the event loop
    // until the editor gets round to it. Without the call an action still shows its earlier state.
    editor->UpdateActions();
    for (QAction* action : {editor->PrintAction(), editor->QuickPrintAction(), editor->CreateInvoiceAction(),
                            editor->CreateWorkOrderAction(), editor->PaymentsAction()})
        EXPECT_FALSE(action->isEnabled()) << S(action->objectName());
    // OK needs two things here, the tabs shown and the appointment box checked. First the box
    // alone is missing, then the tabs alone, and last both are there and OK comes on.
    editor->SetPageTabsVisible(true);
    editor->AppointmentCheckbox()->setChecked(false);
    editor->UpdateActions();
    EXPECT_FALSE(editor->OkAction()->isEnabled()) << "the appointment box unchecked";
    editor->AppointmentCheckbox()->setChecked(true);
    editor->SetPageTabsVisible(false);
    editor->UpdateActions();
    EXPECT_FALSE(editor->OkAction()->isEnabled()) << "the tabs hidden";
    editor->SetPageTabsVisible(true);
    editor->UpdateActions();
    EXPECT_TRUE(editor->OkAction()->isEnabled());
}

TEST_F(TransactionEditorTest, EstimatesAndInvoicesShowNoTabsAndOkNeedsHeaderData) {
    for (const char* type : {"Estimate", "Invoice"}) {
        auto editor = Editor();
        editor->TransactionFrame()->SetTypeText(type);
        editor->ApplyTransactionType();
        // The checked box must not be enough for these two types: their tabs are hidden, so OK has
        // to wait for something in the header.
        editor->AppointmentCheckbox()->setChecked(true);
        editor->UpdateActions();
        EXPECT_FALSE(editor->PageTabsVisible()) << type;
        EXPECT_FALSE(editor->OkAction()->isEnabled()) << type;
        // A P.O. number alone counts as header data; no customer and no line is needed for OK to
        // come on.
        Type(editor->TransactionFrame()->PONumberEdit(), "PO-7");
        editor->UpdateActions();
        EXPECT_TRUE(editor->OkAction()->isEnabled()) << type;
        EXPECT_EQ(S(editor->PrintAction()->text()), std::string("Print ") + type);
        // Compares two truth values: the payments action has to show for the invoice and be hidden
        // for the estimate.
        EXPECT_EQ(editor->PaymentsAction()->isVisible(), std::string(type) == "Invoice");
    }
    auto workOrder = Editor();
    workOrder->TransactionFrame()->SetTypeText("Work Order");
    workOrder->ApplyTransactionType();
    EXPECT_TRUE(workOrder->PageTabsVisible());
}

TEST_F(TransactionEditorTest, AWorkOrderSavedWithoutTheAppointmentBoxStoresNoAppointment) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, false);
    Type(editor->TransactionFrame()->PONumberEdit(), "PO-1");
    // Makes sure that the typing was noticed. With an unchanged editor the save below would have
    // nothing to write, and the request count would fail for another reason.
    ASSERT_TRUE(editor->Modified());
    ClearCalls();
    ClearRequests();
    editor->OkActionExecute();
    // A dialog that has not ended also gives Rejected as its result, so this line alone proves
    // little. The one SalesOrderModRq below shows that the save did run, though no appointment
    // came of it.
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(RequestTexts("SalesOrderModRq").size(), 1u) << "the work order is saved";
    EXPECT_EQ(Calls("AddScheduledInstall4"), 0);
    EXPECT_EQ(Calls("SetScheduledInstall4"), 0);
    EXPECT_EQ(Storage().EventCount(), 0);
}

TEST_F(TransactionEditorTest, CreatingTwoInvoicesFromAWorkOrderStoresOneAppointment) {
    const std::string order = AddWorkOrder({1500, 2500});
    auto editor = WorkOrderEditor(order, true);
    ClearCalls();
    Type(editor->SubjectEdit(), "Remote start");
    // Answers are taken in the order they are queued: the installers' question comes first, the
    // save question second. Swapped, the save would be refused and the editor would stay on the
    // work order.
    recorder_->Answer(mrNo);  // installers: do not associate
    recorder_->Answer(mrYes); // save the work order and appointment
    editor->CreateInvoiceActionExecute();
    ASSERT_EQ(editor->TransactionFrame()->TypeText(), "Invoice") << testing::PrintToString(DialogNames());
    EXPECT_EQ(Calls("AddScheduledInstall4"), 1);

    // Back to a work order (the invoice saved first), then a second invoice.
    recorder_->Answer(mrYes);
    editor->CreateWorkOrderActionExecute();
    ASSERT_EQ(editor->TransactionFrame()->TypeText(), "Work Order") << testing::PrintToString(DialogNames());
    // A new edit, so that the second change to an invoice has something to save. It is added to
    // the old subject, which is why the stored caption at the end reads "Remote start again".
    Type(editor->SubjectEdit(), " again");
    recorder_->Answer(mrNo);
    recorder_->Answer(mrYes);
    editor->CreateInvoiceActionExecute();
    EXPECT_EQ(editor->TransactionFrame()->TypeText(), "Invoice") << testing::PrintToString(DialogNames());
    // The calls are counted from before the first save, so 1 here covers both saves: the second
    // one must find the appointment of the first and change it.
    EXPECT_EQ(Calls("AddScheduledInstall4"), 1) << "one appointment for the opening";
    EXPECT_GE(Calls("SetScheduledInstall4"), 1) << "the second save changes that appointment";
    ASSERT_EQ(Storage().EventCount(), 1);
    // An install id of 0 stands for an appointment the service has not stored, so a number other
    // than 0 shows that the calendar's event took over the id of the stored one.
    EXPECT_NE(Storage().Event(0)->CustomInteger(kInstallIdField, 0), 0);
    EXPECT_EQ(Storage().Event(0)->Data().Caption, "Remote start again");
}

TEST_F(TransactionEditorTest, ASaveThatRaisesLeavesTheInputAndClosingStillAsks) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, true);
    Type(editor->TransactionFrame()->PONumberEdit(), "PO-9");
    recorder_->Answer(mrNo); // installers: do not associate
    // The package cannot be reached while saving.
    RegisterQBLocalPackage(nullptr);
    // The error has to come out of OK itself and not be swallowed, so that the caller learns that
    // nothing was saved.
    EXPECT_ANY_THROW(editor->OkActionExecute());
    // The package is put back before the checks, as closing the editor and taking down the fixture
    // may need it again.
    RegisterQBLocalPackage(books_);
    // The mark for a running save must be taken back on the way out of the exception too; left
    // standing, it would show an editor that is still saving.
    EXPECT_FALSE(editor->Saving());
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(S(editor->TransactionFrame()->PONumberEdit()->text()), "PO-9");
    EXPECT_EQ(Storage().EventCount(), 0);

    // Drops the installers' question of the failed save from the record, so that the list below
    // holds the question asked on closing and nothing else.
    recorder_->Clear();
    recorder_->Answer(mrCancel); // stay
    editor->reject();
    EXPECT_EQ(DialogNames(), std::vector<std::string>{"SaveDialog"});
    EXPECT_TRUE(editor->Modified()) << "the input stays";
}

// The scheduling service stopped or refusing while OK stores an appointment:
// the editor stays open with its input, a new work order is not written, a
// changed one keeps its change, and nothing shows in the calendar. Once the
// service is back, OK stores the appointment and one work order.
TEST_F(TransactionEditorTest, AnAppointmentTheServiceCannotStoreKeepsTheEditorAndLeavesNoNewWorkOrder) {
    // Collects the failures from both ways they can come: through the program's exception
    // reporter, or as an exception out of OkActionExecute, caught further down. The test cares
    // that there is one message, not which way it took.
    std::vector<std::string> reported;
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    // Registering a server takes a shared pointer, but the dispatcher is not this test's to
    // delete. The empty deleter lets the pointer go at the end of the test without touching the
    // dispatcher.
    const std::shared_ptr<IROInProcessServer> inProcess(&Dispatcher(), [](IROInProcessServer*) {});
    struct Case {
        const char* name;
        bool newWorkOrder;
        bool stopped; // else the service refuses the store
    };
    // The refused store is the last case on purpose: it drops a table that is not made again here,
    // so a case after it would start without that table.
    const Case cases[] = {
        {"new work order, server stopped", true, true},
        {"saved work order, server stopped", false, true},
        {"new work order, store refused", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TTransactionEditorForm> editor;
        if (c.newWorkOrder) {
            // A work order made from an estimate: customer and lines, not saved yet.
            const std::string estimate = AddDocument<TibqEstimate>(kLabor, 900, kNotTaxable);
            editor = Editor();
            editor->TransactionFrame()->SetTypeText("Estimate");
            editor->TransactionFrame()->PopulateFromEstimateId(estimate);
            editor->ApplyTransactionType();
            editor->ResetModified();
            editor->CreateWorkOrderActionExecute();
            // An empty transaction id means the work order is not in the company file yet. That is
            // what sets this branch apart from the other one, where the order was added before the
            // editor opened.
            ASSERT_TRUE(editor->TransactionFrame()->CurrentTxnId().empty());
            editor->AppointmentCheckbox()->setChecked(true);
            editor->UpdateActions();
        } else {
            editor = WorkOrderEditor(AddWorkOrder({1500}), true);
            Type(editor->TransactionFrame()->PONumberEdit(), "PO-5");
        }
        editor->show();
        Type(editor->SubjectEdit(), "Remote start");
        // The set-up has itself sent requests, such as the add of the estimate or work order, so
        // the records are emptied right before the service is made to fail.
        ClearRequests();
        ClearCalls();
        reported.clear();
        // Two kinds of failure: with the server stopped no call gets through, while without the
        // table the service answers but cannot store the appointment.
        if (c.stopped) {
            UnregisterInProcessServer(&Dispatcher());
            StopServer();
        } else {
            ExecuteSql("DROP TABLE scheduled_installs");
        }
        recorder_->Answer(mrNo); // installers: do not associate
        try {
            editor->OkActionExecute();
        } catch (const std::exception& error) {
            reported.push_back(error.what());
        }
        // A stopped server refuses the save before any write; a store the
        // service refuses raises.
        int refusals = 0;
        // Counts the dialogs that say nothing was saved. For a stopped server the sum below is 0
        // reported + 1 refusal, for a refused store 1 reported + 0 refusals; both a silent failure
        // and a double message break it.
        for (const auto& shown : recorder_->Shown())
            refusals += shown.Options.Content.find("Nothing was saved") != std::string::npos ? 1 : 0;
        EXPECT_EQ(reported.size() + refusals, 1u) << "the failure is reported once";
        EXPECT_EQ(refusals, c.stopped ? 1 : 0);
        recorder_->Clear();
        EXPECT_TRUE(editor->isVisible()) << "the editor stays open";
        EXPECT_FALSE(editor->Saving());
        EXPECT_EQ(S(editor->SubjectEdit()->text()), "Remote start");
        EXPECT_EQ(Storage().EventCount(), 0) << "nothing shows in the calendar";
        if (c.newWorkOrder) {
            // The appointment has to be stored before the work order is written. The other way
            // round, a failed store would leave a work order in the company file with no
            // appointment to it.
            EXPECT_TRUE(RequestTexts("SalesOrderAddRq").empty()) << "no work order without its appointment";
            EXPECT_TRUE(editor->TransactionFrame()->CurrentTxnId().empty());
        }
        if (!c.stopped)
            continue;

        // The server is back: the same OK stores both, once.
        RestartServer();
        // Both steps of the stop are undone, the server first and then its registration, since
        // calls find the server through the registration.
        RegisterInProcessServer(inProcess);
        reported.clear();
        recorder_->Answer(mrNo);
        // The editor is the same one, with nothing typed again, so what is stored now comes from
        // the input kept through the failure.
        editor->OkActionExecute();
        EXPECT_TRUE(reported.empty()) << testing::PrintToString(reported);
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_FALSE(editor->isVisible());
        ASSERT_EQ(Storage().EventCount(), 1);
        // Counted since before the failed try, so 1 means that the second OK alone reached the
        // service with a new appointment.
        EXPECT_EQ(Calls("AddScheduledInstall4"), 1);
        // The order made from the estimate is added now, once. The order that was in the company
        // file before must not be added a second time.
        EXPECT_EQ(RequestTexts("SalesOrderAddRq").size(), c.newWorkOrder ? 1u : 0u);
        EXPECT_FALSE(editor->TransactionFrame()->CurrentTxnId().empty());
        EXPECT_EQ(Storage().Event(0)->CustomText(kWorkOrderIdField), editor->TransactionFrame()->CurrentTxnId());
        // The storage is shared by the cases, and the next one again expects an empty calendar
        // after its failure.
        Storage().ClearEvents();
    }
    // The reporter set above writes into a vector of this function, so the earlier one must be
    // back before the function ends.
    SetExceptionReporter(previous);
}

TEST_F(TransactionEditorTest, ANewAppointmentWhoseBayBringsDefaultInstallersIsStoredByOk) {
    SchedulingData->LoadInstallBays();
    // The bays are loaded first and become the storage's resources here. The id of a resource is
    // the bay's number, which is why it can be used for the default installers below.
    SchedulingData->LoadResources(Storage());
    ASSERT_FALSE(Storage().Resources().empty());
    const std::int32_t bay = Storage().Resources()[0].Id;
    SetDefaultInstallers(bay, {{"E-1", "Marcus Pell"}});

    TSchedulerEventData data = NewData();
    data.ResourceIds = {bay};
    // As the schedule page's launcher leaves it.
    auto editor = Editor(nullptr, data);
    editor->SetAppointmentMode(true);
    editor->TransactionFrame()->SetWorkOrderOnly(true);
    editor->ApplyTransactionType();
    editor->ResetModified();
    editor->show();
    QApplication::processEvents();
    ASSERT_TRUE(editor->JobFrame()->InstallerSelect()->HasInstallers());
    // ResetModified has run and the test typed nothing, so the change noticed here comes from the
    // bay alone. OK must then store the appointment like one the user filled in.
    EXPECT_TRUE(editor->Modified()) << "the default installers count as an edit";
    ClearCalls();
    editor->OkActionExecute();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(Calls("AddScheduledInstall4"), 1);
}

// The program ended after the package added an appointment's work order and
// before the link reached the service: opening the appointment links the
// work order the journaled message set added and shows it, adding nothing.
TEST_F(TransactionEditorTest, AWorkOrderAnEndedSaveAddedIsLinkedWhenItsAppointmentOpens) {
    // With its handlers in place the storage passes the new event on to the service, which gives
    // it an install id. The check for 0 below makes sure that this happened, since the journal is
    // kept by that id.
    TSchedulerEvent* stored = Storage().AddEvent(NewData());
    stored->BeginEditing();
    stored->SetCustomFieldValue(kCustomerIdField, std::string(kHollis));
    // The changes made since BeginEditing are reported here, at the end of the edit, and reach the
    // service together.
    stored->EndEditing();
    const std::int32_t installId = stored->CustomInteger(kInstallIdField, 0);
    ASSERT_NE(installId, 0);
    TPendingDocumentAdds journal;
    std::string order;
    {
        // Plays the save that was cut off: the journal notes the appointment and hands out a
        // message set id, and the add below is sent under that id. The link is left out, so the
        // journal entry is the one trace that ties the order to the appointment.
        const TQBMessageSetIdScope messageSet(journal.Begin(installId).MessageSetId);
        order = AddWorkOrder({1500});
    }

    // The calls are cleared but the requests are not, so the single SalesOrderAddRq checked below
    // is the add made above. A second one would mean that opening the editor had added the order
    // again.
    ClearCalls();
    auto editor = Editor(stored);
    EXPECT_EQ(editor->WorkEvent().CustomText(kWorkOrderIdField), order);
    EXPECT_EQ(editor->TransactionFrame()->CurrentTxnId(), order) << "the work order is shown";
    EXPECT_EQ(Calls("SetScheduledInstall4"), 1) << "the link reaches the service";
    EXPECT_EQ(Calls("AddScheduledInstall4"), 0);
    EXPECT_EQ(RequestTexts("SalesOrderAddRq").size(), 1u) << "the ended save's add only";
    // A settled entry must leave the journal; otherwise the next opening would try to link the
    // same order once more.
    EXPECT_FALSE(journal.Find(installId).has_value());
    EXPECT_TRUE(DialogNames().empty()) << testing::PrintToString(DialogNames());
}

// The program starts with a work order an ended save added for a stored
// appointment and never linked: the check after the start links it (the
// service's appointment and the calendar's copy) while the server answers;
// while it is stopped the entry stays and the user is told once, and the
// next start links it.
TEST_F(TransactionEditorTest, AWorkOrderAnEndedSaveAddedIsLinkedAtTheNextStart) {
    const std::shared_ptr<IROInProcessServer> inProcess(&Dispatcher(), [](IROInProcessServer*) {});
    TSchedulerEvent* stored = Storage().AddEvent(NewData());
    stored->BeginEditing();
    stored->SetCustomFieldValue(kCustomerIdField, std::string(kHollis));
    stored->EndEditing();
    const std::int32_t installId = stored->CustomInteger(kInstallIdField, 0);
    ASSERT_NE(installId, 0);
    // The journal is taken from SchedulingData, the one the check after the start works with, so
    // the entry made here is the one that it finds.
    TPendingDocumentAdds journal = SchedulingData->PendingDocumentAdds();
    std::string order;
    {
        const TQBMessageSetIdScope messageSet(journal.Begin(installId).MessageSetId);
        order = AddWorkOrder({1500});
    }

    UnregisterInProcessServer(&Dispatcher());
    StopServer();
    recorder_->Clear();
    // Stands for the check of a program start. With the server gone it can tell the user and keep
    // the entry, but it must neither link the order nor drop the entry.
    CheckPendingDocumentLinks();
    ASSERT_EQ(recorder_->Shown().size(), 1u) << "told once";
    EXPECT_NE(recorder_->Shown()[0].Options.Content.find("not linked to the schedule yet"), std::string::npos)
        << recorder_->Shown()[0].Options.Content;
    EXPECT_TRUE(SchedulingData->PendingDocumentAdds().Find(installId)) << "kept for the next start";
    EXPECT_TRUE(stored->CustomText(kWorkOrderIdField).empty());

    RestartServer();
    RegisterInProcessServer(inProcess);
    recorder_->Clear();
    ClearCalls();
    ClearRequests();
    CheckPendingDocumentLinks();
    EXPECT_TRUE(recorder_->Shown().empty()) << testing::PrintToString(DialogNames());
    EXPECT_EQ(Calls("SetScheduledInstall4"), 1) << "the link reaches the service";
    EXPECT_TRUE(RequestTexts("SalesOrderAddRq").empty()) << "nothing added again";
    EXPECT_FALSE(SchedulingData->PendingDocumentAdds().Find(installId)) << "settled";
    // The link is checked in two places: in the service's record here, and in the calendar's own
    // event below. If just the first were changed, the open schedule would still show an
    // appointment without its work order.
    const hvScheduledInstall5* linked = SchedulingData->GetScheduledInstall(installId, true);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->WorkOrderId, order);
    EXPECT_EQ(stored->CustomText(kWorkOrderIdField), order) << "the calendar shows the link";

    // Nothing left: the next start asks nothing.
    ClearCalls();
    // With an empty journal the check has no reason to ask the server for anything. GetInstallBays
    // staying at 0 is the sign that a normal start costs no such call.
    CheckPendingDocumentLinks();
    EXPECT_EQ(Calls("GetInstallBays"), 0);
    EXPECT_TRUE(recorder_->Shown().empty());
}

// An invoice made from a work order while the scheduling server is stopped:
// nothing reaches the company file, the editor stays open with the invoice
// unsaved, and Don't Save leaves nothing behind. Once the server is back the
// same save writes one invoice, shown with its number.
TEST_F(TransactionEditorTest, AnInvoiceFromAWorkOrderIsNotWrittenWhileTheServerIsStopped) {
    const std::shared_ptr<IROInProcessServer> inProcess(&Dispatcher(), [](IROInProcessServer*) {});
    auto editor = WorkOrderEditor(AddWorkOrder({1500, 2500}), true);
    editor->show();
    recorder_->Answer(mrNo); // installers: do not associate
    // The invoice is made while the server still runs, so the editor holds a complete but unsaved
    // invoice when the server goes away.
    editor->CreateInvoiceActionExecute();
    ASSERT_EQ(editor->TransactionFrame()->TypeText(), "Invoice") << testing::PrintToString(DialogNames());

    UnregisterInProcessServer(&Dispatcher());
    StopServer();
    ClearRequests();
    recorder_->Clear();
    recorder_->Answer(mrOk);
    // The refusal comes back as false together with a notice, not as an exception. The checks
    // after it cover the company file, the header and the editor, none of which may look as if
    // something had been saved.
    EXPECT_FALSE(editor->SaveAll());
    EXPECT_TRUE(RequestTexts("InvoiceAddRq").empty()) << "nothing in the company file";
    EXPECT_TRUE(editor->TransactionFrame()->CurrentTxnId().empty());
    EXPECT_TRUE(editor->TransactionFrame()->RefNumberEdit()->text().isEmpty());
    ASSERT_EQ(recorder_->Shown().size(), 1u);
    EXPECT_NE(recorder_->Shown()[0].Options.Content.find("Nothing was saved"), std::string::npos);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->Modified()) << "the input stays";

    RestartServer();
    RegisterInProcessServer(inProcess);
    ClearRequests();
    // The same editor saves again without new input. One InvoiceAddRq shows that the refused try
    // left nothing that would now be added twice.
    ASSERT_TRUE(editor->SaveAll());
    EXPECT_EQ(RequestTexts("InvoiceAddRq").size(), 1u);
    EXPECT_FALSE(editor->TransactionFrame()->RefNumberEdit()->text().isEmpty()) << "its number shows";
}

// The service stops recording links after the invoice was written: the
// invoice is saved and shows its number, the user is told, closing asks
// nothing (Don't Save cannot lose it), and the link is recorded when the
// appointment opens again.
TEST_F(TransactionEditorTest, AnInvoiceWhoseLinkFailsAfterTheWriteIsShownJournaledAndLinkedAtTheNextOpening) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, true);
    editor->show();
    Type(editor->SubjectEdit(), "Remote start");
    recorder_->Answer(mrNo);  // installers: do not associate
    recorder_->Answer(mrYes); // save the work order and appointment
    editor->CreateInvoiceActionExecute();
    ASSERT_EQ(editor->TransactionFrame()->TypeText(), "Invoice") << testing::PrintToString(DialogNames());
    ASSERT_EQ(Storage().EventCount(), 1);
    TSchedulerEvent* stored = Storage().Event(0);
    const std::int32_t installId = stored->CustomInteger(kInstallIdField, 0);
    ASSERT_NE(installId, 0);

    // Renaming the table makes the recording of links fail while the rest of the service goes on
    // working, so the failure falls after the invoice is written. Unlike a drop it keeps the rows,
    // and the table can be put back later.
    ExecuteSql("ALTER TABLE transaction_links RENAME TO transaction_links_away");
    ClearRequests();
    ClearCalls();
    recorder_->Clear();
    recorder_->Answer(mrOk); // the notice
    // The save counts as done, because the invoice is in the company file and cannot be taken back
    // by reporting a failure. What is missing is the link, and that goes into the journal.
    ASSERT_TRUE(editor->SaveAll());
    ASSERT_EQ(RequestTexts("InvoiceAddRq").size(), 1u);
    const std::string invoice = editor->TransactionFrame()->CurrentTxnId();
    ASSERT_FALSE(invoice.empty());
    EXPECT_FALSE(editor->TransactionFrame()->RefNumberEdit()->text().isEmpty()) << "its number shows";
    ASSERT_EQ(recorder_->Shown().size(), 1u);
    EXPECT_NE(recorder_->Shown()[0].Options.Content.find("was saved"), std::string::npos);
    const std::optional<TPendingDocumentAdd> entry = SchedulingData->PendingDocumentAdds().Find(installId);
    ASSERT_TRUE(entry);
    // The entry holds both ends, the invoice written and the work order it was made from. The
    // later call that records the link needs the two of them.
    EXPECT_EQ(entry->TxnId, invoice);
    EXPECT_EQ(entry->Source.TxnId, order);
    recorder_->Clear();
    editor->reject();
    EXPECT_TRUE(recorder_->Shown().empty()) << "saved: closing asks nothing";
    // The first editor is gone before another one opens on the same stored event, as when the user
    // closes it and comes back.
    editor.reset();

    ExecuteSql("ALTER TABLE transaction_links_away RENAME TO transaction_links");
    ClearCalls();
    // Opening the appointment is all it takes: the journal entry is found by the install id, the
    // link is sent, and the entry is removed.
    auto reopened = Editor(stored);
    EXPECT_EQ(Calls("AddLinkedTransaction"), 1) << "the link reaches the service";
    EXPECT_FALSE(SchedulingData->PendingDocumentAdds().Find(installId)) << "settled";
    const hvScheduledInstall5* linked = SchedulingData->GetScheduledInstallForTransaction(invoice, true);
    ASSERT_NE(linked, nullptr) << "the schedule knows the invoice";
    EXPECT_EQ(linked->InstallId, installId);
}

// The schedule shows a day; a work order, as its launcher opens it, gets an
// appointment on that day through "Associate an appointment", and an
// editor's save moves an appointment to another day and hour. Each shows on
// the schedule at once, whether the shown month was read before the editor
// opened or its read was still on its way, and stays after the next move
// within the month.
TEST_F(TransactionEditorTest, AnAssociatedOrMovedAppointmentShowsOnTheScheduleAtOnce) {
    // The installers' question of each save: not now.
    const auto answerInstallers = [this] {
        // Four answers of No are queued, so that the question may come more than once within a
        // save without falling back to another answer.
        for (int i = 0; i < 4; ++i)
            recorder_->Answer(mrNo);
    };
    for (const bool readOnItsWay : {false, true}) {
        SCOPED_TRACE(readOnItsWay ? "the month's read on its way" : "the month read before");
        // A day of a month with no appointment, not read before.
        const TDateTime day = readOnItsWay ? 46220 : 46100;
        // Forty days on is past the end of any month, so the month loaded here is not the one the
        // view is about to show.
        SchedulingData->LoadMonth(true, day + 40);
        TSchedulerDayView view(Storage());
        view.resize(900, 700);
        view.SetDays({day});
        if (readOnItsWay) {
            // Another month first, so that the shown one is read again.
            SchedulingData->MoveToMonth(day);
            // Guards the case itself: had the read already finished, this pass would test the same
            // thing as the other one without anyone noticing.
            ASSERT_TRUE(SchedulingData->MonthReadPending());
        } else {
            SchedulingData->LoadMonth(true, day);
        }
        // Kept outside the lambda because the lambda returns a pointer into it. Each call of
        // shown() fills it anew, so a pointer from an earlier call is no longer good after the
        // next one.
        std::vector<TPlacedEvent> placed;
        const auto shown = [&view, &placed](const std::string& subject) -> const TPlacedEvent* {
            // Places the storage's events on the view's own sheet, so an event is found when the
            // schedule would draw it on the days shown, not merely because the storage holds it.
            placed = PlaceEvents(view.Storage(), view.Sheet());
            for (const TPlacedEvent& event : placed)
                if (event.Event->Data().Caption == subject)
                    return &event;
            return nullptr;
        };

        const std::string order = AddWorkOrder({1500});
        const std::string subject = readOnItsWay ? "Associated while read" : "Associated";
        recorder_->Clear();
        answerInstallers();
        {
            // The block ends the editor's life before the checks, since the schedule is rebuilt
            // only after the editor has gone.
            auto editor = WorkOrderEditor(order, false);
            editor->show();
            editor->AppointmentCheckbox()->click();
            Type(editor->SubjectEdit(), subject.c_str());
            editor->StartDateEdit()->setDate(DateOf(day));
            editor->StartTimeEdit()->setTime(QTime(10, 0));
            editor->EndDateEdit()->setDate(DateOf(day));
            editor->EndTimeEdit()->setTime(QTime(12, 0));
            editor->OkActionExecute();
            ASSERT_FALSE(editor->isVisible()) << testing::PrintToString(DialogNames());
        }
        WaitForBackgroundWork();
        // A rebuild waits for the editor to go, and a busy machine makes it
        // later still.
        QTest::qWait(250);
        // Polls for up to ten seconds, so a slow machine does not fail the test. The pointer is
        // fetched again afterwards, because each poll has replaced the list it would point into.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(subject) != nullptr; }, 10000));
        const TPlacedEvent* associated = shown(subject);
        ASSERT_NE(associated, nullptr) << "on the shown day without changing it";
        const std::int32_t installId = associated->Event->CustomInteger(kInstallIdField, 0);
        EXPECT_NE(installId, 0);
        EXPECT_EQ(associated->Event->CustomText(kWorkOrderIdField), order);

        // The editor moves it to the next day, at 14:00.
        answerInstallers();
        // The event itself belongs to the storage. It is copied out of the placed entry here, as
        // the next call of shown() replaces that entry.
        TSchedulerEvent* stored = associated->Event;
        {
            // As the schedule's editor opens a stored appointment.
            auto editor = Editor(stored);
            editor->SetAppointmentMode(true);
            editor->TransactionFrame()->SetWorkOrderOnly(true);
            editor->ApplyTransactionType();
            editor->ResetModified();
            editor->show();
            editor->StartDateEdit()->setDate(DateOf(day + 1));
            editor->StartTimeEdit()->setTime(QTime(14, 0));
            editor->EndDateEdit()->setDate(DateOf(day + 1));
            editor->EndTimeEdit()->setTime(QTime(16, 0));
            editor->OkActionExecute();
            ASSERT_FALSE(editor->isVisible()) << recorder_->Shown().back().Options.Content;
        }
        WaitForBackgroundWork();
        QTest::qWait(250);
        // The move has to take the appointment off the day still on view. If the old place stayed,
        // the same job would stand on the schedule twice.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(subject) == nullptr; }, 10000));
        EXPECT_EQ(shown(subject), nullptr) << "gone from the first day";
        view.SetDays({day + 1});
        // Goes to the month of the new day and waits for its read, so the check below also proves
        // that a fresh read does not put the appointment back where it was.
        SchedulingData->MoveToMonth(day + 1);
        WaitForBackgroundWork();
        QCoreApplication::processEvents();
        const TPlacedEvent* moved = shown(subject);
        ASSERT_NE(moved, nullptr) << "on the day it moved to";
        EXPECT_EQ(moved->Event->CustomInteger(kInstallIdField, 0), installId);
        // The next day at 14:00 as a day number: for day 46100 that is 46100 + 1 + 14/24, about
        // 46101.583.
        EXPECT_DOUBLE_EQ(moved->Event->Data().Start, day + 1 + 14.0 / 24);
    }
}

// With "UpdateWorkOrders" off, saving an appointment's work order asks
// whether the memo takes the schedule, before anything is written: Yes sends
// it once with the work order, No leaves the memo and still stores the
// appointment.
TEST_F(TransactionEditorTest, WithoutUpdateWorkOrdersTheEditorAsksAboutTheMemoBeforeSaving) {
    Settings().WriteBool("UpdateWorkOrders", false);
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        const std::string order = AddWorkOrder({1500});
        auto editor = WorkOrderEditor(order, true);
        Type(editor->SubjectEdit(), "Remote start");
        ClearRequests();
        ClearCalls();
        recorder_->Clear();
        recorder_->Answer(mrNo); // installers
        // The second answer is for the memo, as the installers are asked about first. The count of
        // two dialogs below holds that order in place, since Shown()[1] is read as the memo
        // question.
        recorder_->Answer(answer);
        editor->OkActionExecute();
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        ASSERT_EQ(recorder_->Shown().size(), 2u) << testing::PrintToString(DialogNames());
        EXPECT_EQ(recorder_->Shown()[1].Options.Content,
                  "Update QuickBooks work order memo with schedule information?");
        EXPECT_EQ(Calls("AddScheduledInstall4"), 1) << "the appointment is stored either way";
        const std::vector<std::string> changes = RequestTexts("SalesOrderModRq");
        ASSERT_EQ(changes.size(), 1u) << "the memo goes with the work order, once";
        // Both sides are truth values: the schedule's text must be in the request after Yes and
        // must be missing after No. The request itself is sent in both cases, because the work
        // order is saved either way.
        EXPECT_EQ(changes[0].find("Installation scheduled for") != std::string::npos, answer == mrYes);
        Storage().ClearEvents();
    }
}

// An appointment whose work order became an invoice, moved in that
// invoice's editor (as Browse Transactions opens it): the work order's memo
// follows the new time. Kept up to date, the memo is written without a
// question; with "UpdateWorkOrders" off the question comes before anything is
// written, Yes writes the memo and No keeps it; the appointment and the
// invoice are saved either way.
TEST_F(TransactionEditorTest, AnAppointmentMovedInItsInvoicesEditorUpdatesItsWorkOrdersMemo) {
    SchedulingData->LoadInstallBays();
    SchedulingData->LoadResources(Storage());
    // Reads the order again from the package each time, so a comparison is between what the
    // company file held before and after the save, not between values kept in the editor.
    const auto memoOf = [this](const std::string& order) {
        TibqSalesOrder read;
        read.QBConnectionString = Connection();
        read.GetByTxnId(order);
        return read.Memo;
    };
    // Builds the opening words of the memo, the date as month/day/year without leading zeros,
    // followed by the time given as text. The tests check that a memo starts with it, so what
    // follows in the memo does not matter.
    const auto scheduled = [](TDateTime start, const char* time) {
        return "Installation scheduled for " + S(DateOf(start).toString(QStringLiteral("M/d/yyyy"))) + " at " + time +
               ".";
    };
    // What had been written when the memo's question came.
    int storedAtQuestion = -1;
    // Filled by the hook at the moment the question appears. Both counts must still be 0 then,
    // which shows that the user is asked before the save has changed anything.
    std::size_t packageWritesAtQuestion = 0;
    const auto packageWrites = [this] {
        return RequestTexts("InvoiceModRq").size() + RequestTexts("SalesOrderModRq").size();
    };
    // Setting an empty hook gives back the one in place, which is the recorder's. It is kept so
    // that the hook below can pass each dialog on to it.
    const TTaskDialogHook recording = SetTaskDialogHook({});
    SetTaskDialogHook([&](TTaskDialog& dialog) {
        if (dialog.Options().Content == "Update QuickBooks work order memo with schedule information?") {
            storedAtQuestion = Calls("SetScheduledInstall4");
            packageWritesAtQuestion = packageWrites();
        }
        // The recorder still sees the dialog and gives the queued answer; this hook merely looks
        // at the counts on the way.
        return recording(dialog);
    });

    const struct {
        const char* name;
        bool updateWorkOrders;
        // mrNone marks the case in which no question may come. It is not queued as an answer, and
        // the check of the memo treats it like Yes.
        int answer;
    } cases[] = {{"memos kept up to date", true, mrNone}, {"asked, Yes", false, mrYes}, {"asked, No", false, mrNo}};
    TDateTime start = NewData().Start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On during the set-up, whatever the case is about, so that storing the appointment writes
        // the schedule into the memo. The case's own setting follows once that is done.
        Settings().WriteBool("UpdateWorkOrders", true);
        // The work order's appointment on the schedule, the memo its time;
        // then the invoice made from the work order, linked on the service.
        const std::string order = AddWorkOrder({1500});
        // Two days further for each case, with the move going one day on: the cases start on days
        // 46102, 46104 and 46106 and move to 46103, 46105 and 46107, so no two of them meet on a
        // day.
        start += 2;
        TSchedulerEventData data;
        data.Start = start;
        data.Finish = start + 2.0 / 24;
        data.ResourceIds = {Storage().Resources().at(0).Id};
        TSchedulerEvent* stored = Storage().AddEvent(data);
        stored->BeginEditing();
        stored->SetCaption("Remote start");
        stored->SetCustomFieldValue(kWorkOrderIdField, order);
        stored->SetCustomFieldValue(kCustomerIdField, std::string(kHollis));
        stored->EndEditing();
        const std::int32_t installId = stored->CustomInteger(kInstallIdField, 0);
        ASSERT_NE(installId, 0);
        const std::string before = memoOf(order);
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means that
        // the memo begins with the expected words.
        ASSERT_EQ(before.rfind(scheduled(start, "9:00 am"), 0), 0u) << before;
        const std::string invoice = AddDocument<TibqInvoice>(kLabor, 1500, kNotTaxable);
        hvLinkedTransaction made;
        made.TransactionType = ttInvoice;
        made.TransactionId = invoice;
        hvLinkedTransaction source;
        source.TransactionType = ttWorkOrder;
        source.TransactionId = order;
        // Ties the invoice to the appointment by way of the work order, whose id the appointment
        // already carries. From here on the appointment counts as invoiced, and moving it brings
        // the reschedule question.
        SchedulingData->AddLinkedTransaction(made, source);

        Settings().WriteBool("UpdateWorkOrders", c.updateWorkOrders);
        ClearCalls();
        ClearRequests();
        recorder_->Clear();
        storedAtQuestion = -1;
        // The reschedule question comes first, and its Yes is needed in each case. An answer for
        // the memo is queued just where that question is expected.
        recorder_->Answer(mrYes); // reschedule the invoiced appointment
        if (!c.updateWorkOrders)
            recorder_->Answer(c.answer);
        const TDateTime moved = start + 1;
        {
            // As the launcher opens an invoice with its appointment: the type
            // fixed, the page tabs hidden.
            auto editor = Editor(stored, stored->Data());
            editor->AppointmentCheckbox()->setChecked(true);
            editor->TransactionFrame()->SetTypeText("Invoice");
            editor->ApplyTransactionType();
            editor->TransactionFrame()->PopulateFromInvoiceId(invoice);
            editor->TransactionFrame()->SetTypeChangeable(false);
            editor->ResetModified();
            editor->show();
            ASSERT_FALSE(editor->PageTabsVisible());
            editor->StartDateEdit()->setDate(DateOf(moved));
            editor->StartTimeEdit()->setTime(QTime(14, 0));
            editor->EndDateEdit()->setDate(DateOf(moved));
            editor->EndTimeEdit()->setTime(QTime(16, 0));
            editor->OkActionExecute();
            EXPECT_EQ(editor->result(), QDialog::Accepted);
        }

        std::vector<std::string> asked{"RescheduleDialog"};
        if (!c.updateWorkOrders)
            asked.push_back("MessageDialog");
        EXPECT_EQ(DialogNames(), asked) << testing::PrintToString(recorder_->Contents());
        if (!c.updateWorkOrders) {
            EXPECT_EQ(storedAtQuestion, 0) << "asked before the appointment is stored";
            EXPECT_EQ(packageWritesAtQuestion, 0u) << "and before the package is written";
        }
        const hvScheduledInstall5* saved = SchedulingData->GetScheduledInstall(installId, true);
        ASSERT_NE(saved, nullptr);
        // The floor takes the old 9:00 off the day number before 14/24 is added, so 46103.375
        // becomes 46103 + 0.5833. The tolerance is one second, since the time has been through the
        // service and back.
        EXPECT_NEAR(saved->StartTime, std::floor(moved) + 14.0 / 24, 1.0 / 86400) << "the appointment is stored";
        EXPECT_EQ(saved->WorkOrderId, order);
        EXPECT_EQ(RequestTexts("InvoiceModRq").size(), 1u) << "the invoice is saved";
        const std::string after = memoOf(order);
        if (c.answer == mrNo)
            EXPECT_EQ(after, before) << "the memo is kept";
        else
            EXPECT_EQ(after.rfind(scheduled(moved, "2:00 pm"), 0), 0u) << after;
        // The work order is not the document in this editor, so a change of it can come from the
        // memo alone: one request when the memo is written, none when it is kept.
        EXPECT_EQ(RequestTexts("SalesOrderModRq").size(), c.answer == mrNo ? 0u : 1u) << "the memo written once";
    }
    // The hook above refers to variables of this function, so the recorder's own hook has to be
    // back before they go out of scope.
    SetTaskDialogHook(recording);
}

TEST_F(TransactionEditorTest, KeepAssociationHidesTheTransactionPageAndRemoveClearsTheLink) {
    TSchedulerEventData data = NewData();
    TSchedulerEvent* stored = nullptr;
    {
        // Shown in the storage without reaching the service.
        const auto handler = std::exchange(Storage().OnEventInserted, nullptr);
        stored = Storage().AddEvent(data);
        Storage().OnEventInserted = handler;
    }
    stored->BeginEditing();
    // An id that the package has no work order for. Finding none on opening is what brings up the
    // question about keeping the association.
    stored->SetCustomFieldValue(kWorkOrderIdField, std::string("GONE-1"));
    stored->SetCustomFieldValue(kCustomerIdField, std::string(kHollis));
    // The handler is set aside just for EndEditing, the point where the change would be reported.
    // The made-up link thus stays in the calendar and is not sent to the service.
    const auto modified = std::exchange(Storage().OnEventModified, nullptr);
    stored->EndEditing();
    Storage().OnEventModified = modified;

    recorder_->Answer(mrYes); // keep the association
    auto kept = Editor(stored);
    EXPECT_FALSE(kept->WorkOrderSheetVisible());
    EXPECT_EQ(kept->WorkEvent().CustomText(kWorkOrderIdField), "GONE-1");

    recorder_->Answer(mrNo); // remove it
    // The first editor changed nothing in the stored event, so a second one on the same event
    // meets the missing order again and asks the same question.
    auto removed = Editor(stored);
    EXPECT_TRUE(removed->WorkOrderSheetVisible());
    EXPECT_EQ(removed->WorkEvent().CustomText(kWorkOrderIdField), "");
    // Removing the association clears the customer along with the order, so the editor starts over
    // with an empty transaction page.
    EXPECT_EQ(removed->WorkEvent().CustomText(kCustomerIdField), "");
    EXPECT_EQ(DialogNames(), (std::vector<std::string>{"UnfoundDialog", "UnfoundDialog"}));
}

TEST_F(TransactionEditorTest, NotesFromAWorkOrderHoldTheVehicleOnceAndEachLineAndTypedNotesStay) {
    const std::string order = AddWorkOrder({1000, 2000, 3000});
    auto editor = WorkOrderEditor(order, true);
    // The notes are built from the document in LastWorkOrder. It is set by hand here to the order
    // as the package returns it, and CollectAppointment then writes the subject, the location and
    // the notes from it.
    editor->TransactionFrame()->LastWorkOrder() =
        ReadTransactionDocument(Connection(), TTransactionKind::WorkOrder, order);
    editor->CollectAppointment();
    const std::string vehicle = editor->JobFrame()->GetVehicleDescription();
    const QStringList lines = editor->NotesMemo()->toPlainText().split('\n');
    const int offset = vehicle.empty() ? 0 : 1;
    ASSERT_EQ(lines.size(), 3 + offset);
    if (!vehicle.empty()) {
        EXPECT_EQ(S(lines[0]), vehicle);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i + offset].endsWith(QString(": Line %1").arg(i + 1))) << S(lines[i + offset]);
    EXPECT_EQ(editor->Event().Message, S(editor->NotesMemo()->toPlainText()));
    EXPECT_EQ(S(editor->SubjectEdit()->text()), editor->TransactionFrame()->LastWorkOrder().CustomerName);
    EXPECT_EQ(S(editor->LocationEdit()->text()), "Work Order " + editor->TransactionFrame()->LastWorkOrder().RefNumber);

    auto typed = WorkOrderEditor(order, true);
    typed->TransactionFrame()->LastWorkOrder() =
        ReadTransactionDocument(Connection(), TTransactionKind::WorkOrder, order);
    // Notes that are there before CollectAppointment runs belong to the user and are not to be
    // replaced by the generated ones.
    typed->NotesMemo()->setPlainText(QStringLiteral("Customer waits"));
    typed->CollectAppointment();
    EXPECT_EQ(S(typed->NotesMemo()->toPlainText()), "Customer waits");
}

// A vehicle changed after the notes were built takes the old one's line, so
// the printed document names one vehicle; no vehicle at all drops the line.
TEST_F(TransactionEditorTest, AChangedVehicleReplacesTheNotesVehicleLine) {
    const std::string order = AddWorkOrder({1000, 2000});
    auto editor = WorkOrderEditor(order, true);
    QComboBox* make = editor->JobFrame()->MakeComboBox();
    // Two makes are needed, since the test goes from one vehicle to another and expects the
    // descriptions to differ.
    ASSERT_GE(make->count(), 2);
    make->setCurrentIndex(0);
    editor->TransactionFrame()->LastWorkOrder() =
        ReadTransactionDocument(Connection(), TTransactionKind::WorkOrder, order);
    editor->CollectAppointment();
    const std::string first = editor->JobFrame()->GetVehicleDescription();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(S(editor->NotesMemo()->toPlainText().split('\n').front()), first);

    make->setCurrentIndex(1);
    const std::string second = editor->JobFrame()->GetVehicleDescription();
    ASSERT_NE(second, first);
    // Collecting a second time must find the line it wrote before and exchange it. For this order
    // of two lines that leaves three: the new vehicle, then the two items.
    editor->CollectAppointment();
    const QStringList lines = editor->NotesMemo()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(S(lines.front()), second);
    EXPECT_FALSE(editor->NotesMemo()->toPlainText().contains(Q(first)));
    EXPECT_EQ(editor->Event().Message, S(editor->NotesMemo()->toPlainText()));

    // Index -1 leaves the box without a choice, which gives an empty description. The line goes
    // away entirely instead of staying as an empty one.
    make->setCurrentIndex(-1);
    editor->CollectAppointment();
    EXPECT_EQ(editor->NotesMemo()->toPlainText().split('\n').size(), 2) << "no vehicle, no vehicle line";

    // Notes the user rewrote are left alone.
    make->setCurrentIndex(0);
    editor->NotesMemo()->setPlainText(QStringLiteral("Customer waits"));
    make->setCurrentIndex(1);
    editor->CollectAppointment();
    EXPECT_EQ(S(editor->NotesMemo()->toPlainText()), "Customer waits");
}

// Opened as the launchers open it and closed untouched, the editor asks
// nothing: only a change of the user's raises the save question.
TEST_F(TransactionEditorTest, CancelWithoutAChangeAsksNothing) {
    const std::string order = AddWorkOrder({1500});
    // Each case opens an editor by the steps of one launcher, ending in ResetModified, and hands
    // it over. An open that changed a field later on would show up as Modified() without any
    // input.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TTransactionEditorForm>()> open;
    };
    const Case cases[] = {
        {"new estimate",
         [this] {
             auto editor = Editor();
             editor->TransactionFrame()->SetTypeText("Estimate");
             editor->ApplyTransactionType();
             editor->ResetModified();
             return editor;
         }},
        {"new work order",
         [this] {
             auto editor = Editor();
             editor->TransactionFrame()->SetTypeText("Work Order");
             editor->SetPageTabsVisible(true);
             editor->ApplyTransactionType();
             editor->ResetModified();
             return editor;
         }},
        {"saved work order", [&] { return WorkOrderEditor(order, true); }},
        {"saved invoice with a taxed line",
         [this] {
             const std::string invoice = AddDocument<TibqInvoice>(kHeadUnit, 54900, kTaxable);
             auto editor = Editor();
             editor->TransactionFrame()->SetTypeText("Invoice");
             editor->TransactionFrame()->PopulateFromInvoiceId(invoice);
             editor->ApplyTransactionType();
             editor->ResetModified();
             return editor;
         }},
        {"appointment from the schedule",
         [this] {
             TSchedulerEvent* stored = nullptr;
             {
                 // Both handlers are set aside while the event is put together, so the service
                 // does not hear of it. It carries a made-up install id so that it looks like an
                 // appointment stored earlier.
                 const auto inserted = std::exchange(Storage().OnEventInserted, nullptr);
                 const auto modified = std::exchange(Storage().OnEventModified, nullptr);
                 TSchedulerEventData data = NewData();
                 data.Caption = "Remote start";
                 stored = Storage().AddEvent(data);
                 stored->SetCustomFieldValue(kInstallIdField, std::int32_t{41});
                 Storage().OnEventInserted = inserted;
                 Storage().OnEventModified = modified;
             }
             auto editor = Editor(stored);
             editor->SetAppointmentMode(true);
             editor->TransactionFrame()->SetTypeText("Work Order");
             editor->TransactionFrame()->SetWorkOrderOnly(true);
             editor->TransactionFrame()->SetSearchPanelVisible(true);
             editor->ApplyTransactionType();
             editor->ResetModified();
             return editor;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->Clear();
        auto editor = c.open();
        editor->show();
        QTest::qWait(600); // the actions' update runs meanwhile
        EXPECT_FALSE(editor->Modified());
        // Closing is the real check: a queued answer is missing on purpose, as no question may
        // come.
        editor->reject();
        EXPECT_TRUE(DialogNames().empty()) << testing::PrintToString(DialogNames());
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(TransactionEditorTest, APaidInvoiceOneCentOffTheBalanceDoesNotBlockANewInvoice) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, true);
    // The work order's appointment with a paid invoice linked.
    TibqInvoice invoice;
    invoice.QBConnectionString = Connection();
    invoice.CustomerId = kHollis;
    invoice.SetItemCount(1);
    invoice.Item(0).ItemId = kLabor;
    invoice.Config("Items[0].Quantity=1");
    // One cent more than the work order's 1500. The test wants exactly this difference, as
    // rounding can bring it about.
    invoice.Item(0).ItemRate = 1501;
    invoice.Item(0).ItemAmount = 1501;
    invoice.Item(0).ItemTaxCodeId = kNotTaxable;
    invoice.Add();
    TPaymentApplication application;
    application.AddInvoice({invoice.TxnId(), "", "2026-03-01", 1501, 1501});
    // Shares the amount out over the invoices added above. ApplicationDetails then gives the
    // result as settings that the payment takes in through Config, which leaves the invoice fully
    // paid.
    application.EnterAmount(1501);
    TibqReceivePayment payment;
    payment.QBConnectionString = Connection();
    payment.CustomerId = kHollis;
    payment.Amount = 1501;
    payment.Config(application.ApplicationDetails());
    payment.Add();

    hvScheduledInstall5 install;
    install.WorkOrderId = order;
    install.Bays = "";
    install.StartTime = 46100;
    install.EndTime = 46100.1;
    auto link = std::make_unique<hvLinkedTransaction>();
    link->TransactionType = ttInvoice;
    link->TransactionId = invoice.TxnId();
    install.GetLinkedTransactions()->Add(std::move(link));
    auto self = std::make_unique<hvLinkedTransaction>();
    // The list holds the work order itself as well as the invoice, so the check has to pick out
    // the invoice by its type.
    self->TransactionType = ttWorkOrder;
    self->TransactionId = order;
    install.GetLinkedTransactions()->Add(std::move(self));
    // Goes straight into the cache of installs, where the editor's check finds it by the work
    // order, without a record on the service.
    SchedulingData->GetSchedulerCacher().AddInstall(install);

    EXPECT_TRUE(editor->CheckPaidInvoice()) << "$15.01 paid against a balance of $15.00";
    EXPECT_TRUE(DialogNames().empty());
}

// A work order whose appointment has an invoice already: another invoice
// is made only by choosing it; Enter (the question's default) answers No.
TEST_F(TransactionEditorTest, EnterOnInvoiceExistsCreatesNoSecondInvoice) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, true);
    hvScheduledInstall5 install;
    install.WorkOrderId = order;
    install.StartTime = 46100;
    install.EndTime = 46100.1;
    // Gives the appointment the two linked documents, an invoice and the work order it belongs to.
    // The invoice among them is what makes another one questionable.
    for (const auto& [type, id] :
         {std::pair{ttInvoice, AddDocument<TibqInvoice>(kLabor, 1500, kNotTaxable)}, std::pair{ttWorkOrder, order}}) {
        auto link = std::make_unique<hvLinkedTransaction>();
        link->TransactionType = type;
        link->TransactionId = id;
        install.GetLinkedTransactions()->Add(std::move(link));
    }
    SchedulingData->GetSchedulerCacher().AddInstall(install);

    // No answer is queued, so the result is the one the dialog gives by default. It has to be No,
    // and the function must then return false.
    EXPECT_FALSE(editor->ConfirmAnotherInvoice());
    ASSERT_EQ(DialogNames(), std::vector<std::string>{"HasInvoiceDialog"});
    EXPECT_EQ(recorder_->Shown()[0].Result, mrNo);
}

TEST_F(TransactionEditorTest, AModifiedWorkOrderAsksAboutTheWorkOrderAndAppointmentAndDontSaveCreatesNothing) {
    const std::string order = AddWorkOrder({1500});
    auto editor = WorkOrderEditor(order, true);
    Type(editor->TransactionFrame()->PONumberEdit(), "PO-2");
    ClearRequests();
    recorder_->Answer(mrNo); // installers: do not associate
    recorder_->Answer(mrNo); // don't save
    editor->CreateInvoiceActionExecute();
    // The order is part of the check: the installers are settled first, and the save question that
    // follows can be answered with No without anything having been written.
    ASSERT_EQ(DialogNames(), (std::vector<std::string>{"InstallersDialog", "CreateTransactionDialog"}));
    const TTaskDialogOptions& asked = recorder_->Shown()[1].Options;
    EXPECT_EQ(asked.Title, "Save Work Order");
    EXPECT_EQ(asked.MainInstruction, "Save Work Order and create a new Invoice");
    EXPECT_EQ(asked.Content,
              "Changes to the current work order and appointment must be saved before a new invoice can be created.");
    // A refused save also stops the change of type. Going on to an invoice would throw away the
    // edits the user was just asked about.
    EXPECT_EQ(editor->TransactionFrame()->TypeText(), "Work Order");
    EXPECT_TRUE(RequestTexts("SalesOrderModRq").empty());
    EXPECT_TRUE(RequestTexts("InvoiceAddRq").empty());
}

TEST_F(TransactionEditorTest, AWorkOrderFromAnUnchangedEstimateAsksNothingAndShowsTheTabs) {
    TibqEstimate estimate;
    estimate.QBConnectionString = Connection();
    estimate.CustomerId = kHollis;
    estimate.SetItemCount(1);
    estimate.Item(0).ItemId = kLabor;
    estimate.Config("Items[0].Quantity=1");
    estimate.Item(0).ItemRate = 900;
    estimate.Item(0).ItemAmount = 900;
    estimate.Item(0).ItemTaxCodeId = kNotTaxable;
    estimate.Add();
    auto editor = Editor();
    editor->TransactionFrame()->SetTypeText("Estimate");
    editor->TransactionFrame()->PopulateFromEstimateId(estimate.TxnId());
    editor->ApplyTransactionType();
    editor->ResetModified();
    ASSERT_FALSE(editor->PageTabsVisible());
    // The estimate is unchanged and already saved, so there is nothing to ask. The new work order
    // takes over its content and counts as modified, because it is not in the company file yet.
    editor->CreateWorkOrderActionExecute();
    EXPECT_TRUE(DialogNames().empty());
    EXPECT_EQ(editor->TransactionFrame()->TypeText(), "Work Order");
    EXPECT_TRUE(editor->PageTabsVisible());
    EXPECT_TRUE(editor->Modified()) << "the new work order is not saved yet";
}

TEST_F(TransactionEditorTest, QuickPrintOfAnUnchangedInvoicePrintsWithoutPreview) {
    TibqInvoice invoice;
    invoice.QBConnectionString = Connection();
    invoice.CustomerId = kHollis;
    invoice.SetItemCount(1);
    invoice.Item(0).ItemId = kLabor;
    invoice.Config("Items[0].Quantity=1");
    invoice.Item(0).ItemRate = 700;
    invoice.Item(0).ItemAmount = 700;
    invoice.Item(0).ItemTaxCodeId = kNotTaxable;
    invoice.Add();
    std::vector<bool> outputs;
    // Stands in for the printer and the preview window, and notes for each output whether a
    // preview was wanted. One false in the list therefore means a single print with no preview.
    TTransactionPrintForm::SetOutputHook([&](TCompositionReportLink&, bool preview) {
        outputs.push_back(preview);
        return true;
    });
    Settings().WriteInteger("PrintPrices", 1);
    auto editor = Editor();
    editor->TransactionFrame()->SetTypeText("Invoice");
    editor->TransactionFrame()->PopulateFromInvoiceId(invoice.TxnId());
    editor->ApplyTransactionType();
    editor->ResetModified();
    editor->QuickPrintActionExecute();
    EXPECT_EQ(outputs, std::vector<bool>{false});
    EXPECT_TRUE(DialogNames().empty());

    // The edit turns the next quick print into a question, since an unsaved document would
    // otherwise be printed with content the company file does not have.
    Type(editor->TransactionFrame()->PONumberEdit(), "PO-3");
    recorder_->Answer(mrNo);
    editor->QuickPrintActionExecute();
    EXPECT_EQ(DialogNames(), std::vector<std::string>{"PrintTransactionDialog"});
    EXPECT_EQ(outputs.size(), 1u) << "Don't Save prints nothing";
}

TEST_F(TransactionEditorTest, ClosingThePaymentsPanelAfterAPaymentToTheInvoiceReloadsItsBalance) {
    TibqInvoice invoice;
    invoice.QBConnectionString = Connection();
    invoice.CustomerId = kHollis;
    invoice.SetItemCount(1);
    invoice.Item(0).ItemId = kLabor;
    invoice.Config("Items[0].Quantity=1");
    invoice.Item(0).ItemRate = 4000;
    invoice.Item(0).ItemAmount = 4000;
    invoice.Item(0).ItemTaxCodeId = kNotTaxable;
    invoice.Add();
    auto editor = Editor();
    editor->TransactionFrame()->SetTypeText("Invoice");
    editor->TransactionFrame()->PopulateFromInvoiceId(invoice.TxnId());
    editor->ApplyTransactionType();
    editor->ResetModified();
    editor->UpdateActions();
    ASSERT_TRUE(editor->PaymentsAction()->isEnabled());
    EXPECT_EQ(editor->TransactionFrame()->BalanceLabel()->text(), "$40.00");
    editor->PaymentsActionExecute();
    // isVisibleTo asks whether the page would show if the editor did. The editor itself is not
    // shown in this test, so isVisible would be false whatever the page's state.
    EXPECT_TRUE(editor->ApplyPayments()->isVisibleTo(editor.get()));

    // A payment of $25.00 to the invoice, as the frame's Apply records it.
    TPaymentApplication application;
    application.AddInvoice({invoice.TxnId(), "", "2026-03-01", 4000, 4000});
    // $25.00 towards an invoice of $40.00, so 4000 - 2500 = 1500 cents stay open, the "$15.00"
    // expected after the panel is closed.
    application.EnterAmount(2500);
    TibqReceivePayment payment;
    payment.QBConnectionString = Connection();
    payment.CustomerId = kHollis;
    payment.Amount = 2500;
    payment.Config(application.ApplicationDetails());
    payment.Add();
    // The payment went past the frame, so its list of received payments is filled by hand. The
    // entry with this invoice's id tells the editor, on closing the panel, that the balance it
    // shows is out of date.
    TQBReceivedPayment* received = editor->ApplyPayments()->ReceivedPayments().AddPayment();
    received->AppliedTo.AddEntry()->TxnID = invoice.TxnId();
    editor->ApplyPayments()->ClearPayment();

    // On the payments page this leads back to the document and does not close the editor. The
    // balance is read again on the way, and that must not count as an edit.
    editor->CancelButtonClick();
    EXPECT_FALSE(editor->ApplyPayments()->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->TransactionFrame()->BalanceLabel()->text(), "$15.00");
    EXPECT_FALSE(editor->Modified());
}

// Payments taken from an invoice are for that invoice: its row opens ticked
// with its whole balance, the customer's other open invoices stay unticked.
TEST_F(TransactionEditorTest, PaymentsOpenedFromAnInvoiceOpenWithThatInvoiceTicked) {
    const auto addInvoice = [this](std::int64_t cents) {
        TibqInvoice invoice;
        invoice.QBConnectionString = Connection();
        invoice.CustomerId = kHollis;
        invoice.SetItemCount(1);
        invoice.Item(0).ItemId = kLabor;
        invoice.Config("Items[0].Quantity=1");
        invoice.Item(0).ItemRate = cents;
        invoice.Item(0).ItemAmount = cents;
        invoice.Item(0).ItemTaxCodeId = kNotTaxable;
        invoice.Add();
        return invoice.TxnId();
    };
    const std::string older = addInvoice(1500);
    const std::string shown = addInvoice(6878);
    // Opened on the second invoice, so ticking simply the first row of the list, or the oldest
    // invoice, would be caught.
    auto editor = EditorOnPaymentsPage(shown);

    const TPaymentApplication& application = editor->ApplyPayments()->Application();
    int ticked = 0;
    // The other invoice has to be in the list for the count of ticks to mean anything: one tick
    // out of one row would prove nothing.
    bool olderListed = false;
    for (const TOpenInvoiceRow& row : application.Rows()) {
        olderListed = olderListed || row.TxnId == older;
        if (row.TxnId == shown) {
            EXPECT_TRUE(row.Pay);
            EXPECT_EQ(row.Payment, 6878);
        }
        ticked += row.Pay ? 1 : 0;
    }
    EXPECT_TRUE(olderListed);
    EXPECT_EQ(ticked, 1) << "only the invoice the payment was opened from";
    EXPECT_EQ(application.Amount(), 6878);
    EXPECT_EQ(editor->ApplyPayments()->AmountEdit()->text(), "68.78");
}

// The editor's payments page pays the customer its edit shows: a full name
// typed there (in any case, though the letter's first customer in the
// picker is another) loads that customer's invoices and balance; a text of
// no customer loads none, says so and leaves Apply off.
TEST_F(TransactionEditorTest, ThePaymentsPageLoadsTheCustomerItsEditShows) {
    constexpr const char* kDelgado = "80000004-1260000004"; // Delgado, Marco
    const std::string invoice = AddDocument<TibqInvoice>(kLabor, 4000, kNotTaxable);
    auto editor = EditorOnPaymentsPage(invoice);
    TApplyPaymentsFrame& payments = *editor->ApplyPayments();
    ASSERT_NE(payments.LoadedCustomer(), nullptr);
    EXPECT_EQ(payments.LoadedCustomer()->ListID, kHollis);

    TPaymentApplication expected;
    // The expected rows and balance come from the same company file, read apart from the frame.
    // The check for rows below keeps the comparison from passing on two empty lists.
    const std::int64_t balance = LoadOpenInvoices(Connection(), "Delgado, Marco", expected);
    ASSERT_FALSE(expected.Rows().empty());
    editor->show();
    editor->activateWindow();
    // Tab moves the focus, and that works in an active window, so the test waits for activation
    // before it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QLineEdit* edit = payments.CustomerPopupEdit()->Edit();
    // Types over the old name and leaves the field with Tab, which is when the name is taken. The
    // background work is waited for in between, so that the picker has its customers by then.
    const auto typeAndTab = [&](const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        WaitForBackgroundWork();
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    typeAndTab("delgado, MARCO");
    ASSERT_NE(payments.LoadedCustomer(), nullptr);
    EXPECT_EQ(payments.LoadedCustomer()->ListID, kDelgado);
    EXPECT_EQ(S(edit->text()), "Delgado, Marco");
    EXPECT_EQ(S(payments.CustomerBalanceLabel()->text()), FormatDollars(balance));
    ASSERT_EQ(payments.Application().Rows().size(), expected.Rows().size());
    for (std::size_t row = 0; row < expected.Rows().size(); ++row)
        EXPECT_EQ(payments.Application().Rows()[row].TxnId, expected.Rows()[row].TxnId);

    // Part of a name is not a name: "Delgado" begins one customer's full name but must not load
    // that customer.
    typeAndTab("Delgado");
    EXPECT_EQ(payments.LoadedCustomer(), nullptr);
    EXPECT_TRUE(payments.Application().Rows().empty());
    EXPECT_EQ(S(payments.CustomerNoticeLabel()->text()), "No customer is named \"Delgado\".");
    // Enters an amount by hand, so that a missing customer is what keeps Apply off, and not a
    // missing amount.
    payments.AmountEdit()->setText(QStringLiteral("5.00"));
    payments.AmountEntered();
    EXPECT_FALSE(payments.ApplyAction()->isEnabled());
    editor->hide();
}

// On the editor's payments page, Apply is the window's default button (OK
// is on the other page). The invoice's payment is entered, then another
// customer's name typed and taken with Enter: the name is taken and nothing
// else; no payment is written for anyone, and the other customer starts with
// nothing entered, so the invoice's amount cannot be applied for them.
TEST_F(TransactionEditorTest, EnterOnThePaymentsPageTakesATypedNameAndWritesNoPayment) {
    constexpr const char* kOther = "O'Malley, Siobhan";
    const std::string invoice = AddDocument<TibqInvoice>(kLabor, 4000, kNotTaxable);
    // Counts the payments the company file holds for a customer, by way of the session's list. The
    // counts taken now are compared with those after Enter, for both customers.
    const auto paymentsOf = [this](const std::string& fullName) {
        TQBReceivedPaymentList* list = AccountingSession().GetReceivedPayments();
        list->Populate(fullName, "", 0, 0);
        return list->GetCount();
    };
    const int paidHollis = paymentsOf("Hollis, Grant");
    const int paidOther = paymentsOf(kOther);
    auto editor = EditorOnPaymentsPage(invoice);
    TApplyPaymentsFrame& payments = *editor->ApplyPayments();
    ASSERT_NE(payments.LoadedCustomer(), nullptr);
    ASSERT_EQ(payments.Application().Amount(), 4000);
    ASSERT_TRUE(payments.ApplyAction()->isEnabled());
    // The point of the set-up: a payment is ready and Apply is the default button, so an Enter
    // that the name field passed on would write it.
    ASSERT_TRUE(payments.ApplyButton()->isDefault());
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ClearRequests();

    QLineEdit* edit = payments.CustomerPopupEdit()->Edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(kOther));
    WaitForBackgroundWork();
    QTest::keyClick(edit, Qt::Key_Return);

    EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
    EXPECT_EQ(payments.ReceivedPayments().GetCount(), 0);
    EXPECT_EQ(paymentsOf("Hollis, Grant"), paidHollis);
    EXPECT_EQ(paymentsOf(kOther), paidOther);
    ASSERT_NE(payments.LoadedCustomer(), nullptr);
    EXPECT_EQ(S(edit->text()), kOther);
    // The $40.00 was entered for the first customer's invoice. Taking another name has to empty
    // the amount and the ticks, or that sum would be offered for the wrong customer.
    EXPECT_EQ(payments.Application().Amount(), 0);
    EXPECT_EQ(S(payments.AmountEdit()->text()), "0.00");
    for (const TOpenInvoiceRow& row : payments.Application().Rows())
        EXPECT_FALSE(row.Pay);
    EXPECT_FALSE(payments.ApplyAction()->isEnabled());
    // Calls the action directly, past the disabled button, to see that it refuses by itself as
    // well when there is nothing to apply.
    EXPECT_FALSE(payments.ApplyActionExecute());
    EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
    EXPECT_TRUE(payments.isVisible()) << "the page stays open on the name taken";
    editor->hide();
}

// A saved invoice in the editor: Enter in a header picker takes what was
// typed there and goes no further, so the invoice is not rewritten with it
// and the editor stays; Enter in a plain field is the editor's OK.
TEST_F(TransactionEditorTest, EnterInTheHeaderPickersOfASavedInvoiceWritesNothing) {
    using TField = QWidget* (*)(TScheduledTransactionFrame&);
    const struct {
        const char* Field;
        TField Edit;
        const char* Typed;
        bool Saves;
    } cases[] = {
        {"customer", [](TScheduledTransactionFrame& f) -> QWidget* { return f.CustomerPopupEdit()->Edit(); },
         "O'Malley, Siobhan", false},
        {"class", [](TScheduledTransactionFrame& f) -> QWidget* { return f.ClassPopupEdit()->Edit(); }, "Z", false},
        {"sales rep", [](TScheduledTransactionFrame& f) -> QWidget* { return f.SalesRepPopupEdit()->Edit(); }, "Z",
         false},
        {"terms", [](TScheduledTransactionFrame& f) -> QWidget* { return f.TermsComboBox(); }, "Net", false},
        {"PO number", [](TScheduledTransactionFrame& f) -> QWidget* { return f.PONumberEdit(); }, "PO-7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        const std::string invoice = AddDocument<TibqInvoice>(kLabor, 4000, kNotTaxable);
        auto editor = Editor();
        TScheduledTransactionFrame& frame = *editor->TransactionFrame();
        frame.SetTypeText("Invoice");
        frame.PopulateFromInvoiceId(invoice);
        editor->ApplyTransactionType();
        editor->ResetModified();
        editor->UpdateActions();
        ASSERT_TRUE(ShowAndActivate(*editor));
        ClearRequests();

        QWidget* field = c.Edit(frame);
        field->setFocus();
        // One of the two casts gives null, depending on the field. Either way the old text is
        // selected first, so that the typing replaces it.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->lineEdit()->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(c.Typed));
        QTest::keyClick(field, Qt::Key_Return);
        WaitForBackgroundWork();

        // The P.O. number is the counter-check: with the same keys it must save once and close,
        // which shows that Enter does reach OK from a field that does not take it.
        EXPECT_EQ(RequestTexts("InvoiceModRq").size(), c.Saves ? 1u : 0u) << testing::PrintToString(Requests());
        EXPECT_EQ(editor->isVisible(), !c.Saves);
        editor->hide();
    }
}

// A new appointment's work order takes the schedule as its memo when it is
// saved, so its memo box takes no typing (and takes it again once the
// appointment is unticked).
TEST_F(TransactionEditorTest, ANewAppointmentsWorkOrderMemoIsReadOnly) {
    auto editor = Editor();
    editor->SetAppointmentMode(true);
    editor->TransactionFrame()->SetWorkOrderOnly(true);
    editor->ApplyTransactionType();
    EXPECT_TRUE(editor->TransactionFrame()->MemoEdit()->isReadOnly());
    // Without an appointment there is no schedule to write into the memo, so the text is the
    // user's own again.
    editor->findChild<QCheckBox*>("AppointmentCheckbox")->setChecked(false);
    EXPECT_FALSE(editor->TransactionFrame()->MemoEdit()->isReadOnly());
}

TEST_F(TransactionEditorTest, CheckScheduleWithNoBayCheckedSelectsTheSpanWithoutABay) {
    SchedulingData->LoadInstallBays();
    SchedulingData->LoadResources(Storage());
    auto editor = Editor();
    bool seen = false;
    TSchedulerSelection selection;
    // The dialog blocks the test until it closes, so the look inside has to be queued beforehand.
    // The timer fires in the dialog's own event loop, reads the selection and closes it, which
    // lets CheckScheduleActionExecute return. If no such dialog is open, seen stays false.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TCheckScheduleForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = true;
        selection = form->SelectedBlock();
        form->reject();
    });
    editor->CheckScheduleActionExecute();
    ASSERT_TRUE(seen);
    EXPECT_EQ(selection.ResourceId, kNoBayColumn);
    EXPECT_DOUBLE_EQ(selection.Start, NewData().Start);
    // The tolerance is a fraction of a day: 1e-6 is under a tenth of a second.
    EXPECT_NEAR(selection.Finish, NewData().Finish, 1e-6);
}

// Every editor the launchers open can be locked for a login without the
// right and still lays itself out and shows why.
TEST_F(TransactionEditorTest, EachEditorOpensLockedAndShowsWhy) {
    const std::string reason = "Changing appointments needs the edit right.";
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TcxSchedulerEventEditorForm>()> make;
    };
    const Case cases[] = {
        {"appointment editor",
         [this] {
             auto form = std::make_unique<TcxSchedulerEventEditorForm>(Storage(), nullptr);
             form->Event() = NewData();
             form->Initialize();
             return form;
         }},
        {"transaction editor", [this] { return std::unique_ptr<TcxSchedulerEventEditorForm>(Editor()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.make();
        form->LockAppointment(reason);
        form->show();
        QApplication::processEvents();
        auto* label = form->findChild<QLabel*>(QStringLiteral("lblLocked"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(S(label->text()), reason);
        EXPECT_FALSE(label->isHidden());
        for (const char* name : {"teSubject", "deStart", "cbResources"})
            EXPECT_FALSE(form->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
        // Ends the dialog without the OK action, which is off. Even so the locked appointment must
        // not get into the calendar.
        form->accept();
        EXPECT_EQ(Storage().EventCount(), 0) << "a locked appointment is not stored";
    }
}

// A login without the edit right reads a stored work order: nothing that
// saves is offered, the header's data does not bring OK back, and a save
// run all the same writes nothing to the package.
TEST_F(TransactionEditorTest, AViewersEditorShowsTheDocumentReadOnlyAndSavesNothing) {
    const std::string order = AddWorkOrder({2500});
    // The login belongs to the session and not to this test, so the right is given back at the
    // end.
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    login->CanEdit = false;
    auto editor = WorkOrderEditor(order, true);
    editor->LockEditor(SchedulingRights().AppointmentsRefusal());
    editor->UpdateActions();
    for (const char* name : {"OkAction", "CreateInvoiceAction", "PaymentsAction"})
        EXPECT_FALSE(editor->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(editor->findChild<QAction*>(QStringLiteral("PrintAction"))->isEnabled());
    EXPECT_FALSE(editor->TransactionFrame()->CustomerPopupEdit()->isEnabled());
    EXPECT_TRUE(editor->TransactionFrame()->RefNumberEdit()->isReadOnly());

    ClearRequests();
    // The text is set from the program, which works without the user's access to the field, and
    // OnChanged then reports it as an edit. SaveAll has to refuse by the login's rights, not
    // because there is nothing to save.
    editor->TransactionFrame()->PONumberEdit()->setText(QStringLiteral("PO-9"));
    editor->OnChanged();
    EXPECT_FALSE(editor->SaveAll());
    // Looks for "Mod" in whatever was sent, so a change of any kind of document is caught, while
    // plain reads may go through.
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find("Mod"), std::string::npos) << request;
    EXPECT_EQ(Storage().EventCount(), 0);
    ASSERT_FALSE(recorder_->Shown().empty());
    EXPECT_EQ(recorder_->Shown().back().Options.Content, SchedulingRights().AppointmentsRefusal());
    login->CanEdit = true;
}

// An invoice of Adams, Aaron of Chatham, IL 62701, US, in an editor as its
// launcher leaves it.
class TransactionEditorAddressTest : public TransactionEditorTest {
protected:
    static constexpr const char* kAdams = "80001000-1270000000";

    std::string AdamsInvoice() {
        TibqInvoice invoice;
        invoice.QBConnectionString = Connection();
        invoice.CustomerId = kAdams;
        invoice.SetItemCount(1);
        invoice.Item(0).ItemId = kLabor;
        invoice.Config("Items[0].Quantity=1");
        invoice.Item(0).ItemRate = 4000;
        invoice.Item(0).ItemAmount = 4000;
        invoice.Item(0).ItemTaxCodeId = kNotTaxable;
        invoice.Add();
        return invoice.TxnId();
    }

    // Opens the invoice with the appointment box off, so that OK deals with the document and its
    // address alone and brings no question about installers.
    std::unique_ptr<TTransactionEditorForm> InvoiceEditor(const std::string& invoice) {
        auto editor = Editor();
        editor->TransactionFrame()->SetTypeText("Invoice");
        editor->TransactionFrame()->PopulateFromInvoiceId(invoice);
        editor->AppointmentCheckbox()->setChecked(false);
        editor->ApplyTransactionType();
        editor->ResetModified();
        editor->UpdateActions();
        return editor;
    }

    // Adams's billing address as the company file holds it.
    std::string AdamsRow() {
        // Opens the company file itself instead of asking the package, so the separate columns are
        // seen as they are stored.
        const std::shared_ptr<server::TServerDatabase> company = books::OpenCompanyFile(companyFile_);
        server::TSqlStatement row =
            company->Prepare("SELECT bill_addr1, bill_addr2, bill_addr3, bill_addr4, bill_city, bill_state, "
                             "bill_postal_code, bill_country FROM customers WHERE list_id = ?");
        // Parameters are counted from 1, while the columns read below are counted from 0.
        row.Bind(1, kAdams);
        if (!row.Step())
            return "(no row)";
        std::string text;
        for (int column = 0; column < row.ColumnCount(); ++column)
            text += (column ? "|" : "") + row.Text(column);
        return text;
    }

    // Gives an address in the same order and with the same separator as AdamsRow, so that one
    // expected string serves for the customer's row and for the invoice's address.
    static std::string AddressFields(const std::string& aggregate) {
        TibqAddress address;
        address.SetAggregate(aggregate);
        return address.Line1 + "|" + address.Line2 + "|" + address.Line3 + "|" + address.Line4 + "|" + address.City +
               "|" + address.State + "|" + address.PostalCode + "|" + address.Country;
    }
};

// OK with "Update Customer Information" on an invoice whose address the user
// only touched, or whose street alone the user changed, keeps the customer's
// city, state, ZIP code and country as fields in the company file, and the
// invoice, read again, holds the same fields and shows the lines the header
// showed before OK.
TEST_F(TransactionEditorAddressTest, ACustomerUpdatedFromAnInvoiceKeepsItsCityStateZipAndCountry) {
    // The tests type into this address and expect it back in part, so the starting point is
    // checked before anything else.
    ASSERT_EQ(AdamsRow(), "Aaron Adams|100 Monroe Street|||Chatham|IL|62701|US");
    const std::string invoice = AdamsInvoice();
    const struct {
        const char* Name;
        std::function<void(QPlainTextEdit&)> Edit;
        const char* Row;
        bool CustomerWritten;
    } cases[] = {
        {"the address touched, a P.O. number typed",
         [](QPlainTextEdit& memo) {
             // A space typed and removed leaves the text as it was but marks it as modified. The
             // address question then comes, and the fields must come through it unchanged.
             QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(&memo, Qt::Key_Space);
             QTest::keyClick(&memo, Qt::Key_Backspace);
         },
         "Aaron Adams|100 Monroe Street|||Chatham|IL|62701|US", false},
        {"the street changed",
         [](QPlainTextEdit& memo) {
             memo.setPlainText(memo.toPlainText().replace(QStringLiteral("100 Monroe"), QStringLiteral("12 Oak")));
             // setPlainText clears the modified mark, so it is set again to make the new street
             // count as the user's edit.
             memo.document()->setModified(true);
         },
         "Aaron Adams|12 Oak Street|||Chatham|IL|62701|US", true},
    };
    // Both cases use the same invoice and customer. The one that leaves the address alone comes
    // first, since after the change of street the starting text checked below would no longer be
    // true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto editor = InvoiceEditor(invoice);
        QPlainTextEdit& memo = *editor->TransactionFrame()->BillingAddressMemo();
        ASSERT_EQ(S(memo.toPlainText()), "Aaron Adams\n100 Monroe Street\nChatham, IL 62701\nUS");
        Type(editor->TransactionFrame()->PONumberEdit(), "PO-4");
        c.Edit(memo);
        ASSERT_TRUE(memo.document()->isModified());
        const std::string shown = S(memo.toPlainText());
        ClearRequests();
        recorder_->Clear();
        recorder_->Answer(100); // Update Customer Information
        editor->OkActionExecute();
        EXPECT_EQ(DialogNames(), std::vector<std::string>{"AddressDialog"});
        EXPECT_EQ(RequestTexts("InvoiceModRq").size(), 1u);
        // Choosing to update the customer writes nothing when the address is the same in its
        // fields, although the user touched the text.
        EXPECT_EQ(RequestTexts("CustomerModRq").size(), c.CustomerWritten ? 1u : 0u);
        for (const std::string& update : RequestTexts("CustomerModRq"))
            EXPECT_EQ(update.find("CreditLimit"), std::string::npos) << "the books hold no limit: none is sent";
        EXPECT_EQ(AdamsRow(), c.Row);
        const std::string stored =
            ReadTransactionDocument(Connection(), TTransactionKind::Invoice, invoice).BillingAddress;
        // The invoice is read again from the package and must hold city, state, ZIP code and
        // country apart, not run together in a line of text.
        EXPECT_EQ(AddressFields(stored), c.Row);
        EXPECT_EQ(AddressMemoText(stored), shown);
    }
}

// An address with more lines than an address keeps is refused before
// anything is written, the editor keeping its input.
TEST_F(TransactionEditorAddressTest, AnAddressOfTooManyLinesIsRefusedBeforeAnyWrite) {
    const std::string invoice = AdamsInvoice();
    auto editor = InvoiceEditor(invoice);
    QPlainTextEdit& memo = *editor->TransactionFrame()->BillingAddressMemo();
    const QString tooLong =
        QStringLiteral("Aaron Adams\nc/o Lee\nFloor 2\nSuite 9\n100 Monroe Street\nChatham, IL 62701");
    memo.setPlainText(tooLong);
    memo.document()->setModified(true);
    Type(editor->TransactionFrame()->PONumberEdit(), "PO-5");
    ClearRequests();
    recorder_->Answer(100);
    // Refused with an exception of its own type, raised before the address question. The answer
    // queued above therefore stays unused.
    EXPECT_THROW(editor->OkActionExecute(), EHeaderSaveRefused);
    EXPECT_TRUE(DialogNames().empty()) << "refused before the address question";
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find("Mod"), std::string::npos) << request;
    EXPECT_EQ(AdamsRow(), "Aaron Adams|100 Monroe Street|||Chatham|IL|62701|US");
    EXPECT_EQ(memo.toPlainText(), tooLong);
    EXPECT_TRUE(editor->Modified());
    EXPECT_FALSE(editor->Saving());
}

// OK on a new appointment stores it whether or not anything was typed, and
// through the desk's save like any other save: a login without the edit
// right stores nothing even when the window let OK through.
TEST_F(TransactionEditorTest, OkOnAnUntouchedNewAppointmentGoesThroughTheSave) {
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    // Without the right first, then with it. This order gives the right back at the end, and the
    // calendar is still empty when the second pass counts its one event.
    for (const bool mayEdit : {false, true}) {
        SCOPED_TRACE(mayEdit);
        login->CanEdit = mayEdit;
        // As the day view's new appointment opens it.
        auto editor = Editor();
        editor->SetAppointmentMode(true);
        editor->TransactionFrame()->SetWorkOrderOnly(true);
        editor->ApplyTransactionType();
        editor->ResetModified();
        ASSERT_FALSE(editor->Modified());
        ClearCalls();
        recorder_->Clear();
        recorder_->Answer(mrNo); // installers: do not associate
        // Nothing was typed, so a save that ran for changes alone would store nothing here. OK on
        // a new appointment has to store it all the same.
        editor->OkActionExecute();
        EXPECT_EQ(Calls("AddScheduledInstall4"), mayEdit ? 1 : 0);
        EXPECT_EQ(Calls("SetScheduledInstall4"), 0) << "stored once";
        EXPECT_EQ(Storage().EventCount(), mayEdit ? 1 : 0);
        EXPECT_EQ(editor->isVisible(), false);
        if (!mayEdit) {
            ASSERT_FALSE(recorder_->Shown().empty());
            EXPECT_EQ(recorder_->Shown().back().Options.Content, SchedulingRights().AppointmentsRefusal());
        }
    }
}

// The first save's invoice reached the package but neither its answer nor
// the question about it came back; the user changes the memo and saves
// again: the editor takes the invoice the first save added (its number
// shows), sends the edit as a change of it and says so. One invoice.
TEST_F(TransactionEditorTest, AnEditedSaveAfterALostAnswerChangesTheInvoiceTheFirstSaveAdded) {
    auto editor = Editor();
    editor->TransactionFrame()->SetTypeText("Invoice");
    editor->ApplyTransactionType();
    Type(editor->TransactionFrame()->CustomerPopupEdit()->Edit(), "Hollis, Grant");
    Type(editor->TransactionFrame()->MemoEdit(), "Van A");
    editor->OnChanged();
    // Asks the package how many invoices the customer has. The difference to the first count shows
    // whether an invoice was added, whatever the editor believes.
    const auto invoices = [this] {
        TibqObjSearch search;
        search.QBConnectionString = Connection();
        search.QueryType = 4;
        search.EntityName = "Hollis, Grant";
        search.Search();
        return search.ResultCount();
    };
    const int before = invoices();
    // Two answers are lost: the one to the add, and the one to the question whether the add
    // arrived. After that the package answers again, which the count below relies on.
    books_->Package().LoseAnswers("*", 2);
    try {
        editor->SaveAll();
        // Reaching this line means that the save claimed success without an answer from the
        // package.
        ADD_FAILURE() << "reported saved";
    } catch (const EIBizQB& error) {
        EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
    }
    EXPECT_EQ(invoices(), before + 1) << "the package added it";
    EXPECT_TRUE(editor->TransactionFrame()->RefNumberEdit()->text().isEmpty());

    // Emptied first, because Type adds to what is there; the memo would otherwise read "Van AVan
    // B".
    editor->TransactionFrame()->MemoEdit()->clear();
    Type(editor->TransactionFrame()->MemoEdit(), "Van B");
    editor->OnChanged();
    ClearRequests();
    recorder_->Clear();
    ASSERT_TRUE(editor->SaveAll());
    EXPECT_EQ(invoices(), before + 1) << "no second invoice";
    // The second save must recognise the invoice of the first. No add and one change, with the new
    // memo in it, is what keeps the company file at a single invoice.
    EXPECT_TRUE(RequestTexts("InvoiceAddRq").empty());
    ASSERT_EQ(RequestTexts("InvoiceModRq").size(), 1u);
    EXPECT_NE(RequestTexts("InvoiceModRq")[0].find("<Memo>Van B</Memo>"), std::string::npos);
    const std::string number = S(editor->TransactionFrame()->RefNumberEdit()->text());
    EXPECT_FALSE(number.empty()) << "its number shows";
    ASSERT_EQ(recorder_->Shown().size(), 1u);
    EXPECT_NE(recorder_->Shown()[0].Options.Content.find("invoice No. " + number + " saved earlier is in QuickBooks"),
              std::string::npos)
        << recorder_->Shown()[0].Options.Content;
}

// An invoice the desk saved shows at once where it is listed, read from the
// books: Browse Transactions open behind the editor lists it, and Browse
// Customers and the header's own customer picker show its customer's new
// balance, with no refresh by hand.
TEST_F(TransactionEditorTest, ASavedInvoiceShowsInTheOpenListsWithoutARefresh) {
    const std::string order = AddWorkOrder({1500, 2500});
    // Reads the customer's balance from the books, so the lists are compared with the stored value
    // and not with one another.
    const auto balance = [this] {
        TibqCustomer customer;
        customer.QBConnectionString = Connection();
        customer.GetByListId(kHollis);
        return customer.Balance;
    };
    const auto balanceIn = [](TCustomerSelectPage& page) {
        // Looks the customer up in the picker's source model, so a row is found whether or not the
        // list's current filter or order shows it.
        const QModelIndex row = static_cast<TPickerModel*>(page.CustomerTreeList()->SourceModel())->RowOfId(kHollis);
        return row.isValid() ? S(row.siblingAtColumn(TCustomerSelectPage::BalanceColumn).data().toString())
                             : std::string("not listed");
    };
    TCustomersPage customers;
    customers.CustomerSelect()->ShowLetter("Hollis, Grant");
    WaitForBackgroundWork();
    TListCriteria criteria;
    criteria.CustomerFullName = "Hollis, Grant";
    TTransactionsPage transactions;
    transactions.PopulateFromSearchCriteria(0, criteria);
    // The lists are open and filled before the editor makes the invoice. What they show later must
    // then come from a refresh set off by the save.
    ASSERT_TRUE(WaitUntilFilled(transactions));
    const auto listed = [&transactions](const std::string& txnId) {
        for (const TTransactionRow& row : transactions.Model()->Rows())
            if (row.TransactionId == txnId)
                return true;
        return false;
    };
    const std::int64_t before = balance();
    EXPECT_EQ(balanceIn(*customers.CustomerSelect()), S(PickerMoneyText(static_cast<double>(before) / 100)));

    auto editor = WorkOrderEditor(order, true);
    TCustomerSelectPage& picker = *editor->TransactionFrame()->CustomerSelect();
    picker.ShowLetter("Hollis, Grant");
    WaitForBackgroundWork();
    Type(editor->SubjectEdit(), "Remote start");
    recorder_->Answer(mrNo);  // installers: do not associate
    recorder_->Answer(mrYes); // save the work order and appointment
    editor->CreateInvoiceActionExecute();
    ASSERT_EQ(editor->TransactionFrame()->TypeText(), "Invoice") << testing::PrintToString(DialogNames());
    recorder_->Clear();
    ASSERT_TRUE(editor->SaveAll());
    const std::string invoice = editor->TransactionFrame()->CurrentTxnId();
    ASSERT_FALSE(invoice.empty());
    // Both lines of the order go into the invoice untaxed: 1500 + 2500 = 4000 cents.
    ASSERT_EQ(balance(), before + 4000);
    // The save makes the page read its list again, so it is waited for a second time before
    // looking for the invoice.
    ASSERT_TRUE(WaitUntilFilled(transactions));
    EXPECT_TRUE(listed(invoice)) << "Browse Transactions behind the editor";
    EXPECT_TRUE(listed(order));
    const std::string shown = S(PickerMoneyText(static_cast<double>(before + 4000) / 100));
    EXPECT_EQ(balanceIn(*customers.CustomerSelect()), shown) << "Browse Customers";
    EXPECT_EQ(balanceIn(picker), shown) << "the header's customer picker";
}

// A new document takes its customer's bill address as the books keep it,
// country included, though the header shows no country line.
TEST_F(TransactionEditorTest, ANewDocumentKeepsItsCustomersBillAddressWithItsCountry) {
    const struct {
        const char* Type;
        const char* Request;
    } cases[] = {{"Invoice", "InvoiceAddRq"}, {"Estimate", "EstimateAddRq"}, {"Work Order", "SalesOrderAddRq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        auto editor = Editor();
        editor->TransactionFrame()->SetTypeText(c.Type);
        editor->ApplyTransactionType();
        Type(editor->TransactionFrame()->CustomerPopupEdit()->Edit(), "Hollis, Grant");
        Type(editor->TransactionFrame()->MemoEdit(), "Van A");
        editor->OnChanged();
        ClearRequests();
        recorder_->Clear();
        ASSERT_TRUE(editor->SaveAll()) << testing::PrintToString(DialogNames());
        const std::vector<std::string> sent = RequestTexts(c.Request);
        ASSERT_EQ(sent.size(), 1u);
        const std::size_t from = sent[0].find("<BillAddress>");
        const std::size_t to = sent[0].find("</BillAddress>");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        // Cuts out the billing address, so that a city or country elsewhere in the request cannot
        // satisfy the checks.
        const std::string address = sent[0].substr(from, to - from);
        EXPECT_NE(address.find("<City>Springfield</City>"), std::string::npos) << address;
        EXPECT_NE(address.find("<Country>US</Country>"), std::string::npos) << address;
        editor.reset();
    }
}

// A name typed in the header that no customer has is refused before
// anything is written, with the offer to make it a customer.
TEST_F(TransactionEditorTest, ANameNobodyHasIsRefusedWithTheOfferToCreateTheCustomer) {
    auto editor = Editor();
    editor->TransactionFrame()->SetTypeText("Invoice");
    editor->ApplyTransactionType();
    Type(editor->TransactionFrame()->CustomerPopupEdit()->Edit(), "Walk-in Zed");
    editor->OnChanged();
    ClearRequests();
    // No to the offer, so no customer is made. Together with the search for "Add" below this shows
    // that neither the customer nor the invoice was written.
    recorder_->Answer(mrNo);
    EXPECT_FALSE(editor->SaveAll());
    ASSERT_EQ(recorder_->Shown().size(), 1u);
    EXPECT_EQ(recorder_->Shown()[0].Options.Content,
              "No customer is named \"Walk-in Zed\". Would you like to create this customer?");
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find("Add"), std::string::npos) << request;
    EXPECT_TRUE(editor->Modified()) << "the input stays for the next try";
}

TEST_F(TransactionEditorTest, AfterStartTheSevenLabelsAndTheShopsStateNames) {
    // Sets the labels and the scheduling texts for the whole program. An editor made afterwards
    // takes them up, which the boxes checked at the end show.
    InitializeTransactionEditor();
    const TEventLabels& labels = EventLabels();
    ASSERT_EQ(labels.Count(), 7);
    const char* captions[] = {"Unknown",    "Audio",           "Security",    "Remote Start",
                              "Navigation", "Satellite Radio", "Mobile Video"};
    // The position counts as well as the caption, since the labels are reached by their index.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(labels.Item(i).Caption, captions[i]);
    EXPECT_EQ(labels.Item(1).Color, LabelRgb(252, 150, 132));
    EXPECT_EQ(labels.Item(6).Color, LabelRgb(132, 238, 244));
    EXPECT_EQ(SchedulerText(TSchedulerTextId::NewEvent), "&New Appointment");
    auto editor = Editor();
    EXPECT_EQ(S(editor->ShowTimeAsBox()->itemText(2)), "On Site");
    EXPECT_EQ(S(editor->ShowTimeAsBox()->itemText(3)), "Off Site");
    EXPECT_EQ(editor->LabelBox()->count(), 7);
}

// At its opening size the editor clips no button, shows the line grid above
// the message and tax row with room for several lines, and is no smaller
// than its layout needs; run under a real X server with QT_SCALE_FACTOR=1.25
// the same holds.
TEST_F(TransactionEditorTest, AtItsOpeningSizeNothingIsClipped) {
    SchedulingData->LoadInstallBays();
    SchedulingData->LoadResources(Storage());
    const std::string order = AddWorkOrder({1999, 4500, 12000});
    auto editor = Editor(nullptr, NewData());
    editor->TransactionFrame()->SetTypeText("Work Order");
    editor->SetPageTabsVisible(true);
    editor->TransactionFrame()->PopulateFromWorkOrderId(order);
    editor->AppointmentCheckbox()->setChecked(true);
    editor->ApplyTransactionType();
    ASSERT_TRUE(ShowAndActivate(*editor));
    // The page has to be the current one for its buttons and grid to be laid out and visible, and
    // the events are run so that the layout is done before measuring.
    editor->PageControl()->setCurrentWidget(editor->WorkOrderSheet());
    QApplication::processEvents();
    EXPECT_GE(editor->width(), editor->minimumSizeHint().width());
    EXPECT_GE(editor->height(), editor->minimumSizeHint().height());
    for (const QPushButton* button : editor->findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << S(button->text());
        }
    }
    const auto* grid = editor->findChild<QTreeView*>(QStringLiteral("ItemView"));
    const auto* message = editor->findChild<QWidget*>(QStringLiteral("CustomerMessageComboBox"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(message, nullptr);
    // Both positions are turned into the editor's coordinates, as the two widgets may sit in
    // different parents and their own positions could not be compared.
    const int gridBottom = grid->mapTo(editor.get(), QPoint(0, grid->height())).y();
    const int messageTop = message->mapTo(editor.get(), QPoint(0, 0)).y();
    EXPECT_LE(gridBottom, messageTop) << "the grid stays above the message and tax row";
    // The height of the first row if the grid has one, else the height of a line of text, so that
    // the division below has a useful divisor.
    const int lineHeight = grid->sizeHintForRow(0) > 0 ? grid->sizeHintForRow(0) : grid->fontMetrics().height();
    EXPECT_GE(grid->viewport()->height() / lineHeight, 6) << "room for several lines";
    SaveWidgetShot(*editor, "transaction-editor-opening");
}

// The width a tool button needs for its caption: the text's advance, a
// blank either side, and the drop-down arrow when it has one.
int CaptionWidth(const QToolButton& button) {
    const QFontMetrics metrics = button.fontMetrics();
    int width = metrics.horizontalAdvance(button.text()) + 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    // Room for the arrow is added when the button has a menu and shows it as a separate part; in
    // other popup modes there is no such part to make room for.
    if (button.menu() && button.popupMode() == QToolButton::MenuButtonPopup)
        width += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &button);
    return width;
}

// The Create button and the line grid's headers hold their captions for
// each kind of document, a work order made from an estimate among them.
TEST_F(TransactionEditorTest, TheCreateButtonAndTheLineHeadersHoldTheirCaptions) {
    const std::string estimate = AddDocument<TibqEstimate>(kLabor, 900, kNotTaxable);
    const std::string invoice = AddDocument<TibqInvoice>(kLabor, 900, kNotTaxable);
    struct TCase {
        const char* Name;
        std::function<void(TTransactionEditorForm&)> Open;
        const char* Caption;
        // True when the button offers a choice through a menu, which is so for the estimate alone:
        // it can become an invoice or a work order.
        bool Split;
    };
    const TCase cases[] = {
        {"estimate",
         [&](TTransactionEditorForm& editor) {
             editor.TransactionFrame()->SetTypeText("Estimate");
             editor.TransactionFrame()->PopulateFromEstimateId(estimate);
             editor.ApplyTransactionType();
         },
         "Create an Invoice", true},
        {"work order made from an estimate",
         [&](TTransactionEditorForm& editor) {
             editor.TransactionFrame()->SetTypeText("Estimate");
             editor.TransactionFrame()->PopulateFromEstimateId(estimate);
             editor.ApplyTransactionType();
             editor.ResetModified();
             // Leads from the split button of the estimate to the plain one of the work order
             // within the same editor, so a menu left over from the first state would be found.
             editor.CreateWorkOrderActionExecute();
         },
         "Create an Invoice", false},
        {"invoice",
         [&](TTransactionEditorForm& editor) {
             editor.TransactionFrame()->SetTypeText("Invoice");
             editor.TransactionFrame()->PopulateFromInvoiceId(invoice);
             editor.ApplyTransactionType();
         },
         "Create a Work Order", false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        auto editor = Editor();
        test.Open(*editor);
        ASSERT_TRUE(ShowAndActivate(*editor));
        editor->PageControl()->setCurrentWidget(editor->WorkOrderSheet());
        QApplication::processEvents();
        const QToolButton* create = editor->CreateButton();
        ASSERT_TRUE(create->isVisible());
        EXPECT_EQ(S(create->text()), test.Caption);
        // Only the estimate's button is split; no other keeps a menu arrow.
        QList<QAction*> actions = create->actions();
        // Giving a tool button a menu also adds the menu's own action to the button. It is taken
        // out here, so that what remains has to be the one default action.
        if (create->menu())
            actions.removeAll(create->menu()->menuAction());
        EXPECT_EQ(actions, QList<QAction*>{create->defaultAction()});
        EXPECT_EQ(create->menu() != nullptr, test.Split);
        EXPECT_EQ(create->popupMode() == QToolButton::MenuButtonPopup, test.Split);
        EXPECT_GE(create->width(), CaptionWidth(*create)) << S(create->text());
        const auto* grid = editor->findChild<QTreeView*>(QStringLiteral("ItemView"));
        ASSERT_NE(grid, nullptr);
        const QHeaderView* header = grid->header();
        // The header keeps this margin on either side of a caption, so a section needs the text's
        // width plus twice the margin.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString caption = grid->model()->headerData(section, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(caption) + margin)
                << S(caption);
            // The right edge of the section must lie within the visible part of the header: a
            // column wide enough for its caption is no use when it has to be scrolled into view.
            EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
                      header->viewport()->width())
                << S(caption) << " in sight";
        }
        SaveWidgetShot(*editor, std::string("transaction-editor-captions-") + test.Name);
    }
}

TEST_F(TransactionEditorTest, Screenshots) {
    SchedulingData->LoadInstallBays();
    SchedulingData->LoadResources(Storage());
    const std::int32_t bay = Storage().Resources()[0].Id;
    // Two installers, so that the pictures show the scheduling page with a filled list.
    SetDefaultInstallers(bay, {{"E-1", "Marcus Pell"}, {"E-2", "Dana Whitlock"}});
    const std::string order = AddWorkOrder({1999, 4500, 12000});
    TSchedulerEventData data = NewData();
    data.ResourceIds = {bay};
    auto editor = Editor(nullptr, data);
    editor->TransactionFrame()->SetTypeText("Work Order");
    editor->SetPageTabsVisible(true);
    editor->TransactionFrame()->PopulateFromWorkOrderId(order);
    editor->AppointmentCheckbox()->setChecked(true);
    editor->ApplyTransactionType();
    editor->SubjectEdit()->setText(QStringLiteral("Hollis, Grant"));
    editor->LocationEdit()->setText(QStringLiteral("Work Order 7001"));
    editor->resize(900, 700);
    editor->show();
    QApplication::processEvents();
    // One picture for each of the three pages, named after the page. The events are run after each
    // switch, so that the page is painted in its final layout.
    for (QWidget* page : {editor->WorkOrderSheet(), editor->SchedulingSheet(), editor->VehicleSheet()}) {
        editor->PageControl()->setCurrentWidget(page);
        QApplication::processEvents();
        SaveWidgetShot(*editor, "transaction-editor-" + S(page->objectName()));
    }

    // The payments panel over an invoice of the customer.
    TibqInvoice invoice;
    invoice.QBConnectionString = Connection();
    invoice.CustomerId = kHollis;
    invoice.SetItemCount(1);
    invoice.Item(0).ItemId = kLabor;
    invoice.Config("Items[0].Quantity=1");
    invoice.Item(0).ItemRate = 18499;
    invoice.Item(0).ItemAmount = 18499;
    invoice.Item(0).ItemTaxCodeId = kNotTaxable;
    invoice.Add();
    // A second editor, since the first one holds a work order and the payments panel belongs to an
    // invoice.
    auto paying = Editor();
    paying->TransactionFrame()->SetTypeText("Invoice");
    paying->TransactionFrame()->PopulateFromInvoiceId(invoice.TxnId());
    paying->ApplyTransactionType();
    paying->ResetModified();
    paying->resize(900, 700);
    paying->show();
    paying->PaymentsActionExecute();
    QApplication::processEvents();
    SaveWidgetShot(*paying, "transaction-editor-payments");
}

} // namespace
} // namespace torvane::test
