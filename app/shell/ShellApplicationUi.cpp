/*
 * Gives the application's core its user interface: splash status, dialogs, desktop alerts,
 * printing, grid services and commands of the main window. The latest object constructed is the
 * current one, through which GetDesktopAlert finds the alert window. The alert, the print system
 * and the grid services are built when first asked for and owned here; the last two also need
 * ApplicationData to exist. Calls that need the splash or main window do nothing while that window
 * is absent.
 */
#include "ShellApplicationUi.h"

#include <QDialog>

#include "app/core/AppFolders.h"
#include "app/core/PostStartRound.h"
#include "app/core/dmApplication.h"
#include "app/kit/DesktopAlert.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridServices.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/WatermarkPictures.h"
#include "app/shell/fLogin.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "app/shell/fSplash.h"
#include "app/updates/fUpdates.h"

namespace torvane {

namespace {

// Returns a reference to the pointer, so the constructor and destructor can assign through it.
TShellApplicationUi*& CurrentUi() {
    static TShellApplicationUi* current = nullptr;
    return current;
}

} // namespace

TDesktopAlert* GetDesktopAlert() { return CurrentUi() ? CurrentUi()->DesktopAlert() : nullptr; }

// The image lists come as functions and are not fetched here, but when the desktop alert is first
// built.
TShellApplicationUi::TShellApplicationUi(QWidget* popupParent, std::function<TImageList*()> images16,
                                         std::function<TImageList*()> images32)
    : popupParent_(popupParent), images16_(std::move(images16)), images32_(std::move(images32)) {
    InstallExceptionDialog();
    CurrentUi() = this;
}

TShellApplicationUi::~TShellApplicationUi() {
    // If a newer object has taken over in the meantime, it stays current when this older one goes.
    if (CurrentUi() == this)
        CurrentUi() = nullptr;
}

// Builds the alert once and sets it up; later calls return the same window, which stays owned by
// this object.
TDesktopAlert* TShellApplicationUi::DesktopAlert() {
    if (!desktopAlert_) {
        desktopAlert_ = std::make_unique<TDesktopAlert>();
        desktopAlert_->SetDuration(15);
        desktopAlert_->SetTransparency(10);
        // Either function may be empty, and calling an empty std::function would throw.
        if (images32_)
            desktopAlert_->SetImages(images32_());
        if (images16_)
            desktopAlert_->SetButtonImages(images16_());
    }
    return desktopAlert_.get();
}

void TShellApplicationUi::SetSplashStatus(const std::string& text) {
    if (SplashForm != nullptr)
        SplashForm->SetStatus(text);
}

void TShellApplicationUi::SetSplashProgress(int value) {
    if (SplashForm != nullptr)
        SplashForm->SetProgress(value);
}

TInternetChoice TShellApplicationUi::AskInternetConnection() {
    TTaskDialogOptions options;
    options.Name = "InternetDialog";
    options.Title = "Internet Connection";
    options.MainInstruction = "An Internet Connection is Required";
    options.Content = "An Internet connection is required in order for this program to operate.";
    options.MainIcon = TTaskDialogIcon::Error;
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {
        {"Abort", "Stop trying to open the application. I cannot connect to the Internet.", mrAbort, true, false},
        {"Retry", "Please check again to see if I am online.", mrRetry, false, false},
        {"Ignore", "I am certain I am online, and would like to continue opening the application.", mrIgnore, false,
         false},
    };
    // The dialog blocks until it is answered; the result is the button's mr value, mapped below to
    // a choice.
    TTaskDialog dialog(options, PopupParent());
    // Any answer but Abort and Ignore probes again.
    switch (dialog.Execute()) {
    case mrAbort:
        return TInternetChoice::Abort;
    case mrIgnore:
        return TInternetChoice::Ignore;
    default:
        return TInternetChoice::Retry;
    }
}

void TShellApplicationUi::RunLoginDialog(TApplicationData& data) {
    TLoginForm form(data, PopupParent());
    form.Execute();
}

void TShellApplicationUi::ShowMessage(const std::string& text, TUiMessageKind kind) {
    switch (kind) {
    case TUiMessageKind::Error:
        ShowError(text, PopupParent());
        break;
    case TUiMessageKind::Warning:
        MessageDlg(text, TMsgDlgType::mtWarning, tcbOk, PopupParent());
        break;
    case TUiMessageKind::Information:
        MessageDlg(text, TMsgDlgType::mtInformation, tcbOk, PopupParent());
        break;
    }
}

void TShellApplicationUi::SetUpDesktopAlert(TPostStartRound& round, const std::vector<TDesktopAlertEntry>& entries) {
    TDesktopAlert* alert = DesktopAlert();
    for (const TDesktopAlertEntry& entry : entries) {
        TDesktopAlertItem& item = alert->Item(entry.Index);
        item.ImageIndex = entry.ImageIndex;
        item.Caption = entry.Caption;
        item.Text = entry.Text;
        // The click handler outlives this loop and the caller's entries, so it keeps its own copy
        // of the index and not a reference to entry.
        const int index = entry.Index;
        // The handler compares this address with the live round before it uses it, so a pointer to
        // a round that has gone is never followed.
        TPostStartRound* owner = &round;
        item.OnClick = [owner, index] {
            // The module may be gone by the time a late alert is clicked.
            if (ApplicationData && &ApplicationData->PostStartRound() == owner)
                owner->DesktopAlertClicked(index);
        };
    }
}

void TShellApplicationUi::ShowDesktopAlert(int index, const std::string& caption, const std::string& text) {
    // With both texts empty the item appears as SetUpDesktopAlert filled it. If just one is given,
    // both are passed on, the empty one included.
    if (caption.empty() && text.empty())
        DesktopAlert()->Show(index);
    else
        DesktopAlert()->Show(index, caption, text);
}

// Returns null as long as ApplicationData is missing and nothing was built yet. That is not
// remembered, so a later call tries again.
TPrintSystem* TShellApplicationUi::GetPrintSystem() {
    if (!printSystem_ && ApplicationData != nullptr)
        printSystem_ =
            std::make_unique<TPrintSystem>(*ApplicationData->GetSettings(), AppPrintingFolder(), PopupParent());
    return printSystem_.get();
}

// Loading may build the print system, unlike saving.
void TShellApplicationUi::LoadPrintSettings(bool defaultsRestored) {
    if (TPrintSystem* print = GetPrintSystem())
        print->LoadPrintSettings(defaultsRestored);
}

void TShellApplicationUi::SavePrintSettings() {
    // Tests the member and not GetPrintSystem(), so that saving does not build a print system that
    // nobody has used.
    if (printSystem_)
        printSystem_->SavePrintSettings();
}

// Pointers handed out earlier are invalid after this. The next GetPrintSystem call builds a new
// print system if ApplicationData still exists.
void TShellApplicationUi::FreePrintSystem() { printSystem_.reset(); }

// Follows the pattern of GetPrintSystem. The restored-defaults flag and the watermark pictures are
// set only when the object is built, before any caller sees it.
TGridServices* TShellApplicationUi::GetGridServices() {
    if (!gridServices_ && ApplicationData != nullptr) {
        gridServices_ = std::make_unique<TGridServices>(*ApplicationData->GetSettings(), AppDataFolder());
        gridServices_->SetDefaultsRestored(ApplicationData->DefaultsRestored());
        FillWatermarkPictures(gridServices_->ImageCollection());
    }
    return gridServices_.get();
}

// As with the print system, a later request builds the services afresh, with the flag and pictures
// set again.
void TShellApplicationUi::FreeGridServices() { gridServices_.reset(); }

TDateTime TShellApplicationUi::Now() { return CommandNow(); }

// The namespace is needed: without it the name would mean this method, which would call itself
// without end. OpenUrl below does the same.
int TShellApplicationUi::ScreenLogicalDpi() { return torvane::ScreenLogicalDpi(); }

void TShellApplicationUi::ShowHelp(int context) { ShowApplicationHelp(context); }

void TShellApplicationUi::OpenUrl(const std::string& url) { torvane::OpenUrl(url); }

void TShellApplicationUi::ExecuteAction(const std::string& actionName) {
    // The command is dropped silently when there is no main window yet or any more.
    if (MainForm)
        MainForm->ExecuteAction(actionName);
}

void TShellApplicationUi::ShowAvailableUpdate(const std::string& version, const std::string& downloadUrl,
                                              const std::string& whatsNew) {
    // A function set in CommandSeams takes the place of the update wizard and gets the same three
    // values.
    if (CommandSeams().ShowAvailableUpdate)
        CommandSeams().ShowAvailableUpdate(version, downloadUrl, whatsNew);
    else
        ShowUpdateWizard(version, downloadUrl, whatsNew);
}

} // namespace torvane
