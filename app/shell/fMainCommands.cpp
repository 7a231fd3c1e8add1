// The main window's commands: effects and enabling rules, the history,
// favourites and recent-vehicle menus, help, web and support-mail commands.
#include "fMainCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/TaskDialog.h"
#include "app/options/fOptions.h"
#include "app/shell/fAbout.h"
#include "app/shell/fBase.h"
#include "app/shell/fHome.h"
#include "app/shell/fMain.h"
#include "app/shell/fUpdatedData.h"
#include "app/updates/fUpdates.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/updates/hvUpdateCheck.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The main window runs each action's handler guarded (TMainForm::BuildActions).
void On(TMainForm& form, const char* name, std::function<void()> execute, TMainForm::TActionUpdate update = {}) {
    form.SetActionHandlers(name, std::move(execute), std::move(update));
}

// Answers false at each missing link: no application data module, no session manager, or no login
// result yet. Only a completed login result can grant the right, so before the login LogAction
// stays disabled.
bool CanAdmin() {
    if (!ApplicationData)
        return false;
    ThvSessionManager* session = ApplicationData->GetSessionManager();
    return session && session->LoginResult() && session->LoginResult()->CanAdmin;
}

// The two parts are joined as they are, with no separator put between them, so the separator has
// to come from the folder or the constant.
std::string LiveChatProgram() { return GetProgramFolder() + kLiveChatProgram; }

// A missing path and a folder of that name both answer false. The disk is asked on each call, so
// the answer follows the program being installed or removed while the window is open.
bool LiveChatExists() { return QFileInfo(Q(LiveChatProgram())).isFile(); }

// --- history entries

void SelectHistoryItem(std::int32_t index) {
    if (!ApplicationData)
        return;
    // The index was fixed when the menu was built, so it is checked again against the history as
    // it is at the click; an index that no longer exists does nothing.
    TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
    if (index < 0 || index >= history->Count())
        return;
    // The history's position moves to the entry first and its vehicle is selected afterwards. The
    // entry's Data carries the vehicle ID, narrowed here to 32 bits.
    history->SetItemIndex(index);
    SelectVehicleFromCommand(static_cast<std::int32_t>(history->Items(index)->Data()));
}

// Makes one menu entry for a history item. It checks neither the application data module nor the
// index, so callers must have done both. The menu is the action's parent and so owns it. With
// doubleAmpersands a caption "A & B" becomes "A && B", which Qt draws as a plain ampersand instead
// of taking it as a shortcut mark.
QAction* HistoryEntry(TMainForm& form, QMenu* menu, std::int32_t index, bool doubleAmpersands) {
    THistoryItem* item = ApplicationData->VehicleHistory().GetHistory()->Items(index);
    const std::string caption = doubleAmpersands ? DoubleAmpersands(item->Caption()) : item->Caption();
    auto* action = new QAction(Q(caption), menu);
    action->setIcon(form.ImageIcon(kHistoryImage));
    action->setData(index);
    // The mark by which GoToSubItemPopup later tells its history entries from the menu's fixed
    // commands.
    action->setProperty("HistoryEntry", true);
    // The lambda keeps the index by value, because the loop variable it came from is gone by the
    // time the entry is clicked.
    QObject::connect(action, &QAction::triggered, menu, Guarded([index] { SelectHistoryItem(index); }));
    return action;
}

void Popup(QMenu* menu, std::function<void()> build) {
    // aboutToShow comes just before each opening, so the menu is rebuilt from the current history
    // every time and nothing has to update it when the history changes.
    QObject::connect(menu, &QMenu::aboutToShow, menu, Guarded(std::move(build)));
}

// --- printer set-up

