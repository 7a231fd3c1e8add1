// The scheduling data module against the stand-in server, in process and over
// HTTP, with the demo account signed in: bays as the storage's resources,
// default installers, options and how the calendar shows them, the month
// cache's freshness setting, remembered answers, the one-time market-report
// offer and the submission mark, and the steps around the options dialog and
// the set-up wizard.
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/dmApplication.h"
#include "platform/Registry.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/scheduling/FakeTransactionEditor.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// The integer as the settings file holds it now (what a run killed at this
// point leaves for the next start); -2 when it is not there.
std::int32_t StoredNow(const std::string& name) {
    // A registry object opened here, apart from Settings(), so the check does not go through the
    // object the module wrote with.
    TRegistry registry;
    // The false asks not to create a missing key. A missing key and a missing value both end in
    // -2, which differs from the -1, 0 and 1 the tests work with.
    if (!registry.OpenKey("Software\\Brenmoor, Inc.\\Torvane\\", false) || !registry.ValueExists(name))
        return -2;
    return registry.ReadInteger(name);
}

// Records the names of requested actions instead of running them, and holds the clock at noon of
// day 47000, so a time the module takes from Now() can be compared exactly.
class TActionUi : public TRecordingUi {
public:
    void ExecuteAction(const std::string& name) override { Actions.push_back(name); }
    TDateTime Now() override { return 47000.5; }
    std::vector<std::string> Actions;
};

// The module with the accounting package's program installed and not
// running, as the check after the options dialog asks.
class TTestSchedulingData : public TSchedulingData {
public:
    using TSchedulingData::TSchedulingData;
    // Fixed answers keep the check after the options dialog independent of what the machine
    // running the test has installed.
    bool IsQuickBooksInstalled() override { return true; }
    bool IsQuickBooksRunning() override { return false; }
};

// The caller gets ownership and hands it straight on to the array with Add.
std::unique_ptr<hvInstallBay> Bay(std::int32_t id, const std::string& caption, std::int32_t image) {
    auto bay = std::make_unique<hvInstallBay>();
    bay->BayId = id;
    bay->Caption = caption;
    bay->ImageIndex = image;
    return bay;
}

enum class TTransport { InProcess, Http };

// Each test runs once per TTransport value. SetUp builds a whole application with its own server,
// and the tests reach the module through module_.
class SchedulingDataTest : public AppTestFixture, public ::testing::WithParamInterface<TTransport> {
protected:
    void SetUp() override {
        const bool inProcess = GetParam() == TTransport::InProcess;
        StartServer("torvane-scheduling-data-", {.InProcess = inProcess, .WriteConfig = true});
        StoreLogin("demo", "demo");
        // Registered before TApplicationData is built, so that the module found in SchedulingData
        // afterwards is the test's subclass with its fixed answers.
        RegisterSchedulingDataFactory([] { return std::make_unique<TTestSchedulingData>(); });
        data_ = std::make_unique<TApplicationData>(&ui_);
        if (inProcess) {
            // The in-process session is pointed at a file in the test's home folder. It holds two
            // words of text and is no loadable library; the stream is a temporary, so the file is
            // closed before SetLocation sees the path.
            const std::string library = Home().Path() + "HalvardNode25.DLL";
            std::ofstream(library) << "in process";
            data_->GetSessionManager()->SetLocation(library);
        }
        module_ = SchedulingData;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use module_
        // without checking it.
        ASSERT_NE(module_, nullptr);
        // Labels and texts are shared by the whole process. They are reset here and again in
        // TearDown, so that captions renamed by one test do not reach the next.
        EventLabels().Reset();
        ResetSchedulerTexts();
    }
    void TearDown() override {
        // The hooks set by tests capture the test's local variables by reference, and those are
        // gone by now. Empty hooks go in before the application is taken down.
        SchedulingWindows() = TSchedulingWindows();
        // The application goes before the server, so that its session still has a server behind it
        // while it closes.
        data_.reset();
        RegisterSchedulingDataFactory({});
        EventLabels().Reset();
        ResetSchedulerTexts();
        ShutDownServer();
    }

