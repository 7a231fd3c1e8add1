#pragma once
// TShellApplicationUi: the windows behind the application data module's
// questions and messages: the splash screen's progress, the Internet
// dialog, the login and add-favourite dialogs, message boxes, the desktop
// alert, the print system, help, web addresses and the update wizard. The
// main window owns one and hands it to the module it creates; tests that
// create the module alone may do the same.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/core/ApplicationUi.h"

namespace torvane {

class TDesktopAlert;
class TImageList;

class TShellApplicationUi : public IApplicationUi {
public:
    // popupParent: the window the dialogs belong to (the main window; may be
    // null). The image lists give the desktop alert its pictures.
    explicit TShellApplicationUi(QWidget* popupParent, std::function<TImageList*()> images16 = {},
                                 std::function<TImageList*()> images32 = {});
    ~TShellApplicationUi() override;
    TShellApplicationUi(const TShellApplicationUi&) = delete;
    TShellApplicationUi& operator=(const TShellApplicationUi&) = delete;

    // The one desktop alert component (created on first use).
    TDesktopAlert* DesktopAlert();
    QWidget* PopupParent() const { return popupParent_.data(); }

    void SetSplashStatus(const std::string& text) override;
    void SetSplashProgress(int value) override;
    TInternetChoice AskInternetConnection() override;
    void RunLoginDialog(TApplicationData& data) override;
    void ShowMessage(const std::string& text, TUiMessageKind kind) override;
    void SetUpDesktopAlert(TPostStartRound& round, const std::vector<TDesktopAlertEntry>& entries) override;
    void ShowDesktopAlert(int index, const std::string& caption, const std::string& text) override;
    TPrintSystem* GetPrintSystem() override;
    void LoadPrintSettings(bool defaultsRestored) override;
    void SavePrintSettings() override;
    void FreePrintSystem() override;
    TGridServices* GetGridServices() override;
    void FreeGridServices() override;
    TDateTime Now() override;
    int ScreenLogicalDpi() override;
    void ShowHelp(int context) override;
    void OpenUrl(const std::string& url) override;
    void ExecuteAction(const std::string& actionName) override;
    void ShowAvailableUpdate(const std::string& version, const std::string& downloadUrl,
                             const std::string& whatsNew) override;

private:
    QPointer<QWidget> popupParent_;
    std::function<TImageList*()> images16_;
    std::function<TImageList*()> images32_;
    std::unique_ptr<TDesktopAlert> desktopAlert_;
    std::unique_ptr<TPrintSystem> printSystem_;
    std::unique_ptr<TGridServices> gridServices_;
};

// The desktop alert of the application data module's user interface (null
// while there is none).
TDesktopAlert* GetDesktopAlert();

} // namespace torvane
