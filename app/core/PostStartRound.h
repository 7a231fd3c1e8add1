#pragma once
// TPostStartRound: the checks after the main window's first activation and
// the desktop alert they show, with the click actions of its items. The
// application data module holds the one round (PostStartRound()).
#include <string>

namespace torvane {

class IApplicationUi;
class TApplicationData;

class TPostStartRound {
public:
    // Both outlive the round; the module's settings and session are asked on
    // use.
    TPostStartRound(TApplicationData& data, IApplicationUi& ui);
    TPostStartRound(const TPostStartRound&) = delete;
    TPostStartRound& operator=(const TPostStartRound&) = delete;

    // Hands the alert's items (the round's own and the contributed ones,
    // DesktopAlertItems.h) to the user interface.
    void SetUpDesktopAlert();
    // In this order: the weekly update check, large fonts, outdated system,
    // then the checks the features contribute (PostStartChecks.h). A failed
    // update check raises; the remaining checks are then skipped and
    // "LastUpdateCheck" stays.
    void Run();
    // The update check when the last one is 7 or more whole days old.
    void CheckForUpdatesWeekly();
    // Asks the update service; alert 3 when it offers a newer version.
    void CheckForUpdates();
    void CheckLargeFonts();
    void CheckOutdatedWindows();
    // A click on a shown entry of the desktop alert, by its number (the
    // round's own items or a contributed one).
    void DesktopAlertClicked(int index);
    // The click actions of the round's own desktop alert items.
    void DesktopAlertAlerts3Click();
    void DesktopAlertAlerts5Click();
    // The update the last check found, until its alert is clicked.
    const std::string& UpdateVersion() const { return FUpdateVersion; }
    const std::string& UpdateDownloadUrl() const { return FUpdateDownloadUrl; }
    const std::string& UpdateWhatsNew() const { return FUpdateWhatsNew; }

private:
    TApplicationData& FData;
    IApplicationUi& FUi;
    std::string FUpdateDownloadUrl, FUpdateVersion, FUpdateWhatsNew;
};

} // namespace torvane