    TkbxSettings& Settings() { return *data_->GetSettings(); }
    // Gives QBFileName a value, which is what makes the accounting package count as configured for
    // the offer and for the options check.
    void ConfigureQuickBooks() { Settings().WriteString("QBFileName", "URL=https://127.0.0.1:3790;User=shop"); }
    // Names in the order shown since the last Clear, with repeats kept, so a dialog shown twice
    // appears twice.
    std::vector<std::string> ShownDialogs() const {
        std::vector<std::string> names;
        for (const auto& shown : dialogs_->Shown())
            names.push_back(shown.Options.Name);
        return names;
    }

    // Declared before data_, which keeps a pointer to it: members are destroyed in reverse order,
    // so the ui outlives the application.
    TActionUi ui_;
    std::unique_ptr<TApplicationData> data_;
    // Not owned. It points into what data_ built and is stale once data_ is reset.
    TSchedulingData* module_ = nullptr;
};

TEST_P(SchedulingDataTest, BaysBecomeResourcesAndAGoneBayLeavesItsAppointmentOnNoBay) {
    hvInstallBayArray bays;
    // Nine bays with ids 10 to 18 and images 0 to 8. The one with id 12 has no caption, so its
    // resource gets a made-up name, "Install Bay #3", where 3 is one more than its index 2.
    for (int image = 0; image <= 8; ++image)
        bays.Add(Bay(10 + image, image == 2 ? "" : "Bay " + std::to_string(image), image));
    module_->SetInstallBays(bays);
    module_->LoadInstallBays();
    ASSERT_EQ(module_->GetInstallBays().Count(), 9);

    TSchedulerStorage& storage = module_->SchedulerStorage();
    TSchedulerEventData onTwoBays;
    onTwoBays.ResourceIds = {11, 17};
    TSchedulerEventData onOneBay;
    onOneBay.ResourceIds = {17};
    TSchedulerEvent* first = storage.AddEvent(onTwoBays);
    TSchedulerEvent* second = storage.AddEvent(onOneBay);
    module_->LoadResources(storage);
    ASSERT_EQ(storage.Resources().size(), 9u);
    EXPECT_EQ(storage.Resources()[2].Name, "Install Bay #3");
    EXPECT_EQ(storage.Resources()[2].Id, 12);
    // Images 0 to 7 each have a picture of their own; 8 lies past them and gets the same picture
    // as image 0.
    const int pictures[] = {77, 78, 98, 103, 106, 107, 108, 109, 77};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(storage.Resources()[i].ImageIndex, pictures[i]) << "bay image " << i;
    EXPECT_EQ(module_->GetEventBayIds(*first), "11,17");
    // The blank after the comma is accepted, and the names follow the order of the ids in the
    // text, not that of the resources: 17 comes before 12.
    EXPECT_EQ(TSchedulingData::BayIdsToNames("17, 12", storage.Resources()), "Bay 7, Install Bay #3");

    bays.Delete(7); // bay 17
    module_->SetInstallBays(bays);
    module_->LoadInstallBays();
    // Loading the resources also takes the ids of vanished bays out of the events: 11,17 becomes
    // 11, and 17 alone becomes an empty list. The two event pointers are used again below, so the
    // events have to stay where they are and not be rebuilt.
    module_->LoadResources(storage);
    EXPECT_EQ(storage.Resources().size(), 8u);
    ASSERT_EQ(storage.EventCount(), 2);
    EXPECT_EQ(module_->GetEventBayIds(*first), "11");
    EXPECT_TRUE(second->Data().ResourceIds.empty()) << "the appointment stays, on no bay";
}

TEST_P(SchedulingDataTest, AFailedBayReadLeavesTheCacheEmpty) {
    // A good read comes first, so that the count of 0 at the end shows a cache that was emptied
    // and not one that was never filled.
    module_->LoadInstallBays();
    ASSERT_GT(module_->GetInstallBays().Count(), 0) << "the seed's bays";
    ClearCalls();
    Dispatcher().InjectFault("EROServerError", "The service is resting.");
    // The error reaches the caller, and the bays of the earlier read do not linger as if they were
    // current.
    EXPECT_ANY_THROW(module_->LoadInstallBays());
    EXPECT_EQ(module_->GetInstallBays().Count(), 0);
}

