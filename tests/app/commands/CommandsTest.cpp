// The main window's commands: the enabling rule of each in the states that
// matter, what the commands run, the history, favourites and recent-vehicle
// menus, and the support mail.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include "CommandsFixture.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/PrintSystem.h"
#include "app/shell/fBase.h"
#include "platform/Registry.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

using CommandsTest = CommandsFixture;

// Turns a menu into text that can be compared in one go, a separator becoming "|". With
// historyOnly, actions without the HistoryEntry property are left out, so the fixed entries of a
// menu that mixes both kinds do not count.
std::vector<std::string> Captions(QMenu* menu, bool historyOnly) {
    std::vector<std::string> captions;
    for (QAction* action : menu->actions())
        if (!historyOnly || action->property("HistoryEntry").toBool())
            captions.push_back(action->isSeparator() ? "|" : action->text().toStdString());
    return captions;
}

// Emits the menu's signal by name, so the code that fills the menu runs although no popup opens
// and no event loop blocks the test.
void Popup(QMenu* menu) { QMetaObject::invokeMethod(menu, "aboutToShow"); }

// With no active page the result is an empty string, so a comparison with a class name fails
// instead of following a null pointer.
std::string ActivePageClass(TMainForm& form) {
    TBasePage* page = form.GetActivePage();
    return page ? PageClassName(PageClassOfObject(page)) : std::string();
}

// Runs one table of commands through three states of the same window, a column for each, and then
// walks the vehicle history back and forth. The order matters: the accounting flags are switched
// on for the second pass and off again for the third, so that the last column shows the effect of
// the vehicles alone.
TEST_F(CommandsTest, EachCommandIsEnabledByItsRuleInEveryState) {
    ASSERT_TRUE(StartMainWindow());
    struct TRow {
        const char* Name;
        bool AtStart;    // no vehicle, accounting package absent
        bool Accounting; // accounting package installed and configured
        bool Vehicles;   // two vehicles selected, one after the other
    };
    static const TRow rows[] = {
        {"ExitAction", true, true, true},
        {"AddFavoriteAction", false, false, true},
        {"OrganizeFavoritesAction", true, true, true},
        {"BackAction", false, false, true},
        {"ForwardAction", false, false, false},
        {"HomePageAction", true, true, true},
        {"SelectVehicleAction", true, true, true},
        {"BrowseVehiclesAction", true, true, true},
        {"ViewDocumentsAction", true, true, true},
        {"ViewProductsAction", true, true, true},
        {"InstallsAction", true, true, true},
        {"CommunityAction", true, true, true},
        {"SolversAction", true, true, true},
        {"SchedulingAction", true, true, true},
        {"SchedulingOptionsAction", true, true, true},
        {"QuickBooksWizardAction", false, true, false},
        {"NpdReportAction", false, true, false},
        {"UpdatesAction", true, true, true},
        {"OptionsAction", true, true, true},
        {"LogAction", true, true, true}, // the demo account is an administrator
        {"TranslationAction", true, true, true},
        {"QuickSearchAction", true, true, true},
        {"ContactInfoAction", false, false, false}, // hidden: no help file beside the tests
        {"WebsiteAction", true, true, true},
        {"ApplicationSupportAction", true, true, true},
        {"VehicleSupportAction", true, true, true},
        {"SubmitSolutionAction", true, true, true},
        {"CorvialAction", false, false, false}, // no live-chat program beside the tests
        {"AboutAction", true, true, true},
        {"NewEstimateAction", false, true, false},
        {"NewWorkOrderAction", false, true, false},
        {"NewInvoiceAction", false, true, false},
        {"BrowseInvoicesAction", false, true, false},
        {"NewAppointmentAction", true, true, true},
        {"InstallerActivityAction", true, true, true},
        {"RecycleQBAction", false, true, false},
        {"ReceivePaymentsAction", false, true, false},
        {"CustomersAction", false, true, false},
        {"BrowsePaymentsAction", false, true, false},
        {"PaymentReportAction", false, true, false},
        {"TransactionReportAction", false, true, false},
        {"SettleWritesAction", false, true, false},
    };
    // Enabled runs an update for each row, and EXPECT rather than ASSERT lets the loop go on, so
    // one run names every command that departs from the table.
    for (const TRow& row : rows)
        EXPECT_EQ(Enabled(row.Name), row.AtStart) << row.Name << " at start";
    // Without the accounting package this command is hidden, not merely greyed out; isEnabled
    // alone would not show the difference.
    EXPECT_FALSE(Action("BrowseInvoicesAction")->isVisible());

    // The module shares this state with the fixture, so the flags take effect at the next update
    // without restarting the window.
    scheduling_->Installed = scheduling_->Configured = true;
    for (const TRow& row : rows)
        EXPECT_EQ(Enabled(row.Name), row.Accounting) << row.Name << " with the accounting package";
    EXPECT_TRUE(Action("BrowseInvoicesAction")->isVisible());

    // Two selections are needed: Back requires an entry before the current one, so it would stay
    // off after the first vehicle. Forward stays off because the current vehicle is the newest
    // entry.
    scheduling_->Installed = scheduling_->Configured = false;
    ApplicationData->SelectVehicle(kVehicleA);
    ApplicationData->SelectVehicle(kVehicleB);
    for (const TRow& row : rows)
        EXPECT_EQ(Enabled(row.Name), row.Vehicles) << row.Name << " with vehicles";

    // Back, then Forward is possible and Back no longer.
    ASSERT_TRUE(form_->ExecuteAction("BackAction"));
    // The history holds A and B. Back moves from B to A, where nothing is earlier and B lies
    // ahead, so the two commands swap their states.
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleA);
    EXPECT_FALSE(Enabled("BackAction"));
    EXPECT_TRUE(Enabled("ForwardAction"));
    ASSERT_TRUE(form_->ExecuteAction("ForwardAction"));
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleB);
    // Moving through the history selects vehicles too, but must not add entries: after Back and
    // Forward there are still two.
    EXPECT_EQ(ApplicationData->VehicleHistory().GetHistory()->Count(), 2);
}

