#pragma once
// TUpdatesForm: the update wizard ("Update Wizard"). Five pages without tabs:
//
//   Welcome -> Checking for Updates -> New Updates Available -> Downloading
//   Updates -> Finished, or Checking -> Finished when there is no update.
//
// The checking page asks the update service (through the session of the
// application data module) whether a newer version exists; the downloading
// page fetches its setup over HTTP into <common folder>"Updates/setup<ext>"
// with a progress bar and a time estimate. Finish then starts the setup and
// closes the application, but only when the Ed25519 signature published
// beside the setup ("<address>.sig") verifies against the configured update
// public key; otherwise the file is kept, not started, and the Finished page
// says where it is and why.
//
// The news of an update (what's new, an HTML text of the update service) is
// shown in a view on two pages; the pictures it names by absolute web
// address come through a picture store of the wizard's own ("UpdatePages/"
// in the cache folder), the content host being the one site that may stand
// on a private address; the store ends with the wizard.
//
// The main window's Check for Updates command calls ShowUpdateWizard(); the
// update alert calls ShowUpdateWizard(version, address, what's new), which
// opens the wizard on its "New Updates Available" page.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/updates/uUpdateDownload.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace torvane {

class TImageList;
class TPageView;
class TWebPictureStore;
class hvUpdatesRequest;

class TUpdatesForm : public QDialog {
    Q_OBJECT
public:
    // The pages, in order.
    enum TPage { WelcomeSheet = 0, CheckingSheet, StartSheet, DownloadingSheet, FinishSheet };

    explicit TUpdatesForm(QWidget* owner = nullptr);
    ~TUpdatesForm() override;

    // Fills a request as every caller sends it: the application identifier
    // and the running program's major, minor and release numbers.
    static void FillRequest(hvUpdatesRequest& request);
    // Stores the answer of an earlier check and makes "New Updates
    // Available" the active page.
    void ShowAvailableUpdate(const std::string& version, const std::string& downloadUrl, const std::string& whatsNew);

    // --- pages
    int ActivePage() const;
    // Makes the page active and runs PageControlChange (which does the
    // checking and downloading pages' work).
    void SetActivePage(int page);
    void PageControlChange();

    // --- commands (the buttons run them; exceptions go to the application's
    // error reporting)
    void NextActionExecute();
    void NextActionUpdate();
    void BackActionExecute();
    void BackActionUpdate();
    void CancelActionExecute();
    void CancelActionUpdate();
    void HelpButtonClick();
    // Whether the wizard may close now (asks unless on the Finished page).
    bool FormCloseQuery();

    // --- the pages' work
    void CheckForUpdates();
    void PrepareUpdatesPage();
    void ShowNoUpdates();
    void DownloadUpdate();
    void SetWhatsNewBusy(bool busy);
    static std::string FormatRemaining(const std::string& duration);
    void PrepareFinishPage();
    void ShowHelp();

    // --- download progress
    // Start tick and last-estimate tick := now (when a download starts).
    void StartEstimate();
    void IndyDownloaderWorkBegin(std::int64_t total);
    void IndyDownloaderWork(std::int64_t position);
    void IndyDownloaderWorkEnd();

    // --- state
    const std::string& DownloadUrl() const { return FDownloadUrl; }
    const std::string& NewVersion() const { return FNewVersion; }
    const std::string& WhatsNew() const { return FWhatsNew; }
    // The full name of the downloaded setup file; empty until a download
    // completed.
    const std::string& DownloadedFile() const { return FDownloadedFile; }
    // The outcome of the signature check of the downloaded file.
    TUpdateSignatureCheck SignatureCheck() const { return FSignatureCheck; }