TEST_P(SchedulingDataTest, BayInstallersAreReadOnceAndStoredOnTheService) {
    ClearCalls();
    module_->GetBayInstallers();
    // The second request is answered from memory, hence the single call counted below.
    module_->GetBayInstallers();
    EXPECT_EQ(Calls("GetBayInstallers"), 1);

    hvBayInstallersArray installers;
    hvBayInstallers* bay = installers.AddNew();
    bay->Bay = 3;
    auto installer = std::make_unique<hvEmployee>();
    installer->EmployeeId = "80000011-1261002201";
    installer->Name = "Marcus Pell";
    // The array takes the installer over, so the local pointer is empty from here on. The bay
    // itself already belongs to installers.
    bay->GetInstallers()->Add(std::move(installer));
    module_->SetBayInstallers(installers);
    // An explicit load reads again even though the installers are already in memory, so the check
    // below sees what the service stored.
    module_->LoadBayInstallers();
    ASSERT_EQ(module_->GetBayInstallers().Count(), 1);
    EXPECT_EQ(module_->GetBayInstallers().GetItems(0)->GetInstallers()->GetItems(0)->Name, "Marcus Pell");
}

TEST_P(SchedulingDataTest, OptionsRenameLabelsAndStatesAndSetTheWeek) {
    hvSchedulingOptions3 options;
    options.StartOfWeek = swSunday;
    options.GetWorkDays()->Tuesday = true;
    options.GetWorkDays()->Saturday = true;
    options.GetInstallLabels()->Caption1 = "Unknown";
    options.GetInstallLabels()->Caption2 = "Audio";
    options.GetShowTimeAs()->Caption4 = "Off Site";
    // Kept before the options are applied, to compare with later: Caption3 is left empty and must
    // not blank the label.
    const std::string thirdLabel = EventLabels().Item(2).Caption;
    // Setting the options renames the labels at once, with no load in between.
    module_->SetSchedulingOptions(options);
    EXPECT_EQ(EventLabels().Item(1).Caption, "Audio");

    // Puts the built-in captions back, so that "Audio" below can only have come from the loaded
    // options.
    EventLabels().Reset();
    module_->LoadSchedulingOptions(true);
    EXPECT_GT(module_->GetInstallBays().Count(), 0) << "the bays came with the options";
    EXPECT_EQ(EventLabels().Item(0).Caption, "Unknown");
    EXPECT_EQ(EventLabels().Item(1).Caption, "Audio");
    EXPECT_EQ(EventLabels().Item(2).Caption, thirdLabel) << "an empty caption keeps the label";
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateOutOfOfficeMenu), "Off Site");
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusy), "Busy");

    TSchedulerViewSettings view;
    // Friday is neither of the values expected below, so a call that changed nothing would be
    // noticed.
    view.FirstDayOfWeek = TFirstDayOfWeek::Friday;
    module_->ApplyStartOfWeek(view);
    module_->ApplyWorkDays(view);
    EXPECT_EQ(view.FirstDayOfWeek, TFirstDayOfWeek::System) << "Sunday gives the system's first day";
    // One bit per day with Sunday as bit 0: Tuesday is bit 2 and Saturday bit 6, so 4 + 64 = 68.
    // The view's own work days are replaced, not added to.
    EXPECT_EQ(view.WorkDays.Bits, (1 << 2) | (1 << 6));

    options.StartOfWeek = swMonday;
    module_->SetSchedulingOptions(options);
    module_->ApplyStartOfWeek(view);
    EXPECT_EQ(view.FirstDayOfWeek, TFirstDayOfWeek::Monday);
}

