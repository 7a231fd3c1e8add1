/*
 * Runs the update wizard as a modal dialog whose pages do their own work: entering a page through
 * SetActivePage also starts its check or download, and that work then picks the following page.
 * The check stores the version, address and news that the later pages use. The download leaves a
 * file, a signature and a check result, which decide whether Finish starts the setup. Both jobs
 * run on the user interface thread and handle events at chosen points, where FClosing and
 * FCancelled carry the user's decision between handlers.
 */
#include "fUpdates.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <climits>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/PageView.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/WebPagePictures.h"
#include "remote/updates/hvUpdateCheck.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

// The largest signature file accepted.
constexpr std::size_t kSignatureLimit = 4096;

// Indexed by page number, like kPageNames: the constructor reads five of each and
// PageControlChange takes the title from here, so both must keep the order of the sheet constants.
const char* const kPageCaptions[] = {"Welcome", "Checking for Updates", "New Updates Available", "Downloading Updates",
                                     "Finished"};

const char* const kPageNames[] = {"WelcomeSheet", "CheckingSheet", "StartSheet", "DownloadingSheet", "FinishSheet"};

// One text for each step of CheckForUpdates; the constructor and the check both loop over exactly
// three.
const char* const kStepTexts[] = {"Preparing client version information", "Submitting information to update server",
                                  "Processing update server response"};

// Set when the form is built and again after a download whose signature verifies, since other
// outcomes overwrite the label.
constexpr const char* kDownloadedText =
    "Updates for your application have been successfully downloaded.\r\n\r\nClick the Finish button below to "
    "exit the application and install the downloaded updates.";

// Images of the wizard's own list.
constexpr int kStepInProgressImage = 0;
constexpr int kStepDoneImage = 1;
constexpr int kNextImage = 2;
constexpr int kFinishImage = 3;

QPixmap StyleImage(QStyle::StandardPixmap kind) { return QApplication::style()->standardIcon(kind).pixmap(16, 16); }

// Chooses by extension, in lower case: "Setup.AppImage" gives ".appimage" and is run as a program,
// as is a name without extension; other files, such as a ".deb", go to the desktop's handler.
bool DefaultStartSetup(const std::string& fileName) {
    const std::string extension = LowerCaseAscii(fs::path(fileName).extension().string());
    if (extension.empty() || extension == ".run" || extension == ".sh" || extension == ".bin" ||
        extension == ".appimage") {
        // A downloaded file may lack the execute bit. A failure to set it is ignored here, and the
        // result of RunProcess then decides the answer.
        std::error_code ec;
        fs::permissions(fileName, fs::perms::owner_exec, fs::perm_options::add, ec);
        return RunProcess(fileName, {}, false) == kStillActive;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(fileName)));
}

// Holds the replaceable starter, created at first use. While it is empty, StartSetup falls back to
// DefaultStartSetup.
TUpdateSetupStarter& Starter() {
    static TUpdateSetupStarter starter;
    return starter;
}

bool StartSetup(const std::string& fileName) { return Starter() ? Starter()(fileName) : DefaultStartSetup(fileName); }

// The wizard's texts name the update's version and file, as the update
// service wrote them: shown as written.
QLabel* WrappedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetLiteralText(*label, text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A frame filled by a browser of the news of the update (no context menu,
// no border, its web pictures from Pictures), on two pages of the wizard.
QFrame* WhatsNewFrame(const QString& frameName, const QString& browserName, QWidget* parent,
                      const TWebPictureStore& pictures, TPageView*& browser) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(frameName);
    auto* view = new TPageView(frame);
    view->setObjectName(browserName);
    view->SetShowContextMenu(false);
    view->SetShow3DBorder(false);
    view->WebPictures = pictures.Loader();
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // The caller gets the view through this reference, while the frame, its Qt parent, owns and
    // deletes it.
    browser = view;
    return frame;
}

} // namespace

// Answers the previous starter so that a caller can put it back later; an empty function restores
// the default.
TUpdateSetupStarter SetUpdateSetupStarter(TUpdateSetupStarter starter) {
    return std::exchange(Starter(), std::move(starter));
}