// Checks each way to the log for a viewer and then for an administrator: the state of the action,
// running it by name, and Ctrl+L. The key is tried separately because a shortcut could be handled
// apart from the action.
TEST_F(CommandsTest, TheMethodCallLogIsForAdministratorsOnlyByItsShortcutToo) {
    StoreLogin("viewer", "viewer");
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    EXPECT_FALSE(Enabled("LogAction"));
    EXPECT_FALSE(Action("LogAction")->isVisible());
    // ExecuteAction answers false when the command did not run, which is why other tests wrap it
    // in ASSERT_TRUE.
    EXPECT_FALSE(form_->ExecuteAction("LogAction"));
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_FALSE(form_->LogPanelVisible());

    // The login is stored while no window is open, and a new window is started to take it up.
    CloseMainWindow();
    StoreLogin("demo", "demo");
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    EXPECT_TRUE(Enabled("LogAction"));
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_TRUE(form_->LogPanelVisible());
}

// The viewer's company has no scheduling: the service would refuse its
// appointments, so New Appointment is off and its hint says why.
TEST_F(CommandsTest, NewAppointmentIsOffWhenTheServiceWouldRefuseTheAppointment) {
    StoreLogin("viewer", "viewer");
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    form_->UpdateActions();
    EXPECT_FALSE(Enabled("NewAppointmentAction"));
    // The reason follows the caption after a colon. For a login that may make appointments the
    // hint is the bare caption again, as checked below.
    EXPECT_EQ(Action("NewAppointmentAction")->toolTip(),
              "New Appointment: Scheduling is not switched on for your company, so its settings and appointments "
              "cannot be changed.");
    EXPECT_TRUE(Enabled("SchedulingAction")) << "the schedule itself can still be read";
    EXPECT_TRUE(Enabled("SchedulingOptionsAction")) << "this computer's settings stay open";

    CloseMainWindow();
    StoreLogin("demo", "demo");
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    form_->UpdateActions();
    EXPECT_TRUE(Enabled("NewAppointmentAction"));
    EXPECT_EQ(Action("NewAppointmentAction")->toolTip(), "New Appointment");
}

