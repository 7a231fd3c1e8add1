#pragma once
// The main window's commands and messages: the effect and the enabling rule
// of every command, the history, favourites and recent-vehicle menus, the
// support mail, and the handlers of the window's own messages (0x800 and
// 0x807 to 0x809, 0x814; the scheduling desk handles 0x801 to 0x806).
//
// RegisterMainCommands attaches all of them to a main window (the window
// calls it once while it is built).
//
// The features' commands come with their contributions (app/shell/Modules.h);
// what the shell's own commands need of the environment goes through
// replaceable entry points (CommandSeams), which tests replace to
// watch what a command does.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SysUtils.h"

#include "app/core/AppAddresses.h"

class QPrinter;
class QWidget;

namespace torvane {

class TMainForm;
class TBasePage;

// The live-chat program beside the program ("<program folder>Wenlo.exe").
inline constexpr const char* kLiveChatProgram = "Wenlo.exe";

// The help context the contact command asks for (the alerts' are the data
// module's).
inline constexpr int kContactInfoHelpContext = 28;

// At most this many history entries in the Back and Forward menus, and
// earlier entries in the Go To menu.
inline constexpr int kHistoryMenuLimit = 10;
inline constexpr int kGoToEarlierLimit = 8;
// The image of history and favourite entries.
inline constexpr int kHistoryImage = 35;

// The least time between two refits of the tabular groups (message 0x809).
inline constexpr std::uint64_t kRefitIntervalMs = 1000;

// --- entry points of other parts and of the environment. Each member may be
// replaced (tests); an empty member falls back to the built-in behaviour
// given in its comment.
struct TCommandSeams {
    // Opens an address with the desktop (the shell's "open"): only http,
    // https and mailto addresses and existing local files; answers whether
    // it was handed over. Built in: QDesktopServices.
    std::function<bool(const std::string& url)> OpenUrl;
    // Application Options. Built in: the options dialog (ShowOptionsDialog).
    std::function<void()> ShowOptions;
    // Check for Updates. Built in: the update wizard from its first page.
    std::function<void()> ShowUpdateWizard;
    // The update alert's click. Built in: the update wizard on its "New
    // Updates Available" page with the answer of the silent check.
    std::function<void(const std::string& version, const std::string& downloadUrl, const std::string& whatsNew)>
        ShowAvailableUpdate;
    // The About box. Built in: TAboutForm over the main window.
    std::function<void()> ShowAbout;
    // Updated Data Statistics. Built in: TUpdatedDataForm over the main
    // window.
    std::function<void()> ShowUpdatedData;
    // The printer set-up dialog on the printer; answers OK. Built in: the
    // print dialog over the main window.
    std::function<bool(QPrinter& printer)> PrinterSetupDialog;
    // Starts a program with its folder as working folder, not waiting.
    // Built in: RunProcess.
    std::function<void(const std::string& program, const std::string& folder)> RunProgram;
    // The local date and time now. Built in: the clock.
    std::function<TDateTime()> Now;
    // The screen's logical pixels per inch. Built in: the primary screen's.
    std::function<int()> ScreenLogicalDpi;
    // A millisecond tick count. Built in: a steady clock.
    std::function<std::uint64_t()> TickCount;
    // Whether the desktop has a program for "mailto:" addresses. Built in:
    // the desktop's default handler as xdg-mime reports it.
    std::function<bool()> HasMailProgram;
};

// The process-wide entry points.
TCommandSeams& CommandSeams();

// The built-in or replaced behaviour of each entry point.
bool OpenUrl(const std::string& url);
bool HasMailProgram();
// The application's help for a context (0: the help file itself), through
// the application's help handler (ShowHelpContext).
void ShowApplicationHelp(int context);
TDateTime CommandNow();
int ScreenLogicalDpi();
std::uint64_t CommandTickCount();

// A tabular attribute group frame: it posts message 0x809 with itself as
// WParam after resizing. Only frames alive when the message runs are refit.
class ITabularInfoFrame {
public:
    ITabularInfoFrame();
    virtual ~ITabularInfoFrame();
    ITabularInfoFrame(const ITabularInfoFrame&) = delete;
    ITabularInfoFrame& operator=(const ITabularInfoFrame&) = delete;
    virtual void RefitGroups() = 0;
    // The frame behind a message's WParam while it lives; null otherwise.
    static ITabularInfoFrame* FromMessageParam(std::intptr_t wParam);
    std::intptr_t MessageParam() { return reinterpret_cast<std::intptr_t>(this); }
};

// --- the commands and messages

// Attaches every command's effect and enabling rule, the history,
// favourites and recent-vehicle menus and the message handlers to the
// window. Called once by the window while it is built.
void RegisterMainCommands(TMainForm& form);
// Support mail: "mailto:" + Address + "?subject=" + the encoded subject +
// "&body=" + the application data module's support-mail body, handed to the
// desktop.
void SendSupportMail(const std::string& address, const std::string& subject);
std::string SupportMailAddress(const std::string& address, const std::string& subject, const std::string& body);

// The menus built each time they drop down.
void BackPopupPopup(TMainForm& form);
void ForwardPopupPopup(TMainForm& form);
void GoToSubItemPopup(TMainForm& form);
void ApplicationMenuPopup(TMainForm& form);
// A click on the k-th item of the recent vehicles pane.
void ApplicationMenuExtraPaneItemClick(TMainForm& form, int index);
// The Help command's effect, also that of the ribbon's help button.
void RibbonHelpButtonClick(TMainForm& form);
// F1: the help of the active page's context, or the Help command's effect
// where the page has none.
void HelpKeyPressed(TMainForm& form);

// Selects a vehicle through the application data module (the history,
// favourites and recent-vehicle commands, message 0x814).
void SelectVehicleFromCommand(std::int32_t vehicleId);
void SelectVehicleByCorrelatedIdFromCommand(std::int32_t companyId, std::int32_t correlatedId);

// "%d %s %s %s" with year, make, model and body type of the loaded vehicle,
// then " " and the trim when there is one; empty without a loaded vehicle.
std::string LoadedVehicleDescription();

// The shell's message handlers (registered under their numbers by
// RegisterMainCommands; the features register theirs from a WindowBuilt
// hook with TMainForm::SetMessageHandler). The first activation's message
// shows the defaults-restored message, runs the PostStart hooks, then the
// post-start checks.
void HandlePostStart(TMainForm& form);
void HandleOffline(TMainForm& form);
void HandleRefitGroups(TMainForm& form, std::intptr_t frame);
void HandleSelectVehicle(TMainForm& form, std::intptr_t wParam, std::intptr_t lParam);
// Attaches the handlers above to the window's messages.
void RegisterMainMessages(TMainForm& form);
// After an error struck during a long operation: enables the active window
// again and ends a pending wait cursor (the handlers of failure messages
// call it first).
void RecoverFromFailedOperation();

} // namespace torvane