TUpdatesForm::TUpdatesForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("UpdatesForm"));
    setWindowTitle(QStringLiteral("Update Wizard"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // A cache of its own: two caches never share one index.
    whatsNewPictures_ = std::make_unique<TWebPictureStore>(AppCacheFolder() + "UpdatePages/", ContentHostOrigin());

    // The order of the Add calls gives the indexes that the image constants above rely on.
    Images_ = new TImageList(16, 16, this);
    Images_->setObjectName(QStringLiteral("ImageList"));
    Images_->Add(StyleImage(QStyle::SP_MediaPlay));         // 0 step in progress
    Images_->Add(StyleImage(QStyle::SP_DialogApplyButton)); // 1 step done
    Images_->Add(StyleImage(QStyle::SP_ArrowForward));      // 2 Next
    Images_->Add(StyleImage(QStyle::SP_DialogOkButton));    // 3 Finish

    // Title panel.
    QWidget* title = CreateBasePanel(this, QStringLiteral("TitlePanel"));
    title->setFixedHeight(56);
    auto* titleImage = new QLabel(title);
    titleImage->setPixmap(MainWindowImage(25, 48));
    TitleLabel_ = new QLabel(title);
    TitleLabel_->setObjectName(QStringLiteral("TitleLabel"));
    QFont titleFont = TitleLabel_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    TitleLabel_->setFont(titleFont);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 4, 12, 4);
    titleLayout->addWidget(TitleLabel_, 1);
    titleLayout->addWidget(titleImage);

    // Pages.
    PageControl_ = new QStackedWidget(this);
    PageControl_->setObjectName(QStringLiteral("PageControl"));
    QWidget* pages[5];
    // Pages are added in index order, so the stack's index equals the sheet constant, and adding
    // one to ActivePage() means the following page.
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget(PageControl_);
        pages[i]->setObjectName(QString::fromLatin1(kPageNames[i]));
        pages[i]->setProperty("Caption", QString::fromLatin1(kPageCaptions[i]));
        PageControl_->addWidget(pages[i]);
    }
    {
        auto* layout = new QVBoxLayout(pages[WelcomeSheet]);
        layout->addWidget(WrappedLabel(
            QStringLiteral("WelcomeLabel"),
            QStringLiteral("This wizard will guide you through the steps necessary to update your "
                           "application.\r\n\r\nYou may navigate through the pages in this wizard by clicking the "
                           "Back and Next buttons below.  Click Cancel at any time to exit the wizard.\r\n\r\n"
                           "WARNING:  You must be connected to the Internet in order to download updates."),
            pages[WelcomeSheet]));
        layout->addStretch(1);
    }
    {
        auto* layout = new QVBoxLayout(pages[CheckingSheet]);
        layout->addWidget(WrappedLabel(
            QStringLiteral("CheckingLabel"),
            QStringLiteral("Please wait while the wizard checks for updates to your application.\r\n\r\nDepending on "
                           "the speed of your Internet connection and network conditions, this may take some time."),
            pages[CheckingSheet]));
        layout->addSpacing(12);
        for (int step = 0; step < 3; ++step) {
            auto* row = new QHBoxLayout;
            StepImages_[step] = new QLabel(pages[CheckingSheet]);
            StepImages_[step]->setObjectName(QStringLiteral("StepImage%1").arg(step + 1));
            StepImages_[step]->setFixedSize(16, 16);
            StepImages_[step]->hide(); // until its step starts
            StepLabels_[step] = new QLabel(QString::fromLatin1(kStepTexts[step]), pages[CheckingSheet]);
            StepLabels_[step]->setObjectName(QStringLiteral("StepLabel%1").arg(step + 1));
            row->addSpacing(12);
            row->addWidget(StepImages_[step]);
            row->addWidget(StepLabels_[step], 1);
            layout->addLayout(row);
        }
        layout->addStretch(1);
    }
    {
        auto* layout = new QVBoxLayout(pages[StartSheet]);
        UpdatesLabel_ = WrappedLabel(QStringLiteral("UpdatesLabel"), QString(), pages[StartSheet]);
        // Both browsers take their pictures from the same store; PrepareUpdatesPage fills and
        // shows or hides the two together.
        WhatsNewHolder1_ = WhatsNewFrame(QStringLiteral("WhatsNewHolder1"), QStringLiteral("WhatsNewBrowser1"),
                                         pages[StartSheet], *whatsNewPictures_, WhatsNewBrowser1_);
        layout->addWidget(UpdatesLabel_);
        layout->addWidget(WhatsNewHolder1_, 1);
    }
    {
        auto* layout = new QVBoxLayout(pages[DownloadingSheet]);
        layout->addWidget(WrappedLabel(
            QStringLiteral("DownloadingLabel"),
            QStringLiteral("Please wait while updates to your application are downloaded.\r\n\r\nDepending on the "
                           "speed of your Internet connection and network conditions, this may take some time."),
            pages[DownloadingSheet]));
        ProgressBar_ = new QProgressBar(pages[DownloadingSheet]);
        ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
        ProgressBar_->setTextVisible(false);
        RemainingLabel_ = new QLabel(QStringLiteral("Estimated time remaining: unknown"), pages[DownloadingSheet]);
        RemainingLabel_->setObjectName(QStringLiteral("RemainingLabel"));
        WhatsNewHolder2_ = WhatsNewFrame(QStringLiteral("WhatsNewHolder2"), QStringLiteral("WhatsNewBrowser2"),
                                         pages[DownloadingSheet], *whatsNewPictures_, WhatsNewBrowser2_);
        layout->addWidget(ProgressBar_);
        layout->addWidget(RemainingLabel_);
        layout->addWidget(WhatsNewHolder2_, 1);
    }
    {
        auto* layout = new QVBoxLayout(pages[FinishSheet]);
        FinishedLabel_ =
            WrappedLabel(QStringLiteral("FinishedLabel"), QString::fromLatin1(kDownloadedText), pages[FinishSheet]);
        // The text can contain the path of a downloaded file that was not started, which the user
        // can then select and copy.
        FinishedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(FinishedLabel_);
        layout->addStretch(1);
    }

    // Commands and footer.
    NextAction_ = new QAction(QStringLiteral("Next"), this);
    NextAction_->setObjectName(QStringLiteral("NextAction"));
    BackAction_ = new QAction(QStringLiteral("Back"), this);
    BackAction_->setObjectName(QStringLiteral("BackAction"));
    CancelAction_ = new QAction(QStringLiteral("Cancel"), this);
    CancelAction_->setObjectName(QStringLiteral("CancelAction"));
    // Work started by a page change runs inside this call, so an exception from CheckForUpdates or
    // DownloadUpdate travels up through SetActivePage and NextActionExecute to this wrapper.
    connect(NextAction_, &QAction::triggered, this, Guarded([this] { NextActionExecute(); }));
    connect(BackAction_, &QAction::triggered, this, Guarded([this] { BackActionExecute(); }));
    connect(CancelAction_, &QAction::triggered, this, Guarded([this] { CancelActionExecute(); }));

    // Makes a button follow its action: text and enabled state are copied now and at every change,
    // and a click triggers the action. Icons are not copied, so the code that changes pages sets
    // them on the buttons.
    auto bind = [](QPushButton* button, QAction* action) {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
            button->setText(action->text());
        });
    };
    BackButton_ = new QPushButton(this);
    BackButton_->setObjectName(QStringLiteral("BackButton"));
    bind(BackButton_, BackAction_);
    NextButton_ = new QPushButton(this);
    NextButton_->setObjectName(QStringLiteral("NextButton"));
    NextButton_->setDefault(true);
    NextButton_->setLayoutDirection(Qt::RightToLeft); // glyph on the right
    bind(NextButton_, NextAction_);
    UACFinishButton_ = new QPushButton(this);
    UACFinishButton_->setObjectName(QStringLiteral("UACFinishButton"));
    // Shares NextAction_ with NextButton_, so both get the same text and run the same code;
    // PrepareFinishPage decides which of them is visible.
    bind(UACFinishButton_, NextAction_);
    UACFinishButton_->hide();
    CancelButton_ = new QPushButton(this);
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    bind(CancelButton_, CancelAction_);
    HelpButton_ = new QToolButton(this);
    HelpButton_->setObjectName(QStringLiteral("HelpButton"));
    HelpButton_->setText(QStringLiteral("Help"));
    HelpButton_->setToolTip(QStringLiteral("Display context sensitive help"));
    connect(HelpButton_, &QToolButton::clicked, this, Guarded([this] { HelpButtonClick(); }));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 8, 12, 12);
    footer->addStretch(1);
    footer->addWidget(BackButton_);
    footer->addWidget(NextButton_);
    footer->addWidget(UACFinishButton_);
    footer->addSpacing(8);
    footer->addWidget(CancelButton_);
    footer->addWidget(HelpButton_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(PageControl_, 1);
    layout->addWidget(line);
    layout->addLayout(footer);
    PageControl_->setContentsMargins(12, 8, 12, 0);

    // The idle loop's command updates.
    updateTimer_ = new QTimer(this);
    // Refreshes the enabled states four times a second while the event loop runs;
    // PageControlChange also does it at once for a new page.
    updateTimer_->setInterval(250);
    connect(updateTimer_, &QTimer::timeout, this, [this] {
        NextActionUpdate();
        BackActionUpdate();
        CancelActionUpdate();
    });
    updateTimer_->start();

    // Comes last because it selects the first page, and that touches the title, buttons, actions
    // and images created above.
    FormCreate();
    // Takes the larger value in each direction: a size hint of 600 by 400 gives a window of 600 by
    // 420.
    resize(QSize(520, 420).expandedTo(sizeHint()));
}