    // --- widgets (also reachable by object name)
    QStackedWidget* PageControl() const { return PageControl_; }
    QLabel* TitleLabel() const { return TitleLabel_; }
    QLabel* StepImage(int step) const { return StepImages_[step]; }
    QLabel* StepLabel(int step) const { return StepLabels_[step]; }
    QLabel* UpdatesLabel() const { return UpdatesLabel_; }
    QLabel* RemainingLabel() const { return RemainingLabel_; }
    QLabel* FinishedLabel() const { return FinishedLabel_; }
    QProgressBar* ProgressBar() const { return ProgressBar_; }
    QWidget* WhatsNewHolder1() const { return WhatsNewHolder1_; }
    QWidget* WhatsNewHolder2() const { return WhatsNewHolder2_; }
    TPageView* WhatsNewBrowser1() const { return WhatsNewBrowser1_; }
    TPageView* WhatsNewBrowser2() const { return WhatsNewBrowser2_; }
    QAction* NextAction() const { return NextAction_; }
    QAction* BackAction() const { return BackAction_; }
    QAction* CancelAction() const { return CancelAction_; }
    QPushButton* NextButton() const { return NextButton_; }
    QPushButton* BackButton() const { return BackButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QToolButton* HelpButton() const { return HelpButton_; }
    QPushButton* UACFinishButton() const { return UACFinishButton_; }
    TImageList* Images() const { return Images_; }

    // --- seams for tests
    // The pauses between the checking steps (800 ms) and after a finished
    // download (500 ms).
    void SetDelays(int stepMs, int endMs);
    // The millisecond tick count (a steady clock unless replaced).
    void SetTickSource(std::function<std::int64_t()> tick);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormCreate();
    std::int64_t Tick() const;
    void Pause(int milliseconds);
    void StartStep(int step);
    void FinishStep(int step);
    void FinishWizard();

    std::string FWhatsNew;
    std::string FDownloadUrl;
    std::string FNewVersion;
    std::string FDownloadedFile;
    std::int64_t FStartTick = 0;
    std::int64_t FLastEstimateTick = 0;
    std::int64_t FMaximum = 0;
    std::int64_t FScale = 1;
    std::string FSignature;
    TUpdateSignatureCheck FSignatureCheck = TUpdateSignatureCheck::NoSignature;
    bool FCancelled = false;
    bool FClosing = false;
    int FStepDelay = 800;
    int FEndDelay = 500;
    std::function<std::int64_t()> FTick;
    TUpdateDownloader IndyDownloader;
    // The pictures of the news; freed before the views, whose workers then
    // get no more pictures from it.
    std::unique_ptr<TWebPictureStore> whatsNewPictures_;

    QStackedWidget* PageControl_ = nullptr;
    QLabel* TitleLabel_ = nullptr;
    QLabel* StepImages_[3] = {};
    QLabel* StepLabels_[3] = {};
    QLabel* UpdatesLabel_ = nullptr;
    QLabel* RemainingLabel_ = nullptr;
    QLabel* FinishedLabel_ = nullptr;
    QProgressBar* ProgressBar_ = nullptr;
    QWidget* WhatsNewHolder1_ = nullptr;
    QWidget* WhatsNewHolder2_ = nullptr;
    TPageView* WhatsNewBrowser1_ = nullptr;
    TPageView* WhatsNewBrowser2_ = nullptr;
    QAction* NextAction_ = nullptr;
    QAction* BackAction_ = nullptr;
    QAction* CancelAction_ = nullptr;
    QPushButton* NextButton_ = nullptr;
    QPushButton* BackButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QToolButton* HelpButton_ = nullptr;
    QPushButton* UACFinishButton_ = nullptr;
    TImageList* Images_ = nullptr;
    QTimer* updateTimer_ = nullptr;
};

// The wizard's help context.
inline constexpr int kUpdatesFormHelpContext = 6;

// Starts a downloaded and verified setup file: a program (extension ".run",
// ".sh", ".bin", ".appimage" or none) is made executable for its owner and
// run without a shell; any other file is opened by the desktop's handler for
// its type. Answers whether it was started. Tests replace it (an empty
// function restores it); answers the previous one.
using TUpdateSetupStarter = std::function<bool(const std::string& fileName)>;
TUpdateSetupStarter SetUpdateSetupStarter(TUpdateSetupStarter starter);

// The Check for Updates command: the wizard from its Welcome page, modal
// over the main window.
void ShowUpdateWizard();
// The update alert: the wizard on its "New Updates Available" page with the
// answer of the silent check.
void ShowUpdateWizard(const std::string& version, const std::string& downloadUrl, const std::string& whatsNew);

} // namespace torvane