// Settling an earlier write is a decision about the books (it may send the
// write again): a login that may not write to the package finds the command
// off, one that may finds it on.
TEST_F(CommandsTest, SettlingUndecidedWritesIsOffForALoginThatMayNotWrite) {
    // The package is present for both logins, so the login is the only thing that can switch the
    // command off.
    scheduling_->Installed = scheduling_->Configured = true;
    for (const char* login : {"viewer", "demo"}) {
        // Adds the login's name to a failure message, since both rounds run the same lines.
        SCOPED_TRACE(login);
        StoreLogin(login, login);
        ASSERT_TRUE(StartMainWindow());
        form_->UpdateActions();
        // The expected value follows the login: false for "viewer", true for "demo".
        EXPECT_EQ(Enabled("SettleWritesAction"), std::string(login) == "demo");
        CloseMainWindow();
    }
}

// Makes the Options command throw and follows the exception: it must reach the registered handler
// and then the error reporter, once for each run, and must not escape to the application object.
// Afterwards the same command has to work again.
TEST_F(CommandsTest, AFailingCommandReportsItsErrorAndTheProgramGoesOn) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    std::vector<std::string> handled;
    // The handler only notes the message and leaves its bool untouched, so the exception does not
    // count as dealt with and goes on to the reporter.
    const int handler =
        AddExceptionHandler([&](const std::exception& error, bool&) { handled.push_back(error.what()); });
    CommandSeams().ShowOptions = [] { throw Exception("The options could not be read"); };
    // The count is compared with its value before the test's own failures, so what happened
    // earlier in the process does not matter.
    const int escapedBefore = ExceptionsReachingTheApplication();

    // As the user runs it, by its shortcut (through the application object
    // and Qt's shortcut handling), and by a plain trigger.
    EXPECT_NO_THROW({
        QTest::keyClick(form_.get(), Qt::Key_F10);
        ProcessEvents();
    });
    EXPECT_NO_THROW(Action("OptionsAction")->trigger());
    // The handler refers to the local vector, so it has to be removed before the test ends.
    RemoveExceptionHandler(handler);

    // One entry comes from the F10 key and one from trigger().
    const std::vector<std::string> twice{"The options could not be read", "The options could not be read"};
    EXPECT_EQ(handled, twice);
    EXPECT_EQ(errors_, twice); // no handler took it, so it was reported
    EXPECT_EQ(ExceptionsReachingTheApplication(), escapedBefore);
    // The window goes on: it is shown, and the command runs again once it can.
    EXPECT_TRUE(form_->isVisible());
    // Puts the counting recorder back. The two throwing runs never reached the counter, so a
    // single key press makes it 1.
    CommandSeams().ShowOptions = [this] { ++optionsShown_; };
    QTest::keyClick(form_.get(), Qt::Key_F10);
    ProcessEvents();
    EXPECT_EQ(optionsShown_, 1);
}