// The body runs before the child widgets are deleted, so the downloader is disconnected while the
// widgets its events write to still exist.
TUpdatesForm::~TUpdatesForm() {
    // FormDestroy.
    IndyDownloader.Disconnect();
}

void TUpdatesForm::FormCreate() {
    SetVistaFont(this);
    // Without help the Cancel button takes the Help button's place (the
    // layout closes the gap).
    HelpButton_->setVisible(HelpCommandVisible());
    // The stack already shows its first page, but the call is still needed: PageControlChange sets
    // the title, the Next icon and the enabled states.
    SetActivePage(WelcomeSheet);
}

void TUpdatesForm::FillRequest(hvUpdatesRequest& request) { FillUpdatesRequest(request, kApplicationId); }

// The first delay follows each step of the check, the second the end of a download. Zero or less
// means no pause.
void TUpdatesForm::SetDelays(int stepMs, int endMs) {
    FStepDelay = stepMs;
    FEndDelay = endMs;
}

// Replaces the clock used for the time estimate. The function must count in milliseconds, since
// IndyDownloaderWork compares differences with 1000; an empty one brings back the steady clock.
void TUpdatesForm::SetTickSource(std::function<std::int64_t()> tick) { FTick = std::move(tick); }

std::int64_t TUpdatesForm::Tick() const {
    if (FTick)
        return FTick();
    using namespace std::chrono;
    // The steady clock does not follow changes of the system time, and the callers use only
    // differences, so its starting point does not matter.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Blocks the user interface thread, which is why callers run processEvents first: otherwise the
// change just made would not be painted until after the pause.
void TUpdatesForm::Pause(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// --- pages --------------------------------------------------------------------------------

int TUpdatesForm::ActivePage() const { return PageControl_->currentIndex(); }

// Does not return until the page's work is done. Entering CheckingSheet runs the check, which
// itself calls SetActivePage, so a different page may be showing when the call returns.
void TUpdatesForm::SetActivePage(int page) {
    PageControl_->setCurrentIndex(page);
    PageControlChange();
}

void TUpdatesForm::PageControlChange() {
    const int page = ActivePage();
    TitleLabel_->setText(QString::fromLatin1(kPageCaptions[page]));
    // Set here rather than left to the timer, because the work started below can hold up the event
    // loop and leave Next enabled during a check.
    NextActionUpdate();
    BackActionUpdate();
    CancelActionUpdate();
    if (page == FinishSheet) {
        NextButton_->setIcon(QIcon(Images_->Image(kFinishImage)));
        NextAction_->setText(QStringLiteral("Finish"));
        PrepareFinishPage();
    } else {
        NextButton_->setIcon(QIcon(Images_->Image(kNextImage)));
        NextAction_->setText(QStringLiteral("Next"));
    }
    // Lets the new page appear before the blocking work below begins in this same call.
    QCoreApplication::processEvents();
    if (page == CheckingSheet)
        CheckForUpdates();
    else if (page == DownloadingSheet)
        DownloadUpdate();
}

// Starts the wizard at StartSheet with an update that is already known, without a check. The three
// fields must be set first, because PrepareUpdatesPage reads the version and the news, and
// DownloadUpdate later reads the address.
void TUpdatesForm::ShowAvailableUpdate(const std::string& version, const std::string& downloadUrl,
                                       const std::string& whatsNew) {
    FNewVersion = version;
    FDownloadUrl = downloadUrl;
    FWhatsNew = whatsNew;
    PrepareUpdatesPage();
    SetActivePage(StartSheet);
}

// --- commands -----------------------------------------------------------------------------

void TUpdatesForm::NextActionExecute() {
    if (ActivePage() == FinishSheet) {
        FinishWizard();
        return;
    }
    // Leads from WelcomeSheet to CheckingSheet and from StartSheet to DownloadingSheet. Next is
    // disabled on the two working pages, which move on by themselves.
    SetActivePage(ActivePage() + 1);
}

void TUpdatesForm::FinishWizard() {
    // The result and FClosing are set before anything that can handle events. If closing the main
    // window also closes this dialog, closeEvent then asks nothing and keeps Accepted.
    setResult(QDialog::Accepted);
    FClosing = true;
    std::error_code ec;
    // After a check without an update, or a download whose signature did not verify, this is false
    // and Finish just closes the wizard.
    if (!FDownloadedFile.empty() && fs::is_regular_file(FDownloadedFile, ec) &&
        FSignatureCheck == TUpdateSignatureCheck::Valid) {
        // Checked again: the file must still be the one that was signed.
        const TUpdateSignatureCheck check =
            VerifyUpdateSignature(FDownloadedFile, FSignature, ConfiguredUpdatePublicKey());
        // A file that no longer matches is reported and not started; the wizard still closes as
        // accepted.
        if (check != TUpdateSignatureCheck::Valid) {
            FSignatureCheck = check;
            ShowError(Format("The downloaded update \"%s\" was not started because %s.", FDownloadedFile.c_str(),
                             UpdateSignatureProblem(check).c_str()),
                      this);
        } else {
            try {
                StartInstallerService();
            } catch (...) {
                // The setup is opened all the same.
            }
            // The application's window is closed before the setup is opened, in the order the
            // Finish page announces.
            if (QWidget* window = MainWindowWidget())
                window->close();
            StartSetup(FDownloadedFile);
        }
    }
    done(QDialog::Accepted);
}

// Disabled on the two pages that work by themselves, where a second press would enter the
// following page while the work is still running.
void TUpdatesForm::NextActionUpdate() {
    const int page = ActivePage();
    NextAction_->setEnabled(page != CheckingSheet && page != DownloadingSheet);
}

// From StartSheet this enters CheckingSheet, which runs the check again and then moves on, so Back
// works as a repeat of the check.
void TUpdatesForm::BackActionExecute() {
    if (ActivePage() > WelcomeSheet)
        SetActivePage(ActivePage() - 1);
}

void TUpdatesForm::BackActionUpdate() { BackAction_->setEnabled(ActivePage() == StartSheet); }

// FClosing keeps a second Cancel from asking again once the wizard is already on its way out.
void TUpdatesForm::CancelActionExecute() {
    if (FClosing)
        return;
    if (FormCloseQuery()) {
        FClosing = true;
        done(QDialog::Rejected);
    }
}

// Off during the check, which has no step that reads a cancel, and on the last page, where Finish
// closes the wizard. It stays on during a download, which can be interrupted.
void TUpdatesForm::CancelActionUpdate() {
    const int page = ActivePage();
    CancelAction_->setEnabled(page != CheckingSheet && page != FinishSheet);
}

// Shared by the Cancel command and closeEvent. It answers true without a question on the last
// page, where nothing is left to cancel.
bool TUpdatesForm::FormCloseQuery() {
    if (ActivePage() == FinishSheet)
        return true;
    if (MessageDlg("Are you sure you want to cancel the wizard at this time?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) != mrYes)
        return false;
    // Set before Disconnect, so that when the transfer ends with EDownloadCancelled,
    // DownloadUpdate finds the flag and stays silent.
    FCancelled = true;
    IndyDownloader.Disconnect();
    return true;
}

void TUpdatesForm::closeEvent(QCloseEvent* event) {
    // Only a FormCloseQuery that completes can turn this to true; if the question raises, the
    // value stays false and the window stays open.
    bool close = FClosing;
    if (!close)
        RunGuarded([this, &close] { close = FormCloseQuery(); });
    if (close) {
        FClosing = true;
        event->accept();
        // Keeps the Accepted that FinishWizard has set; a close by any other way counts as
        // Rejected.
        done(result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    event->ignore();
}

// The enabled state can be up to 250 ms old, so it is refreshed before it is tested. Without
// FClosing, Escape has no effect on CheckingSheet and FinishSheet, where Cancel is disabled, and
// elsewhere it leads to the confirmation.
void TUpdatesForm::reject() {
    // Escape presses Cancel while it is enabled.
    CancelActionUpdate();
    if (FClosing)
        QDialog::reject();
    else if (CancelAction_->isEnabled())
        RunGuarded([this] { CancelActionExecute(); });
}

void TUpdatesForm::HelpButtonClick() { ShowHelp(); }

void TUpdatesForm::ShowHelp() { ShowHelpContext(kUpdatesFormHelpContext); }

// --- checking -----------------------------------------------------------------------------

void TUpdatesForm::StartStep(int step) {
    StepImages_[step]->setPixmap(Images_->Image(kStepInProgressImage));
    StepImages_[step]->show();
    QFont font = StepLabels_[step]->font();
    font.setBold(true);
    StepLabels_[step]->setFont(font);
}

// Also used to reset a row: it takes the bold type away but does not show the image.
void TUpdatesForm::FinishStep(int step) {
    StepImages_[step]->setPixmap(Images_->Image(kStepDoneImage));
    QFont font = StepLabels_[step]->font();
    font.setBold(false);
    StepLabels_[step]->setFont(font);
}

// Runs the three steps in one blocking call. BeginWait is matched by one EndWait on either way
// out, and an exception goes on to the caller after that.
void TUpdatesForm::CheckForUpdates() {
    BeginWait();
    try {
        // Back can bring this page up a second time, so the marks of the previous run are removed
        // first.
        for (int step = 0; step < 3; ++step) {
            StepImages_[step]->hide();
            FinishStep(step);
            StepImages_[step]->clear();
        }
        StartStep(0);
        QCoreApplication::processEvents();
        Pause(FStepDelay);
        hvUpdatesRequest request;
        FillRequest(request);
        FinishStep(0);
        StartStep(1);
        QCoreApplication::processEvents();
        Pause(FStepDelay);
        // The session id (a login first when needed) and the call; the
        // time of the check is written once the call has returned.
        ThvSessionManager* session = AppSessionManager();
        // Tested before the session is dereferenced below; without one the check ends with an
        // error instead of a result.
        if (!session)
            throw Exception("No application data module.");
        // Blocks until the service has answered. An empty result means there is no update and
        // leads straight to FinishSheet.
        const std::optional<TAvailableUpdate> update =
            CallCheckForUpdates(UpdateServiceSession(*session), request, *AppSettings());
        FinishStep(1);
        StartStep(2);
        QCoreApplication::processEvents();
        Pause(FStepDelay);
        FinishStep(2);
        if (update) {
            // Stored before PrepareUpdatesPage, which builds its text and browsers from these
            // fields; DownloadUrl waits for DownloadUpdate.
            FDownloadUrl = update->DownloadUrl;
            FNewVersion = update->Version;
            FWhatsNew = update->WhatsNew;
            PrepareUpdatesPage();
            SetActivePage(StartSheet);
        } else {
            // The label is changed before the page is shown. No file has been downloaded on this
            // path, so PrepareFinishPage offers the plain button.
            ShowNoUpdates();
            SetActivePage(FinishSheet);
        }
    } catch (...) {
        EndWait();
        throw;
    }
    EndWait();
}

void TUpdatesForm::ShowNoUpdates() {
    FinishedLabel_->setText(
        QStringLiteral("There are no updates available for your application. The version you are using is the latest "
                       "version.\r\n\r\nClick the Finish button below to exit the wizard."));
}

// Prepares StartSheet and DownloadingSheet together. Without news both frames are hidden and the
// sentence that points to them is left out.
void TUpdatesForm::PrepareUpdatesPage() {
    const bool hasWhatsNew = !FWhatsNew.empty();
    WhatsNewHolder1_->setVisible(hasWhatsNew);
    WhatsNewHolder2_->setVisible(hasWhatsNew);
    std::string text = Format("There are updates available for your application. The latest version available is %s.",
                              FNewVersion.c_str());
    if (hasWhatsNew) {
        text += "  You can review the changes in recent versions below.";
        WhatsNewBrowser1_->LoadFromString(FWhatsNew);
        WhatsNewBrowser2_->LoadFromString(FWhatsNew);
    }
    text += "\r\n\r\nClick the Next button below to download the latest updates.";
    SetLiteralText(*UpdatesLabel_, Q(text));
}

// --- downloading --------------------------------------------------------------------------

void TUpdatesForm::SetWhatsNewBusy(bool busy) {
    // The page is loaded again after the style changes. Errors are dropped because the wait cursor
    // is a minor matter, and because this also runs from catch blocks, where a new exception would
    // replace the one being handled.
    try {
        WhatsNewBrowser2_->SetCSS(busy ? "body { cursor: wait; }" : "");
        WhatsNewBrowser2_->LoadFromString(FWhatsNew);
    } catch (...) {
    }
}

// An empty duration stands for no estimate yet: "" gives "Estimated time remaining: unknown".
std::string TUpdatesForm::FormatRemaining(const std::string& duration) {
    return Format("Estimated time remaining: %s", duration.empty() ? "unknown" : duration.c_str());
}

// Fetches the setup, then its signature, checks the two against each other and opens FinishSheet
// with the matching text. A signature that does not verify is not raised as an error: the file
// stays on disk and the page names the reason.
void TUpdatesForm::DownloadUpdate() {
    BeginWait();
    SetWhatsNewBusy(true);
    // Undoes the wait state; it is called once on each way out, whether finished, cancelled or
    // failed.
    auto closing = [this] {
        EndWait();
        SetWhatsNewBusy(false);
    };
    try {
        ProgressBar_->setValue(0);
        RemainingLabel_->setText(Q(FormatRemaining("")));
        if (!AppSettings())
            throw Exception("No application data module.");
        const std::string folder = AppCommonFolder() + "Updates/";
        std::error_code ec;
        fs::create_directories(folder, ec);
        const std::string fileName = UpdateSetupFileName(folder, FDownloadUrl);
        // A file left under the same name by an earlier download is removed before the new one is
        // written.
        if (fs::exists(fileName, ec))
            ForceDeleteFile(fileName);
        // Cleared before the transfer, so a failed or cancelled download leaves no earlier file or
        // signature for FinishWizard to start.
        FDownloadedFile.clear();
        FSignature.clear();
        FSignatureCheck = TUpdateSignatureCheck::NoSignature;
        FCancelled = false;
        StartEstimate();
        TDownloadEvents events;
        events.WorkBegin = [this](std::int64_t total) { IndyDownloaderWorkBegin(total); };
        events.Work = [this](std::int64_t position) { IndyDownloaderWork(position); };
        events.WorkEnd = [this] { IndyDownloaderWorkEnd(); };
        // Blocks for the whole transfer while the three events above update the page.
        // FDownloadedFile is set after it, so a download that raises leaves the name empty.
        IndyDownloader.Download(FDownloadUrl, fileName, events);
        FDownloadedFile = fs::absolute(fileName, ec).string();
        // The setup is started only with a signature that verifies.
        std::string signature;
        // The signature is expected at the setup's address with ".sig" added. A fetch that answers
        // false is not an error here: the text is emptied and the outcome is left to
        // VerifyUpdateSignature.
        if (!IndyDownloader.Fetch(FDownloadUrl + ".sig", signature, kSignatureLimit))
            signature.clear();
        FSignatureCheck = VerifyUpdateSignature(FDownloadedFile, signature, ConfiguredUpdatePublicKey());
        if (FSignatureCheck == TUpdateSignatureCheck::Valid) {
            // Kept so that FinishWizard can check the file again just before starting it.
            FSignature = signature;
            FinishedLabel_->setText(QString::fromLatin1(kDownloadedText));
        } else {
            SetLiteralText(
                *FinishedLabel_,
                Q(Format("Updates for your application have been downloaded to \"%s\", but they were not started "
                         "because %s.\r\n\r\nClick the Finish button below to exit the wizard.",
                         FDownloadedFile.c_str(), UpdateSignatureProblem(FSignatureCheck).c_str())));
        }
        // Must follow the assignments above, because PrepareFinishPage reads the file name and the
        // check result to choose the button.
        SetActivePage(FinishSheet);
    } catch (const EDownloadCancelled&) {
        closing();
        // A cancel the user confirmed closes the wizard; nothing to report.
        if (!FCancelled)
            throw;
        return;
    } catch (...) {
        // The wait state ends before the exception goes on, so it is over by the time a caller
        // reports the error.
        closing();
        throw;
    }
    closing();
}

// Both marks start equal, so the first estimate comes at least a second later. Called before
// Download, so the time spent connecting counts as elapsed.
void TUpdatesForm::StartEstimate() { FStartTick = FLastEstimateTick = Tick(); }

void TUpdatesForm::IndyDownloaderWorkBegin(std::int64_t total) {
    // An unknown size becomes 0, which gives the bar a range of 0 to 0, shown by Qt as a busy
    // indicator.
    FMaximum = total > 0 ? total : 0;
    // The bar counts in int, so larger sizes are scaled down: 5,000,000,000 bytes give
    // 5,000,000,000 / 2,147,483,647 + 1 = 3 and a maximum of 1,666,666,666.
    FScale = FMaximum > INT_MAX ? FMaximum / INT_MAX + 1 : 1;
    ProgressBar_->setValue(0);
    ProgressBar_->setMaximum(static_cast<int>(FMaximum / FScale));
}

void TUpdatesForm::IndyDownloaderWork(std::int64_t position) {
    // Uses the same scale as the maximum and stops at it: with a scale of 3, position
    // 3,000,000,000 sets 1,000,000,000. With an unknown size the position is taken as it is.
    ProgressBar_->setValue(static_cast<int>(std::min(position, FMaximum > 0 ? FMaximum : position) / FScale));
    const std::int64_t now = Tick();
    // The estimate is renewed at most once a second. A negative result means none could be made,
    // and the label keeps its previous text.
    if (now - FLastEstimateTick >= 1000) {
        const std::int64_t remaining = EstimateRemainingMilliseconds(now - FStartTick, position, FMaximum);
        if (remaining >= 0)
            RemainingLabel_->setText(Q(FormatRemaining(FormatDuration(remaining))));
        // Stored before events are handled, so time spent in the cancel question counts towards
        // the next second.
        FLastEstimateTick = now;
        // This is when Cancel can be pressed.
        QCoreApplication::processEvents();
    }
}

void TUpdatesForm::IndyDownloaderWorkEnd() {
    // Fills the bar and holds it for the end delay so that the full bar can be seen; after a
    // cancel the bar stays where it was.
    if (!FCancelled) {
        ProgressBar_->setValue(ProgressBar_->maximum());
        QCoreApplication::processEvents();
        Pause(FEndDelay);
    }
    // The transfer has ended; its connection closes with it.
}

void TUpdatesForm::PrepareFinishPage() {
    std::error_code ec;
    // The same conditions as in FinishWizard, so the shield appears when Finish is going to start
    // a setup and the user is not an administrator. In all other cases the plain button is shown.
    const bool willStart = !FDownloadedFile.empty() && fs::is_regular_file(FDownloadedFile, ec) &&
                           FSignatureCheck == TUpdateSignatureCheck::Valid;
    if (!IsAdministrator() && willStart) {
        UACFinishButton_->setIcon(style()->standardIcon(QStyle::SP_VistaShield));
        UACFinishButton_->show();
        NextButton_->hide();
    } else {
        UACFinishButton_->hide();
        NextButton_->show();
    }
}

// --- entry points -------------------------------------------------------------------------

void ShowUpdateWizard() {
    // The form lives on the stack: exec returns once the wizard has closed, and the form is
    // destroyed with the function.
    TUpdatesForm form(MainWindowWidget());
    form.exec();
}

void ShowUpdateWizard(const std::string& version, const std::string& downloadUrl, const std::string& whatsNew) {
    TUpdatesForm form(MainWindowWidget());
    try {
        // Runs before exec, so the wizard opens on StartSheet. If preparing that page raises, the
        // error is reported and the wizard still opens, on the Welcome page that FormCreate
        // selected.
        form.ShowAvailableUpdate(version, downloadUrl, whatsNew);
    } catch (...) {
        HandleException(std::current_exception());
    }
    form.exec();
}

} // namespace torvane