void PrinterSetup(TMainForm& form) {
    // The data module, print system and settings are used unchecked here. The command's enabling
    // rule, HasPrinter, covers the first two, and ExecuteAction runs that rule before the command.
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    TkbxSettings& settings = *ApplicationData->GetSettings();
    QPrinter& printer = print->ComponentPrinter().Printer();
    const std::string name = settings.ReadString("PrinterName", "");
    // With no stored name the printer stays as it is currently selected; the orientation below is
    // restored either way, portrait by default.
    if (!name.empty())
        print->ComponentPrinter().SelectPrinter(name);
    printer.setPageOrientation(settings.ReadBool("PrintPortrait", true) ? QPageLayout::Portrait
                                                                        : QPageLayout::Landscape);
    bool accepted = false;
    if (CommandSeams().PrinterSetupDialog) {
        accepted = CommandSeams().PrinterSetupDialog(printer);
    } else {
        QPrintDialog dialog(&printer, &form);
        dialog.setWindowTitle("Printer Setup");
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // On cancel the settings are not written, though the printer object keeps the stored printer
    // and orientation applied above.
    if (!accepted)
        return;
    // The name is read back from the print component, since the dialog may have changed the
    // selection. The orientation is kept as a yes or no for portrait, and the two values are
    // committed together.
    settings.WriteString("PrinterName", print->ComponentPrinter().SelectedPrinterName());
    settings.WriteBool("PrintPortrait", printer.pageLayout().orientation() == QPageLayout::Portrait);
    CommitAppSettings();
}

// The print system's HasPrinter is itself a replaceable function; when none is set the answer is
// false and the printer set-up stays disabled.
bool HasPrinter() {
    if (!ApplicationData)
        return false;
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    return print && (print->HasPrinter ? print->HasPrinter() : false);
}

// --- commands that show a page or a navigation group

void RegisterCommands(TMainForm& form) {
    // The handlers run long after this function returns, so they copy this pointer. The form
    // stores the handlers itself, so the pointer is good for as long as they are kept there.
    TMainForm* window = &form;
    const auto always = [](QAction& action) { action.setEnabled(true); };

    // --- file and history
    On(
        form, "PrinterSetupAction", [window] { PrinterSetup(*window); },
        [](QAction& action) { action.setEnabled(HasPrinter()); });
    On(
        form, "BackAction",
        [] {
            // The handler uses the data module unchecked and leans on the enabling rule below,
            // which is false without one.
            TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
            if (!history->CanGoBack())
                return;
            // GoBack moves the history's position and answers the new index, which is then used to
            // look up the vehicle. CanGoBack has to be tested first, because the result goes into
            // Items unchecked.
            const std::int32_t index = history->GoBack();
            SelectVehicleFromCommand(static_cast<std::int32_t>(history->Items(index)->Data()));
        },
        [](QAction& action) {
            // The module is tested first so the rule can also run while there is none, as in
            // start-up or shut-down.
            action.setEnabled(ApplicationData && ApplicationData->VehicleHistory().GetHistory()->CanGoBack());
        });
    On(
        form, "ForwardAction",
        [] {
            // The mirror of BackAction: the position moves forward one entry, then that entry's
            // vehicle is selected.
            TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
            if (!history->CanGoForward())
                return;
            const std::int32_t index = history->GoForward();
            SelectVehicleFromCommand(static_cast<std::int32_t>(history->Items(index)->Data()));
        },
        [](QAction& action) {
            action.setEnabled(ApplicationData && ApplicationData->VehicleHistory().GetHistory()->CanGoForward());
        });
    // The rule also sets the command visible on every update, which the shared "always" rule does
    // not do.
    form.SetActionHandlers(
        "HomePageAction", [window] { window->ShowPage(PageClassOf<THomePage>()); },
        [](QAction& action) {
            action.setVisible(true);
            action.setEnabled(true);
        });

    // --- interface styles (the look and feel keeps them)
    const std::pair<const char*, int> styles[] = {{"StandardAction", TLookAndFeel::kStyleStandard},
                                                  {"Office10Action", TLookAndFeel::kStyleOfficeXP},
                                                  {"Office11Action", TLookAndFeel::kStyle2003},
                                                  {"Office12Action", TLookAndFeel::kStyle2007}};
    for (const auto& [name, style] : styles) {
        // A lambda cannot capture a structured binding before C++20, so the style goes into an
        // ordinary variable that each handler copies.
        const int kind = style;
        On(
            form, name,
            [window, kind] {
                // The look and feel object is held by a pointer that starts out null, so both the
                // command and its check mark allow for its absence.
                if (window->LookAndFeel())
                    window->LookAndFeel()->ExecuteStyleCommand(kind);
            },
            [window, kind](QAction& action) {
                // The check mark is read from the look and feel at each update, not from the
                // click, so it is also right when the style was changed in another way.
                action.setChecked(window->LookAndFeel() && window->LookAndFeel()->IsStyleCommandChecked(kind));
            });
    }

    // --- tools
    On(
        form, "UpdatesAction",
        [] {
            if (CommandSeams().ShowUpdateWizard)
                CommandSeams().ShowUpdateWizard();
            else
                ShowUpdateWizard();
        },
        always);
    On(
        form, "UpdatedDataAction",
        [window] {
            // A set seam replaces the whole command, so neither the form nor its loading runs.
            if (CommandSeams().ShowUpdatedData) {
                CommandSeams().ShowUpdatedData();
                return;
            }
            TUpdatedDataForm statistics(window); // a failed load raises before anything is shown
            statistics.exec();
        },
        always);
    On(
        form, "OptionsAction",
        [] {
            if (CommandSeams().ShowOptions)
                CommandSeams().ShowOptions();
            else
                ShowOptionsDialog();
        },
        always);
    // The method-call log is for administrators only, by its shortcut too.
    On(
        form, "LogAction", [window] { window->SetLogPanelVisible(!window->LogPanelVisible()); },
        [window](QAction& action) {
            // The right is asked anew at each update, so it follows the current login result. The
            // check mark mirrors the panel itself and stays right when the panel is closed by
            // other means.
            action.setEnabled(CanAdmin());
            action.setChecked(window->LogPanelVisible());
        });

    // --- help and support
    On(
        form, "HelpAction", [window] { RibbonHelpButtonClick(*window); }, always);
    On(
        form, "ContactInfoAction", [] { ShowApplicationHelp(kContactInfoHelpContext); }, always);
    On(
        form, "WebsiteAction", [] { OpenUrl(kMakerWebSiteAddress); }, always);
    On(
        form, "ApplicationSupportAction",
        [] { SendSupportMail(kSoftwareSupportAddress, "Application Support Inquiry"); }, always);
    On(
        form, "VehicleSupportAction",
        [] {
            // For a loaded vehicle of year 2012 the subject becomes "Vehicle Support Inquiry -
            // 2012" followed by make, model, body type and any trim. With none loaded it stays as
            // it is here.
            std::string subject = "Vehicle Support Inquiry";
            if (ApplicationData->VehicleLoaded())
                subject += " - " + LoadedVehicleDescription();
            SendSupportMail(kVehicleSupportAddress, subject);
        },
        always);
    On(
        form, "SubmitSolutionAction",
        [] {
            std::string subject = "MERA Solution Suggestion";
            if (ApplicationData->VehicleLoaded())
                subject += " - " + LoadedVehicleDescription();
            SendSupportMail(kSolutionsAddress, subject);
        },
        always);
    On(
        form, "CorvialAction",
        [] {
            // The file is looked for again at the click, since it may have gone since the last
            // update.
            if (!LiveChatExists())
                return;
            if (CommandSeams().RunProgram)
                CommandSeams().RunProgram(LiveChatProgram(), GetProgramFolder());
            else
                RunProcess(LiveChatProgram(), {}, false, GetProgramFolder());
        },
        [](QAction& action) {
            // One lookup serves both settings, so they cannot disagree: without the program the
            // command is hidden as well as disabled.
            const bool exists = LiveChatExists();
            action.setVisible(exists);
            action.setEnabled(exists);
        });
    On(
        form, "MECPAction", [] { OpenUrl(kMECPDocumentsAddress); }, always);
    On(
        form, "AboutAction",
        [window] {
            if (CommandSeams().ShowAbout) {
                CommandSeams().ShowAbout();
                return;
            }
            TAboutForm about(window);
            about.exec();
        },
        always);
}

void RegisterMenus(TMainForm& form) {
    // The menus and the recent vehicles pane must exist by now, because their signals are
    // connected at once. The drop-down contents are not built here but at each opening.
    TMainForm* window = &form;
    Popup(form.BackPopup(), [window] { BackPopupPopup(*window); });
    Popup(form.ForwardPopup(), [window] { ForwardPopupPopup(*window); });
    Popup(form.GoToMenu(), [window] { GoToSubItemPopup(*window); });
    Popup(form.ApplicationMenu(), [window] { ApplicationMenuPopup(*window); });
    QObject::connect(form.RecentVehiclesPane(), &QListWidget::itemClicked, &form,
                     Guarded([window](QListWidgetItem* item) {
                         // The click gives the item, while the handler takes a row, so the row is
                         // looked up in the pane at that moment.
                         ApplicationMenuExtraPaneItemClick(*window, window->RecentVehiclesPane()->row(item));
                     }));
}

} // namespace