// Each table pairs a command with the trace it must leave: a recorded call, the active navigation
// group or the class of the active page. The accounting package is present throughout, as most of
// the commands in the first two tables are off without it.
TEST_F(CommandsTest, TheSalesAndSchedulingCommandsCallTheirModules) {
    scheduling_->Installed = scheduling_->Configured = true;
    ASSERT_TRUE(StartMainWindow());
    struct TRow {
        const char* Command;
        const char* Call;
    };
    static const TRow schedulingRows[] = {
        {"NewEstimateAction", "CreateEstimate"},
        {"NewWorkOrderAction", "CreateWorkOrder"},
        {"NewInvoiceAction", "CreateInvoice"},
        {"RecycleQBAction", "ResetQBLists"},
        {"QuickBooksWizardAction", "RunQuickBooksWizard"},
        {"SchedulingOptionsAction", "ShowSchedulingOptions()"},
    };
    for (const TRow& row : schedulingRows) {
        // Clearing before each command and comparing the whole list proves that exactly one call
        // was made, not just that the expected one is among them.
        scheduling_->Calls.clear();
        ASSERT_TRUE(form_->ExecuteAction(row.Command)) << row.Command;
        EXPECT_EQ(scheduling_->Calls, std::vector<std::string>{row.Call}) << row.Command;
    }
    // The NPD report does not go through the sales forms, but the fixture's opener records it in
    // the same list: the image index 129 comes first, then the hint.
    static const TRow salesRows[] = {
        {"ReceivePaymentsAction", "ReceivePayments"},
        {"PaymentReportAction", "PaymentReportSettings"},
        {"TransactionReportAction", "TransactionReportSettings"},
        {"SettleWritesAction", "UndecidedWrites"},
        {"NpdReportAction", "NPDReport 129 A report is ready for submission"},
    };
    for (const TRow& row : salesRows) {
        sales_->Calls.clear();
        ASSERT_TRUE(form_->ExecuteAction(row.Command)) << row.Command;
        EXPECT_EQ(sales_->Calls, std::vector<std::string>{row.Call}) << row.Command;
    }
    EXPECT_EQ(Action("InstallerActivityAction")->text(), "Technician History");

    // Commands that open a navigation group or a page.
    static const TRow groupRows[] = {
        {"BrowseInvoicesAction", "InvoicesGroup"},     {"BrowsePaymentsAction", "PaymentsGroup"},
        {"OrganizeFavoritesAction", "FavoritesGroup"}, {"ViewDocumentsAction", "DocumentsGroup"},
        {"ViewProductsAction", "ProductsGroup"},       {"InstallsAction", "InstallsGroup"},
        {"CommunityAction", "CommunityGroup"},         {"SolversAction", "SolversGroup"},
    };
    for (const TRow& row : groupRows) {
        ASSERT_TRUE(form_->ExecuteAction(row.Command)) << row.Command;
        EXPECT_EQ(form_->ActiveNavigationGroup(), row.Call) << row.Command;
    }
    // SchedulingAction stands last on purpose: the check of the navigation group after the loop
    // depends on it. It opens the same page as NewAppointmentAction but must not open an editor,
    // so the editor count ends at 1.
    static const TRow pageRows[] = {
        {"SelectVehicleAction", "TSelectPage"},    {"BrowseVehiclesAction", "TBrowsePage"},
        {"NewAppointmentAction", "TSchedulePage"}, {"CustomersAction", "TCustomersPage"},
        {"HomePageAction", "THomePage"},           {"SchedulingAction", "TSchedulePage"},
    };
    for (const TRow& row : pageRows) {
        ASSERT_TRUE(form_->ExecuteAction(row.Command)) << row.Command;
        EXPECT_EQ(ActivePageClass(*form_), row.Call) << row.Command;
    }
    EXPECT_EQ(eventEditors_, 1) << "New Appointment opens the editor on a new appointment";
    EXPECT_EQ(form_->ActiveNavigationGroup(), "SchedulingGroup");
    // Browse Customers gives the window and the cursor back.
    EXPECT_TRUE(form_->isEnabled());
    // Each wait cursor that a command began must have been ended again, or the count would stay
    // above zero.
    EXPECT_EQ(WaitCount(), 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    ASSERT_TRUE(form_->ExecuteAction("OptionsAction"));
    ASSERT_TRUE(form_->ExecuteAction("UpdatesAction"));
    EXPECT_EQ(optionsShown_, 1);
    EXPECT_EQ(updateWizards_, std::vector<std::string>{"welcome"});
    ASSERT_TRUE(form_->ExecuteAction("WebsiteAction"));
    EXPECT_EQ(urls_.back(), kMakerWebSiteAddress);
    ASSERT_TRUE(form_->ExecuteAction("AboutAction"));
    EXPECT_EQ(shown_, std::vector<std::string>{"about"});
    // With a help file, the help commands ask the help handler.
    Action("ContactInfoAction")->setVisible(true);
    Action("HelpAction")->setVisible(true);
    ASSERT_TRUE(form_->ExecuteAction("ContactInfoAction"));
    ASSERT_TRUE(form_->ExecuteAction("HelpAction"));
    // The recorded order is that of the two commands: the contact page's own context, then 0 from
    // the general help command.
    EXPECT_EQ(helpContexts_, (std::vector<int>{kContactInfoHelpContext, 0}));
    // While the ribbon is shown, Vehicles reads "Browse Vehicles".
    form_->UpdateActions();
    EXPECT_EQ(Action("BrowseVehiclesAction")->text(), "Browse Vehicles");
}

// Builds a history of 15 entries and compares the three menus at its end and near its start. Back
// and Forward show at most ten entries, nearest to the current one first; Go To lists up to eight
// earlier ones, the current one and up to ten later ones in history order.
TEST_F(CommandsTest, TheBackForwardAndGoToMenusShowTheHistoryAroundTheCurrentVehicle) {
    ASSERT_TRUE(StartMainWindow());
    TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
    for (int i = 0; i < 15; ++i) {
        THistoryItem* item = history->Add();
        item->SetCaption("Vehicle &" + std::to_string(i));
        // Even entries carry vehicle A and odd ones B, so the vehicle selected by the click at the
        // end shows which entry was used.
        item->SetData(i % 2 == 0 ? kVehicleA : kVehicleB);
    }
    // Adding an entry makes it the current one, so after 15 additions the index is 14 and nothing
    // lies ahead.
    ASSERT_EQ(history->ItemIndex(), 14);

    Popup(form_->BackPopup());
    std::vector<std::string> back = Captions(form_->BackPopup(), false);
    // Fourteen entries are earlier than number 14, but the menu stops at ten: 13 down to 4.
    ASSERT_EQ(back.size(), 10u);
    // Qt takes a single ampersand in an action's text as the mark of an access key; it has to be
    // doubled to appear.
    EXPECT_EQ(back.front(), "Vehicle &&13"); // newest first, the ampersand shown as such
    EXPECT_EQ(back.back(), "Vehicle &&4");
    // The action carries the index in the history, not its position in the menu, which is what a
    // click needs to move there.
    EXPECT_EQ(form_->BackPopup()->actions().front()->data().toInt(), 13);
    Popup(form_->ForwardPopup());
    EXPECT_TRUE(form_->ForwardPopup()->actions().isEmpty());
    Popup(form_->GoToMenu());
    std::vector<std::string> goTo = Captions(form_->GoToMenu(), true);
    ASSERT_EQ(goTo.size(), 10u); // a separator, 8 earlier entries and the current one
    EXPECT_EQ(goTo[0], "|");
    // Position 0 is the separator, so positions 1 to 8 hold entries 6 to 13 and position 9 holds
    // the current entry, 14.
    EXPECT_EQ(goTo[1], "Vehicle &6");
    EXPECT_EQ(goTo[9], "Vehicle &14");
    EXPECT_TRUE(form_->GoToMenu()->actions().back()->isChecked());

    // Moving to entry 2 leaves twelve later ones, 3 to 14; Forward stops after ten, at 12.
    history->SetItemIndex(2);
    Popup(form_->ForwardPopup());
    std::vector<std::string> forward = Captions(form_->ForwardPopup(), false);
    ASSERT_EQ(forward.size(), 10u);
    EXPECT_EQ(forward.front(), "Vehicle &&3"); // oldest first
    EXPECT_EQ(forward.back(), "Vehicle &&12");
    Popup(form_->BackPopup());
    EXPECT_EQ(Captions(form_->BackPopup(), false), (std::vector<std::string>{"Vehicle &&1", "Vehicle &&0"}));
    Popup(form_->GoToMenu());
    goTo = Captions(form_->GoToMenu(), true);
    ASSERT_EQ(goTo.size(), 14u); // rebuilt, not appended: 2 earlier, the current one, 10 later
    // After the separator, positions 1 and 2 hold entries 0 and 1, position 3 the current entry 2,
    // and positions 4 to 13 the entries 3 to 12.
    EXPECT_EQ(goTo[1], "Vehicle &0");
    EXPECT_EQ(goTo[13], "Vehicle &12");

    // A click on an entry moves there and selects its vehicle.
    form_->BackPopup()->actions().front()->trigger();
    // The first entry of the Back menu is number 1, an odd one, hence vehicle B. The count stays
    // at 15 because a jump within the history adds nothing.
    EXPECT_EQ(history->ItemIndex(), 1);
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleB);
    EXPECT_EQ(history->Count(), 15);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The list is kept with the newest vehicle at its end and the pane shows it in reverse, so row 0
// is the last element. A click therefore has to select the vehicle shown in the row, not the one
// at the same index of the list.
TEST_F(CommandsTest, RecentVehiclesAppearNewestFirstAndAClickSelectsTheOneShown) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->VehicleHistory().RecentVehiclesList() = {
        {"Vehicle A", kVehicleA}, {"Vehicle B", kVehicleB}, {"Vehicle C", kVehicleC}};
    Popup(form_->ApplicationMenu());
    QListWidget* pane = form_->RecentVehiclesPane();
    ASSERT_EQ(pane->count(), 3);
    EXPECT_EQ(pane->item(0)->text(), "Vehicle C");
    EXPECT_EQ(pane->item(1)->text(), "Vehicle B");
    EXPECT_EQ(pane->item(2)->text(), "Vehicle A");
    emit pane->itemClicked(pane->item(0));
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), kVehicleC);
    // Opened again, the pane is rebuilt from the list as it now stands.
    Popup(form_->ApplicationMenu());
    // Selecting a vehicle can itself change the list, so the expected count is read from the
    // history rather than written as 3.
    EXPECT_EQ(pane->count(), static_cast<int>(ApplicationData->VehicleHistory().RecentVehicles().size()));
}

