#pragma once
// IApplicationUi: what the application data module asks of the user
// interface. The data module is plain C++; every window it opens, every
// question it asks and every alert it raises goes through this interface,
// which the main-window shell implements. The base class asks nobody: it
// shows nothing and answers the choice that changes nothing, so the module
// runs without windows (tests, tools).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

class TApplicationData;
class TGridServices;
class TPostStartRound;
class TPrintSystem;

// How a message is shown.
enum class TUiMessageKind { Information, Warning, Error };

// The user's answer when the content host cannot be reached at start.
enum class TInternetChoice { Abort, Retry, Ignore };

// One entry of the desktop alert: its number, picture and texts.
struct TDesktopAlertEntry {
    int Index = 0;
    int ImageIndex = -1;
    std::string Caption;
    std::string Text;
};

class IApplicationUi {
public:
    virtual ~IApplicationUi() = default;

    // Start-up progress on the splash screen.
    virtual void SetSplashStatus(const std::string& /*text*/) {}
    virtual void SetSplashProgress(int /*value*/) {}

    // The content host did not answer: Abort, Retry or Ignore.
    virtual TInternetChoice AskInternetConnection() { return TInternetChoice::Abort; }
    // The login dialog, until the user logs in or cancels.
    virtual void RunLoginDialog(TApplicationData& /*data*/) {}
    // A message with an OK button.
    virtual void ShowMessage(const std::string& /*text*/, TUiMessageKind /*kind*/) {}

    // The desktop alert: its entries are set once; a click on a shown entry
    // reaches TPostStartRound::DesktopAlertClicked. Caption and text, when
    // not empty, replace the entry's own for this showing.
    virtual void SetUpDesktopAlert(TPostStartRound& /*round*/, const std::vector<TDesktopAlertEntry>& /*entries*/) {}
    virtual void ShowDesktopAlert(int /*index*/, const std::string& /*caption*/ = {},
                                  const std::string& /*text*/ = {}) {}

    // The printer, print styles and preview settings, kept under the
    // printing folder and the given settings key of the application's store.
    virtual TPrintSystem* GetPrintSystem() { return nullptr; }
    virtual void LoadPrintSettings(bool /*defaultsRestored*/) {}
    virtual void SavePrintSettings() {}
    virtual void FreePrintSystem() {}
    // The pages' grid layouts, customisation switch and watermarks, kept
    // below the application data folder.
    virtual TGridServices* GetGridServices() { return nullptr; }
    virtual void FreeGridServices() {}

    // The time the checks and commands go by (tests set it).
    virtual TDateTime Now();
    // The screen's logical pixels per inch (96 when there is no screen).
    virtual int ScreenLogicalDpi() { return 96; }
    // Shows the help topic of a context id.
    virtual void ShowHelp(int /*context*/) {}
    // Opens a web address in the desktop's browser.
    virtual void OpenUrl(const std::string& /*url*/) {}
    // Runs a main-window command by its action name.
    virtual void ExecuteAction(const std::string& /*actionName*/) {}
    // Offers an update found by the update check (the update wizard).
    virtual void ShowAvailableUpdate(const std::string& /*version*/, const std::string& /*downloadUrl*/,
                                     const std::string& /*whatsNew*/) {}
};

} // namespace torvane