TEST_P(SchedulingDataTest, TheMonthCacheKeepsScheduleTimeOutInWholeSeconds) {
    // The setting is in milliseconds and is rounded to the nearest second: 1500 gives 2 and 1499
    // gives 1. The first use of the cache needs no apply call; the later change is passed on with
    // ApplyScheduleTimeOut.
    Settings().WriteInteger("ScheduleTimeOut", 1500);
    EXPECT_EQ(module_->GetSchedulerCacher().FreshSeconds(), 2);
    Settings().WriteInteger("ScheduleTimeOut", 1499);
    module_->ApplyScheduleTimeOut();
    EXPECT_EQ(module_->GetSchedulerCacher().FreshSeconds(), 1);

    ClearCalls();
    // This month has not been asked for before in the test, so the cache cannot answer from memory
    // and has to make a call.
    module_->GetSchedulerCacher().GetMonth(2031, 3, 1, 1, false);
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 1) << "the cache reaches the service through the session";
}

TEST_P(SchedulingDataTest, OnlyTheRememberedAnswerIsWritten) {
    // Remembered is the one answer that may be kept, Answer the button pressed, Ticked the check
    // box, and Stored the setting afterwards: -1 still asks, 0 no longer does. Pressing No with
    // the box ticked where Yes is the answer to keep leaves -1.
    struct TCase {
        TSchedulingTaskDialog Dialog;
        const char* Setting;
        int Remembered;
        int Answer;
        bool Ticked;
        int Stored;
    };
    const TCase cases[] = {
        {TSchedulingTaskDialog::Delete, "DeleteAppointment", mrYes, mrNo, true, -1},
        {TSchedulingTaskDialog::Delete, "DeleteAppointment", mrYes, mrYes, false, -1},
        {TSchedulingTaskDialog::Delete, "DeleteAppointment", mrYes, mrYes, true, 0},
        {TSchedulingTaskDialog::ChangeInstallers, "ChangeInstallers", mrNo, mrYes, true, -1},
        {TSchedulingTaskDialog::ChangeInstallers, "ChangeInstallers", mrNo, mrNo, true, 0},
        {TSchedulingTaskDialog::Reschedule, "RescheduleInvoice", mrYes, mrYes, true, 0},
    };
    for (const TCase& c : cases) {
        // With -1 the dialog is shown; a 0 here would bring back the remembered answer without
        // asking.
        Settings().WriteInteger(c.Setting, -1);
        dialogs_->Clear();
        dialogs_->Answer(c.Answer, c.Ticked);
        EXPECT_EQ(module_->AskRemembered(c.Dialog, c.Setting, c.Remembered), c.Answer);
        EXPECT_EQ(Settings().ReadInteger(c.Setting, -1), c.Stored) << c.Setting << " " << c.Answer << c.Ticked;
        if (c.Stored == 0) {
            // Read from the store while the application is still running, so a value that waits
            // for a regular shutdown to be saved would fail.
            EXPECT_EQ(StoredNow(c.Setting), 0) << c.Setting << ": remembered beyond an abrupt end of the run";
        }
    }
    dialogs_->Clear();
    // Relies on the table's last case having left RescheduleInvoice at 0. No answer is queued, so
    // mrYes comes from the Remembered argument.
    EXPECT_EQ(module_->AskRemembered(TSchedulingTaskDialog::Reschedule, "RescheduleInvoice", mrYes), mrYes);
    EXPECT_TRUE(dialogs_->Shown().empty()) << "a remembered answer shows nothing";
}

TEST_P(SchedulingDataTest, TheMarketReportOfferComesOnceAndOnlyWithThePackageConfigured) {
    data_->GetSessionManager()->GetSessionID(); // signed in, as before the post-start round
    // The conditions are tried one at a time: no package, then a partner id, then the mark of an
    // earlier offer. An offer held back must not set the mark, or it would not come later.
    module_->PromptNPDParticipation();
    EXPECT_TRUE(dialogs_->Shown().empty()) << "no package configured";
    EXPECT_FALSE(Settings().ReadBool("NPDPrompted", false));

    ConfigureQuickBooks();
    Settings().WriteString("NPDId", "P-4410");
    module_->PromptNPDParticipation();
    EXPECT_TRUE(dialogs_->Shown().empty()) << "a partner id is set";

    // With the id cleared and the package configured, nothing stands in the way of the offer any
    // more.
    Settings().WriteString("NPDId", "");
    dialogs_->Answer(mrYes);
    module_->PromptNPDParticipation();
    EXPECT_EQ(ShownDialogs(), (std::vector<std::string>{"NPDPrompt"}));
    EXPECT_TRUE(Settings().ReadBool("NPDPrompted", false));
    EXPECT_EQ(ui_.Actions, (std::vector<std::string>{"NpdReportAction"}));
    // The mark is a bool, held in the store as the integer 1.
    EXPECT_EQ(StoredNow("NPDPrompted"), 1) << "never twice, even after an abrupt end of the run";

    module_->PromptNPDParticipation();
    // The list was not cleared since the first offer, so 1 means that the second call added
    // nothing.
    EXPECT_EQ(dialogs_->Shown().size(), 1u) << "never twice";
}