// Compares whole mailto addresses, so the recipient, the subject and the body are checked together
// for each support command, first without a vehicle and then with one.
TEST_F(CommandsTest, SupportMailsCarryTheSubjectTheVehicleAndTheSignature) {
    ASSERT_TRUE(StartMainWindow());
    std::string body;
    ApplicationData->GetSupportMailBody(body);
    // The body comes already encoded, the comma after "Sincerely" as %2C, so the expected
    // addresses append it as it is. Encoding it again would turn the % signs into %25.
    ASSERT_NE(body.find("Sincerely%2C"), std::string::npos);

    // No vehicle loaded: the plain subject.
    ASSERT_TRUE(form_->ExecuteAction("VehicleSupportAction"));
    EXPECT_EQ(urls_.back(), "mailto:vehicles@quillmark.example?subject=Vehicle%20Support%20Inquiry&body=" + body);
    ASSERT_TRUE(form_->ExecuteAction("ApplicationSupportAction"));
    EXPECT_EQ(urls_.back(), "mailto:support@quillmark.example?subject=Application%20Support%20Inquiry&body=" + body);

    ApplicationData->SelectVehicle(kVehicleA);
    const std::string vehicle = LoadedVehicleDescription();
    // With an empty description the next comparison would hold even if the vehicle were missing
    // from the subject.
    ASSERT_FALSE(vehicle.empty());
    ASSERT_TRUE(form_->ExecuteAction("SubmitSolutionAction"));
    EXPECT_EQ(urls_.back(), "mailto:solutions@quillmark.example?subject=" +
                                EncodeMailParameter("MERA Solution Suggestion - " + vehicle) + "&body=" + body);
    ASSERT_TRUE(form_->ExecuteAction("VehicleSupportAction"));
    // "%20-%20" is the encoded " - " that joins the plain subject to the vehicle; without a
    // vehicle the subject ends before it.
    EXPECT_NE(urls_.back().find("Vehicle%20Support%20Inquiry%20-%20"), std::string::npos);

    // What would end or break a parameter is encoded.
    EXPECT_EQ(EncodeMailParameter("a&b=c?d\r\ne f#"), "a%26b%3Dc%3Fd%0D%0Ae%20f%23");
}