// ---------------------------------------------------------------------------
// Entry points

TCommandSeams& CommandSeams() {
    // Built on first use and shared by the whole program, so a function set here takes effect at
    // the next call. The commands in this unit test for a set function and otherwise do the real
    // work.
    static TCommandSeams seams;
    return seams;
}

// Answers whether something was opened. Web and mail addresses go straight to the desktop;
// whatever else comes must name an existing file, so another scheme or a folder answers false.
bool OpenUrl(const std::string& url) {
    if (CommandSeams().OpenUrl)
        return CommandSeams().OpenUrl(url);
    // Strict parsing refuses a malformed address instead of repairing it.
    const QUrl address(Q(url), QUrl::StrictMode);
    if (!address.isValid())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        return QDesktopServices::openUrl(address);
    const QString file = address.isLocalFile() ? address.toLocalFile() : Q(url);
    if (!QFileInfo(file).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void ShowApplicationHelp(int context) { ShowHelpContext(context); }

TDateTime CommandNow() { return CommandSeams().Now ? CommandSeams().Now() : LocalNow(); }

int ScreenLogicalDpi() {
    // Falls back to 96 when there is no screen. A fractional value is rounded to the nearest whole
    // number, so 95.6 gives 96.
    if (CommandSeams().ScreenLogicalDpi)
        return CommandSeams().ScreenLogicalDpi();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

std::uint64_t CommandTickCount() {
    if (CommandSeams().TickCount)
        return CommandSeams().TickCount();
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so differences between two
    // readings are reliable; a single reading says nothing about the time of day.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ---------------------------------------------------------------------------
// Vehicle selection

void SelectVehicleFromCommand(std::int32_t vehicleId) {
    // Without an application data module the request is dropped silently.
    if (ApplicationData)
        ApplicationData->SelectVehicle(vehicleId);
}

void SelectVehicleByCorrelatedIdFromCommand(std::int32_t companyId, std::int32_t correlatedId) {
    if (ApplicationData)
        ApplicationData->SelectVehicleByCorrelatedId(companyId, correlatedId);
}

std::string LoadedVehicleDescription() {
    if (!ApplicationData)
        return std::string();
    hvVehicle2* vehicle = ApplicationData->GetCurrentVehicle();
    // A negative ID means no vehicle is loaded and gives an empty text, just as a missing vehicle
    // or data module does.
    if (!vehicle || vehicle->VehicleID < 0)
        return std::string();
    std::string text = Format("%d %s %s %s", vehicle->Year, vehicle->GetMake()->Make.c_str(),
                              vehicle->GetModel()->Model.c_str(), vehicle->GetBodyType()->BodyType.c_str());
    // The trim brings its own leading space, so a vehicle without one leaves no space at the end.
    if (!vehicle->Trim.empty())
        text += " " + vehicle->Trim;
    return text;
}

// ---------------------------------------------------------------------------
// Support mail

std::string SupportMailAddress(const std::string& address, const std::string& subject, const std::string& body) {
    // Only the subject is encoded here. The body goes in as given and must already be encoded: a
    // bare "&" in it would begin another mail field, and a malformed address is refused by
    // OpenUrl's strict parsing.
    return "mailto:" + address + "?subject=" + EncodeMailParameter(subject) + "&body=" + body;
}

// Asks the desktop which program handles mailto links. Without the xdg-mime tool, or when it
// fails, the answer is false and SendSupportMail shows the address instead.
bool HasMailProgram() {
    if (CommandSeams().HasMailProgram)
        return CommandSeams().HasMailProgram();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // The calling thread waits here, so the wait is bounded: 3 seconds for the answer, then up to
    // 1 more for the killed process to end, so that it is not still running when its QProcess is
    // destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // A successful exit alone is not enough: the query can succeed and print nothing when no
    // handler is set.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

void SendSupportMail(const std::string& address, const std::string& subject) {
    std::string body;
    // Without a data module the body stays empty and the mail is still offered.
    if (ApplicationData)
        ApplicationData->GetSupportMailBody(body);
    // The address is tried only when a mail program is known. If there is none, or opening fails,
    // the dialog below takes over, so the user gets either a mail window or the address.
    if (HasMailProgram() && OpenUrl(SupportMailAddress(address, subject, body)))
        return;
    // Without a mail program the user writes from wherever they mail: the
    // address and subject to copy.
    constexpr int kCopyAddress = 100;
    TTaskDialogOptions options;
    options.Name = "SupportMailDialog";
    options.Title = "Support";
    options.MainIcon = TTaskDialogIcon::Information;
    options.MainInstruction = "No mail program is set up on this computer.";
    options.Content = Format("Please write to %s with the subject \"%s\".", address.c_str(), subject.c_str());
    // The button's own result, 100, is what Execute is compared with below; OK or any other way
    // out leaves the clipboard alone.
    options.Buttons = {{"Copy Address", "", kCopyAddress}};
    options.CommonButtons = tcbOk;
    options.DefaultButton = mrOk;
    TTaskDialog dialog(options, MainForm);
    if (dialog.Execute() == kCopyAddress)
        QGuiApplication::clipboard()->setText(Q(address));
}

// ---------------------------------------------------------------------------
// Menus

void BackPopupPopup(TMainForm& form) {
    QMenu* menu = form.BackPopup();
    // Clearing also deletes the entries of the last opening, since the menu is their parent. It
    // comes before the test for the data module, so no old entries remain when there is none.
    menu->clear();
    if (!ApplicationData)
        return;
    TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
    const std::int32_t current = history->ItemIndex();
    // Runs from the nearest entry back to the oldest and stops after kHistoryMenuLimit entries. At
    // position 3, with a limit of at least 3, the menu lists 2, 1, 0; at position 0 or below it
    // stays empty.
    for (std::int32_t i = current - 1; i >= 0 && current - i <= kHistoryMenuLimit; --i)
        menu->addAction(HistoryEntry(form, menu, i, true));
}

void ForwardPopupPopup(TMainForm& form) {
    QMenu* menu = form.ForwardPopup();
    menu->clear();
    if (!ApplicationData)
        return;
    TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
    const std::int32_t current = history->ItemIndex();
    // Nearest entry first again. With 6 entries and position 3 the menu lists 4 and 5, as far as
    // the limit allows; at the last entry it stays empty.
    for (std::int32_t i = current + 1; i < history->Count() && i - current <= kHistoryMenuLimit; ++i)
        menu->addAction(HistoryEntry(form, menu, i, true));
}

void GoToSubItemPopup(TMainForm& form) {
    QMenu* menu = form.GoToMenu();
    // This menu also holds fixed commands, so only the marked actions are removed, where the Back
    // and Forward menus are simply cleared. The loop walks a list returned by value, so removing
    // actions from the menu does not disturb it.
    for (QAction* action : menu->actions())
        if (action->property("HistoryEntry").toBool()) {
            menu->removeAction(action);
            delete action;
        }
    if (!ApplicationData)
        return;
    TkbxHistory* history = ApplicationData->VehicleHistory().GetHistory();
    if (history->Count() == 0)
        return;
    // Keeps the position inside the list, so -1 becomes 0. The empty history has to be left out
    // before this, since clamp needs its upper bound not to be below its lower one.
    const std::int32_t current = std::clamp(history->ItemIndex(), 0, history->Count() - 1);
    QAction* separator = menu->addSeparator();
    // The separator carries the mark too, or one more would pile up at every opening.
    separator->setProperty("HistoryEntry", true);
    // Here the entries run in history order, oldest at the top. The max keeps the start from going
    // negative: at position 2 with a limit of 4 it would be -2 and becomes 0.
    for (std::int32_t i = std::max(0, current - kGoToEarlierLimit); i < current; ++i) {
        QAction* entry = HistoryEntry(form, menu, i, false);
        entry->setCheckable(true);
        menu->addAction(entry);
    }
    QAction* now = HistoryEntry(form, menu, current, false);
    now->setCheckable(true);
    // The current entry alone is checked; the others are checkable but unmarked.
    now->setChecked(true);
    menu->addAction(now);
    for (std::int32_t i = current + 1; i < history->Count() && i - current <= kHistoryMenuLimit; ++i) {
        QAction* entry = HistoryEntry(form, menu, i, false);
        entry->setCheckable(true);
        menu->addAction(entry);
    }
}

void ApplicationMenuPopup(TMainForm& form) {
    QListWidget* pane = form.RecentVehiclesPane();
    pane->setUpdatesEnabled(false);
    // Turns painting back on at every way out, the early return and an exception included;
    // otherwise the pane would stay frozen.
    struct TUnlock {
        QListWidget* Pane;
        ~TUnlock() { Pane->setUpdatesEnabled(true); }
    } unlock{pane};
    pane->clear();
    if (!ApplicationData)
        return;
    const std::vector<TRecentVehicle>& recent = ApplicationData->VehicleHistory().RecentVehicles();
    // Counts down with an unsigned index: the test comes before the decrement, so 3 lines give 2,
    // 1, 0 and an empty list gives no pass at all.
    for (std::size_t i = recent.size(); i-- > 0;) {
        const QString title = Q(recent[i].Title);
        if (!pane->findItems(title, Qt::MatchExactly).isEmpty())
            continue;
        // Giving the pane as parent appends the item and makes the pane its owner, so the next
        // clear deletes it.
        auto* item = new QListWidgetItem(CellText(title), pane);
        // The line the item stands for, so a click always finds its vehicle.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
}

void ApplicationMenuExtraPaneItemClick(TMainForm& form, int index) {
    // The row must exist before item() is used on it; a row of -1, Qt's answer for an item not in
    // the list, ends here.
    if (!ApplicationData || index < 0 || index >= form.RecentVehiclesPane()->count())
        return;
    const std::vector<TRecentVehicle>& recent = ApplicationData->VehicleHistory().RecentVehicles();
    const std::size_t line = form.RecentVehiclesPane()->item(index)->data(Qt::UserRole).toULongLong();
    if (line >= recent.size())
        return;
    // The list is held by reference, so the ID is copied out before the menu closes and the
    // selection runs, either of which might change the list.
    const std::int32_t vehicleId = recent[line].VehicleId;
    // A click in a list is not a menu command, so the menu has to be closed explicitly.
    form.ApplicationMenu()->close();
    SelectVehicleFromCommand(vehicleId);
}

void RibbonHelpButtonClick(TMainForm&) { ShowApplicationHelp(0); }

void HelpKeyPressed(TMainForm& form) {
    // The help context is worked out at the key press from the focused control, the window and the
    // active page.
    ShowApplicationHelp(TBasePage::FocusedHelpContext(QApplication::focusWidget(), &form, form.GetActivePage()));
}

// ---------------------------------------------------------------------------

void RegisterMainCommands(TMainForm& form) {
    // Call this once, after the window's actions, menus and recent vehicles pane are built. A
    // second call would connect the menus again, and each opening would then build its contents
    // twice.
    RegisterCommands(form);
    RegisterMenus(form);
    RegisterMainMessages(form);
}

} // namespace torvane