// The viewer (no right, scheduling off) may not submit the report: it is not
// offered, and still offered once a login that may submit it signs in.
TEST_P(SchedulingDataTest, TheMarketReportIsNotOfferedToALoginThatMayNotSubmitIt) {
    ConfigureQuickBooks();
    ThvSessionManager& session = *data_->GetSessionManager();
    session.GetSessionID(); // signed in as the stored login, which sets the location
    session.Logout();
    ASSERT_TRUE(session.Login(kApplicationId, "viewer", "viewer"));
    module_->PromptNPDParticipation();
    EXPECT_TRUE(dialogs_->Shown().empty());
    EXPECT_FALSE(Settings().ReadBool("NPDPrompted", false));
    EXPECT_TRUE(ui_.Actions.empty());

    // The same application goes on with another login, so the offer depends on who is signed in at
    // the time of the call.
    session.Logout();
    ASSERT_TRUE(session.Login(kApplicationId, "demo", "demo"));
    dialogs_->Answer(mrNo);
    module_->PromptNPDParticipation();
    EXPECT_EQ(ShownDialogs(), (std::vector<std::string>{"NPDPrompt"}));
}

TEST_P(SchedulingDataTest, DecliningTheOfferStillMarksItShown) {
    data_->GetSessionManager()->GetSessionID();
    ConfigureQuickBooks();
    dialogs_->Answer(mrNo);
    module_->PromptNPDParticipation();
    // Either answer sets the mark; only Yes goes on to run the report action.
    EXPECT_TRUE(Settings().ReadBool("NPDPrompted", false));
    EXPECT_TRUE(ui_.Actions.empty());
}

TEST_P(SchedulingDataTest, ASubmissionIsRecordedOnTheServiceAndInTheLoginResult) {
    ClearCalls();
    module_->AddNPDSubmission();
    EXPECT_EQ(Calls("AddNPDSubmission"), 1);
    // The login result in memory gets the time too, without a new login. The fixed clock makes the
    // exact comparison possible.
    EXPECT_EQ(data_->GetSessionManager()->LoginResult()->LastNPDSubmission, ui_.Now());
}

TEST_P(SchedulingDataTest, TheOptionsDialogChecksThePackageWhenItBecameConfiguredOrThePromptWentBackToZero) {
    module_->ShowSchedulingOptions("TQuickBooksOptions");
    EXPECT_TRUE(ui_.Alerts.empty()) << "no options dialog yet: nothing happens";

    std::vector<std::string> pages;
    std::function<void()> change;
    // The hook plays the user: it runs change while the dialog is open, so the module can see
    // settings that differ before and after.
    SchedulingWindows().ShowSchedulingOptions = [&](QWidget*, const std::string& page) {
        pages.push_back(page);
        if (change)
            change();
    };
    module_->ShowSchedulingOptions(nullptr);
    EXPECT_TRUE(ui_.Alerts.empty()) << "nothing changed";

    change = [this] { ConfigureQuickBooks(); };
    module_->ShowSchedulingOptions("TQuickBooksOptions");
    ASSERT_EQ(ui_.Alerts.size(), 1u);
    EXPECT_EQ(ui_.Alerts[0].Index, 4);

    // The package is already configured from here on, so only QBPrompt can cause an alert: 1 to 2
    // gives none, 2 to 0 gives the second.
    Settings().WriteInteger("QBPrompt", 1);
    change = [this] { Settings().WriteInteger("QBPrompt", 2); };
    module_->ShowSchedulingOptions(nullptr);
    EXPECT_EQ(ui_.Alerts.size(), 1u) << "changed, but not to 0";
    change = [this] { Settings().WriteInteger("QBPrompt", 0); };
    module_->ShowSchedulingOptions(nullptr);
    EXPECT_EQ(ui_.Alerts.size(), 2u);
    // Four pages for five calls, as the first call came before the hook was set. A null page
    // arrives as an empty string.
    EXPECT_EQ(pages, (std::vector<std::string>{"", "TQuickBooksOptions", "", ""}));
}