// Covers both ways a mail can fail: no program is set up, so opening is not even tried, and a
// program is set up but the address cannot be opened. Either way the user must be told the
// address.
TEST_F(CommandsTest, WithoutAMailProgramTheSupportAddressIsShownToCopy) {
    ASSERT_TRUE(StartMainWindow());
    mailProgram_ = false;
    // Emptied so that the check below proves no address was passed on during this command.
    urls_.clear();
    dialogs_->Clear();
    dialogs_->Answer(100); // "Copy Address"
    ASSERT_TRUE(form_->ExecuteAction("VehicleSupportAction"));
    EXPECT_TRUE(urls_.empty());
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    const TTaskDialogOptions& shown = dialogs_->Shown()[0].Options;
    EXPECT_EQ(shown.MainInstruction, "No mail program is set up on this computer.");
    EXPECT_EQ(shown.Content,
              "Please write to vehicles@quillmark.example with the subject \"Vehicle Support Inquiry\".");
    // The clipboard gets the bare address without "mailto:" or the subject, ready to paste into a
    // recipient field.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "vehicles@quillmark.example");

    // A mail program that refuses the address: the same message.
    mailProgram_ = true;
    CommandSeams().OpenUrl = [](const std::string&) { return false; };
    ASSERT_TRUE(form_->ExecuteAction("ApplicationSupportAction"));
    // The first dialog is still in the list, so the second failure is found at index 1.
    ASSERT_EQ(dialogs_->Shown().size(), 2u);
    EXPECT_NE(dialogs_->Shown()[1].Options.Content.find("support@quillmark.example"), std::string::npos);
}