TEST_P(SchedulingDataTest, TheWizardAnswersWhetherItEndedWithOk) {
    EXPECT_FALSE(module_->RunQuickBooksWizard()) << "no wizard yet";
    bool ok = true;
    // Captures ok by reference, so the same hook ends with OK first and without it after the
    // variable changes.
    SchedulingWindows().RunQuickBooksWizard = [&](QWidget*) { return ok; };
    EXPECT_TRUE(module_->RunQuickBooksWizard());
    ok = false;
    EXPECT_FALSE(module_->RunQuickBooksWizard());
    SchedulingWindows().RunQuickBooksWizard = {};
}

TEST_P(SchedulingDataTest, TheMainWindowsMessagesShowTheirDialogs) {
    const std::pair<TSchedulingDialog, const char*> cases[] = {
        {TSchedulingDialog::WrongCompanyFile, "WrongCompanyFileDialog"},
        {TSchedulingDialog::EnableUAC, "EnableUACDialog"},
        {TSchedulingDialog::AutoLogin, "AutoLoginDialog"},
        {TSchedulingDialog::ItemInUse, "ItemInUseDialog"},
    };
    for (const auto& [dialog, name] : cases) {
        dialogs_->Clear();
        module_->ExecuteDialog(dialog, nullptr);
        EXPECT_EQ(ShownDialogs(), (std::vector<std::string>{name}));
    }
    dialogs_->Answer(mrYes);
    EXPECT_EQ(module_->ExecuteDialog(TSchedulingDialog::WrongCompanyFile, nullptr), kShowIntegrationOptionsResult);
    // With no answer queued the dialog ends with its default button, which leads to the wizard,
    // while Yes leads to the integration options.
    dialogs_->Clear();
    EXPECT_EQ(module_->ExecuteDialog(TSchedulingDialog::WrongCompanyFile, nullptr), kRunQuickBooksWizardResult)
        << "the default button";
}

TEST_P(SchedulingDataTest, TheProductsProgressShowsWithoutBlockingUntilClosed) {
    module_->ShowUpcSynchDialog();
    // Reaching this line shows that the first call returned with its dialog still open.
    module_->ShowUpcSynchDialog();
    EXPECT_EQ(ShownDialogs(), (std::vector<std::string>{"UpcSynchDialog", "UpcSynchDialog"}));
    module_->CloseUpcSynchDialog();
    // A second close, with nothing left open, has to pass quietly.
    module_->CloseUpcSynchDialog();
}

TEST_P(SchedulingDataTest, AnAppointmentMessageOpensOnlyAnEventTheStorageHolds) {
    const TTransactionEditorRecorder editors;
    TSchedulerEvent* event = module_->SchedulerStorage().AddEvent({});
    // Taken now, as the event is gone by the time it is compared.
    const std::int64_t id = event->Id();
    module_->EditAppointment(reinterpret_cast<std::intptr_t>(event));
    module_->SchedulerStorage().DeleteEvent(event);
    // The number now stands for a deleted event. It may be compared with the addresses the storage
    // holds, but reading through it would touch an object that no longer exists.
    module_->EditAppointment(reinterpret_cast<std::intptr_t>(event));
    ASSERT_EQ(editors.Editors.size(), 1u);
    EXPECT_EQ(editors.Editors[0].SourceId, id);
    EXPECT_TRUE(editors.Editors[0].Shown);
}

// The lambda turns the parameter into the test name's ending, so a failure tells which transport
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Transports, SchedulingDataTest, ::testing::Values(TTransport::InProcess, TTransport::Http),
                         [](const auto& info) { return info.param == TTransport::InProcess ? "InProcess" : "Http"; });

} // namespace
} // namespace torvane::test