TEST_F(CommandsTest, HelpWithoutTheHelpFileSaysItIsMissing) {
    ASSERT_TRUE(StartMainWindow());
    // Removes the recorder that SetUp installed; with it in place the request would be noted and
    // the missing file never noticed.
    SetHelpContextHook({});
    dialogs_->Clear();
    // The ribbon button and the shortcut are separate objects, so each is tried. The shortcut's
    // signal is emitted directly, which leaves keyboard focus out of the test.
    for (const char* trigger : {"button", "key"}) {
        if (std::string(trigger) == "button")
            form_->findChild<QToolButton*>("RibbonHelpButton")->click();
        else
            emit form_->findChild<QShortcut*>("HelpShortcut")->activated();
    }
    // Two requests must give two dialogs: neither route stays silent or shows the message twice.
    ASSERT_EQ(dialogs_->Shown().size(), 2u);
    for (const auto& shown : dialogs_->Shown())
        EXPECT_EQ(shown.Options.Content, kMissingHelpText);
}

// Builds the text from the vehicle's own fields in the order year, make, model, body type and
// trim, and compares it with LoadedVehicleDescription, which the support mails use as well.
TEST_F(CommandsTest, AddToFavoritesProposesTheLoadedVehiclesDescription) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->SelectVehicle(kVehicleC);
    hvVehicle2* vehicle = ApplicationData->GetCurrentVehicle();
    std::string expected = std::to_string(vehicle->Year) + " " + vehicle->GetMake()->Make + " " +
                           vehicle->GetModel()->Model + " " + vehicle->GetBodyType()->BodyType;
    // The trim is optional; its space is added only along with it, so a vehicle without one must
    // not end in a blank.
    if (!vehicle->Trim.empty())
        expected += " " + vehicle->Trim;
    EXPECT_EQ(LoadedVehicleDescription(), expected);
}

// Runs the command three times with a replaced dialog: cancelled, accepted, and once more to see
// that the stored orientation comes back.
TEST_F(CommandsTest, PrinterSetupStoresThePrinterAndTheOrientationOnlyOnOk) {
    ASSERT_TRUE(StartMainWindow());
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    // The command follows whether a printer exists, and the answer is asked for anew at each
    // update, so exchanging the function is enough.
    print->HasPrinter = [] { return false; };
    EXPECT_FALSE(Enabled("PrinterSetupAction"));
    print->HasPrinter = [] { return true; };
    ASSERT_TRUE(Enabled("PrinterSetupAction"));

    TkbxSettings& settings = *ApplicationData->GetSettings();
    bool answer = false;
    QPageLayout::Orientation shown = QPageLayout::Landscape;
    // The dialog notes the orientation it was opened with and then always switches to landscape.
    // Only its return value differs between the runs, so a stored change can come from nothing but
    // OK. It refers to the local variables, so setting answer later affects the next run.
    CommandSeams().PrinterSetupDialog = [&](QPrinter& printer) {
        shown = printer.pageLayout().orientation();
        printer.setPageOrientation(QPageLayout::Landscape);
        return answer;
    };
    ASSERT_TRUE(form_->ExecuteAction("PrinterSetupAction"));
    EXPECT_EQ(shown, QPageLayout::Portrait); // the default
    // The cancelled dialog did change the printer object, yet the setting must still read as
    // portrait.
    EXPECT_TRUE(settings.ReadBool("PrintPortrait", true));
    answer = true;
    ASSERT_TRUE(form_->ExecuteAction("PrinterSetupAction"));
    EXPECT_FALSE(settings.ReadBool("PrintPortrait", true));
    // Reads through a registry object of its own, so a value held only in the settings object's
    // memory would not pass.
    TRegistry stored;
    ASSERT_TRUE(stored.OpenKey("Software\\Brenmoor, Inc.\\Torvane\\", false));
    EXPECT_FALSE(stored.ReadBool("PrintPortrait")) << "OK writes the settings file at once";
    ASSERT_TRUE(form_->ExecuteAction("PrinterSetupAction"));
    EXPECT_EQ(shown, QPageLayout::Landscape); // as stored
}

} // namespace
} // namespace torvane::test
