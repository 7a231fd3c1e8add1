/*
 * Leads the user through connecting the scheduler to a QuickBooks company file, one page of a
 * stacked widget at a time. Every page change goes through SetActiveSheet and PageControlChange,
 * which sets the caption, the buttons and a short delay before Next works. Entering the progress
 * page runs the connection test at once and moves on by itself: to the finish page when the file
 * was accepted, back to the file page when not. The company file is written to the settings only
 * after a successful test.
 */
#include "fQuickBooksWizard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/FileDialogs.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/TaskDialog.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/CompanyFileChoice.h"
#include "sales/core/uQBConnectionText.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kRequirement = "Integration with QuickBooks requires QuickBooks 2004 or newer, Premier or "
                                     "Enterprise Edition, and must be the US edition of the software.";
// Pictures of the steps, the Next and the Finish glyphs.
constexpr int kStepRunningImage = 19;
constexpr int kStepDoneImage = 130;
constexpr int kNextGlyph = 19;
constexpr int kFinishGlyph = 81;

// Falls back to a plain ISchedulingModule when no scheduling module is registered, so callers can
// use the result without testing for null.
ISchedulingModule& Module() {
    static ISchedulingModule neutral;
    ISchedulingModule* module = SchedulingModule();
    return module ? *module : neutral;
}

// The left side of every page: the wizard's picture on a gradient.
class TWizardPicture : public QWidget {
public:
    explicit TWizardPicture(QWidget* parent) : QWidget(parent) { setFixedWidth(154); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x2a, 0x5d, 0xb0));
        gradient.setColorAt(1, QColor(0x9e, 0xc4, 0xf0));
        painter.fillRect(rect(), gradient);
        // The picture is centred across the width: one 48 pixels wide starts at (154 - 48) / 2 =
        // 53.
        const QPixmap picture = MainWindowImage(119, 48);
        painter.drawPixmap((width() - picture.width()) / 2, 24, picture);
    }
};

QLabel* Paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The order matters towards the end: SetActiveSheet uses the header label, the buttons and the
// timer, and LoadCompanyFile uses the file label and the buttons, so both come after everything is
// built.
TQuickBooksWizardForm::TQuickBooksWizardForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QuickBooksWizardForm"));
    setWindowTitle(QStringLiteral("QuickBooks Setup Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(569, 400);

    QWidget* header = CreateBasePanel(this, QStringLiteral("HeaderPanel"));
    header->setFixedHeight(56);
    auto* headerImage = new QLabel(header);
    headerImage->setPixmap(MainWindowImage(119, 48));
    headerLabel_ = new QLabel(header);
    headerLabel_->setObjectName(QStringLiteral("HeaderLabel"));
    QFont bold = headerLabel_->font();
    bold.setBold(true);
    headerLabel_->setFont(bold);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    headerLayout->addWidget(headerImage);
    headerLayout->addWidget(headerLabel_, 1);

    // The pages must be added in the order of TSheet, because ActiveSheet and SetActiveSheet treat
    // the page index as the enum value.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    const QString app = QStringLiteral("[Application]");
    pages_->addWidget(MakeSheet(
        WelcomeSheet,
        {QStringLiteral("This wizard will guide you through the steps necessary to setup the integration between the "
                        "scheduler and QuickBooks."),
         QStringLiteral("You may navigate through the pages in this wizard by clicking the Back and Next buttons "
                        "below.  Click Cancel at any time to exit the wizard.")}));
    pages_->addWidget(MakeSheet(
        StartQuickBooksSheet,
        {QString::fromUtf8(kRequirement),
         QStringLiteral("Before beginning, QuickBooks must be open. Make sure you select and open the same company "
                        "file when launching QuickBooks that you want to share with [Application]."),
         QStringLiteral("Click the button below to launch QuickBooks. Please do not click Next until QuickBooks is "
                        "open and ready to use with no dialogs or popup messages visible."),
         QStringLiteral("When ready to select a company file, click Next.")},
        QStringLiteral("Please Start the QuickBooks Application")));
    pages_->addWidget(MakeSheet(
        VerifyCompanySheet,
        {QString::fromUtf8(kRequirement),
         QStringLiteral("It appears as though QuickBooks is already running, which is required for setup. Please "
                        "ensure the currently open company file is the company file you would like to share with "
                        "[Application]. If needed, use the File menu in QuickBooks to change the open company "
                        "file."),
         QStringLiteral("Please do not click Next until QuickBooks is open to the correct company and ready to use "
                        "with no dialogs or popup messages visible."),
         QStringLiteral("When ready to select a company file, click Next.")},
        QStringLiteral("Please Verify Open Company File")));
    pages_->addWidget(MakeSheet(
        CompanyFileSheet,
        {QStringLiteral("You must now select your company file. This should be the same file you selected when "
                        "opening QuickBooks. Click the button below to browse for your company file."),
         QStringLiteral("Once you have selected your company file, click Next to test the connection to "
                        "QuickBooks. This may display a dialog within QuickBooks, asking for your permission for "
                        "[Application] to connect to QuickBooks. Please ensure you select to always allow "
                        "[Application] to access QuickBooks.")}));
    pages_->addWidget(MakeSheet(
        ProgressSheet,
        {QStringLiteral("Please wait while the application attempts to connect to your QuickBooks company file. "
                        "QuickBooks should be open at this time."),
         QStringLiteral("If QuickBooks prompts you to allow [Application] to connect, please ensure you select to "
                        "always allow the connection.")}));
    pages_->addWidget(MakeSheet(
        FinishSheet,
        {QStringLiteral("The QuickBooks Setup Wizard has completed successfully. The scheduling functionality in "
                        "[Application] is now able to integrate with your QuickBooks data. These options, and more, "
                        "are available under the Scheduling Options in the Tools menu."),
         QStringLiteral("Click the Finish button below to exit the wizard.")}));

    // Every "[Application]" names this program.
    const QString title = ApplicationData ? Q(ShortTitleForMenu()) : QString();
    // Unescaped, the brackets would form a character class, and each single letter of the word
    // would be replaced instead of the whole placeholder.
    const QRegularExpression placeholder(QRegularExpression::escape(app), QRegularExpression::CaseInsensitiveOption);
    // Searches all levels below pages_, so headings and paragraphs of every page are covered. The
    // company file label is still empty at this point, so a path that happens to contain the
    // placeholder is not altered. Without ApplicationData the placeholder is replaced by nothing.
    for (QLabel* label : pages_->findChildren<QLabel*>())
        label->setText(label->text().replace(placeholder, title));

    nextButton_ = new QPushButton(QStringLiteral("Next"), this);
    nextButton_->setObjectName(QStringLiteral("NextButton"));
    nextButton_->setDefault(true);
    backButton_ = new QPushButton(QStringLiteral("Back"), this);
    backButton_->setObjectName(QStringLiteral("BackButton"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    // Enter is Next's alone: while Next waits out its delay the focus falls
    // to another button, and Enter there must not cancel, go back or launch.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(button == nextButton_);
    helpButton_ = new QToolButton(this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setIcon(QIcon(MainWindowImage(28, 16)));
    helpButton_->setAutoRaise(true);
    connect(nextButton_, &QPushButton::clicked, this, Guarded([this] { NextActionExecute(); }));
    connect(backButton_, &QPushButton::clicked, this, Guarded([this] { BackActionExecute(); }));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    connect(helpButton_, &QToolButton::clicked, this, Guarded([] { ShowHelpContext(kQuickBooksWizardHelpContext); }));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(8, 0, 8, 8);
    footer->addWidget(helpButton_);
    footer->addStretch(1);
    footer->addWidget(backButton_);
    footer->addWidget(nextButton_);
    footer->addWidget(cancelButton_);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(pages_, 1);
    layout->addWidget(line);
    layout->addLayout(footer);

    buttonTimer_ = new QTimer(this);
    buttonTimer_->setObjectName(QStringLiteral("ButtonTimer"));
    buttonTimer_->setSingleShot(true);
    buttonTimer_->setInterval(kWizardButtonDelay);
    connect(buttonTimer_, &QTimer::timeout, this, Guarded([this] { ButtonTimerTimer(); }));

    ChooseFile = [this](const std::string& folder, const std::string& file) {
        return AskForExistingFile(this, kCompanyFileDialogTitle, folder, file, kCompanyFileFilter,
                                  kCompanyFileExtension);
    };
    // Waits in an event loop of its own, so the window keeps painting and timers keep running.
    // User input is held back meanwhile, not dropped, and is delivered once an ordinary event loop
    // runs again.
    Pause = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };

    SetVistaFont(this);
    // Without Help, Cancel takes the place at the end of the row.
    helpButton_->setVisible(HelpCommandVisible());
    SetActiveSheet(WelcomeSheet);
    LoadCompanyFile();
}

// Builds one page: the picture on the left, the texts on the right, and below them the controls
// that only some pages have. Those controls are stored in members, so each special page must be
// built exactly once and before UpdateActions or ShowStep runs.
QWidget* TQuickBooksWizardForm::MakeSheet(TSheet sheet, const QStringList& paragraphs, const QString& heading) {
    // Indexed by the sheet, so the names must stand in the order of TSheet.
    static const char* const names[] = {"WelcomeSheet",     "StartQuickBooksSheet", "VerifyCompanySheet",
                                        "CompanyFileSheet", "ProgressSheet",        "FinishSheet"};
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromUtf8(names[sheet]));
    auto* texts = new QWidget(page);
    texts->setObjectName(QStringLiteral("TextPanel"));
    auto* body = new QVBoxLayout(texts);
    body->setContentsMargins(12, 12, 12, 8);
    body->setSpacing(12);
    if (!heading.isEmpty()) {
        QLabel* title = Paragraph(heading, texts);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        body->addWidget(title);
    }
    for (const QString& text : paragraphs)
        body->addWidget(Paragraph(text, texts));
    if (sheet == StartQuickBooksSheet || sheet == VerifyCompanySheet) {
        auto* launch = new QPushButton(QStringLiteral("Launch QuickBooks"), texts);
        launch->setObjectName(sheet == StartQuickBooksSheet ? QStringLiteral("StartLaunchButton")
                                                            : QStringLiteral("VerifyLaunchButton"));
        connect(launch, &QPushButton::clicked, this, Guarded([this] { LaunchActionExecute(); }));
        (sheet == StartQuickBooksSheet ? startLaunchButton_ : verifyLaunchButton_) = launch;
        // The verification page gets its Launch button too, but hidden. UpdateActions sets both
        // buttons without testing for null, so neither may be left out.
        launch->setVisible(sheet == StartQuickBooksSheet);
        body->addWidget(launch, 0, Qt::AlignLeft);
    }
    if (sheet == CompanyFileSheet) {
        companyFileLabel_ = new QLabel(texts);
        companyFileLabel_->setObjectName(QStringLiteral("CompanyFileLabel"));
        // It shows the file's path (CompanyFile keeps it): as plain text, a
        // long or odd name shortened for the eye only.
        companyFileLabel_->setTextFormat(Qt::PlainText);
        companyFileLabel_->setFrameShape(QFrame::StyledPanel);
        browseButton_ = new QToolButton(texts);
        browseButton_->setObjectName(QStringLiteral("BrowseButton"));
        browseButton_->setIcon(QIcon(MainWindowImage(38, 16)));
        browseButton_->setToolTip(QStringLiteral("Browse for File"));
        connect(browseButton_, &QToolButton::clicked, this, Guarded([this] { BrowseButtonClick(); }));
        auto* row = new QHBoxLayout;
        row->addWidget(companyFileLabel_, 1);
        row->addWidget(browseButton_);
        body->addLayout(row);
    }
    if (sheet == ProgressSheet) {
        const char* steps[] = {"Preparing QuickBooks integration connection",
                               "Attempting to connect to QuickBooks company file", "Processing connection results"};
        // The pictures start hidden and appear as ShowStep reaches them. Steps count from 0 in the
        // code but from 1 in the object names, so step 0 is StepImage1.
        for (int step = 0; step < 3; ++step) {
            stepImages_[step] = new QLabel(texts);
            stepImages_[step]->setObjectName(QStringLiteral("StepImage%1").arg(step + 1));
            stepImages_[step]->setFixedSize(16, 16);
            stepImages_[step]->setVisible(false);
            stepLabels_[step] = new QLabel(QString::fromUtf8(steps[step]), texts);
            stepLabels_[step]->setObjectName(QStringLiteral("StepLabel%1").arg(step + 1));
            auto* row = new QHBoxLayout;
            row->addWidget(stepImages_[step]);
            row->addWidget(stepLabels_[step], 1);
            body->addLayout(row);
        }
    }
    body->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TWizardPicture(page));
    layout->addWidget(texts, 1);
    return page;
}

QString TQuickBooksWizardForm::SheetCaption(TSheet sheet) {
    switch (sheet) {
    case WelcomeSheet:
        return QStringLiteral("Welcome");
    case StartQuickBooksSheet:
        return QStringLiteral("Please Start QuickBooks");
    case VerifyCompanySheet:
        return QStringLiteral("Verify QuickBooks Company");
    case CompanyFileSheet:
        return QStringLiteral("Select Company File");
    case ProgressSheet:
        return QStringLiteral("Connecting to QuickBooks");
    case FinishSheet:
        return QStringLiteral("Finished");
    }
    return {};
}

TQuickBooksWizardForm::TSheet TQuickBooksWizardForm::ActiveSheet() const {
    return static_cast<TSheet>(pages_->currentIndex());
}

// PageControlChange is called directly and not through a signal of the stack, so it also runs when
// the page is already the current one, as for the welcome page in the constructor. For
// ProgressSheet the call returns only after the test has ended and another page is shown.
void TQuickBooksWizardForm::SetActiveSheet(TSheet sheet) {
    pages_->setCurrentIndex(sheet);
    PageControlChange();
}

// Applies to the waits that start after it; the welcome page has none.
void TQuickBooksWizardForm::SetButtonDelay(int milliseconds) { buttonTimer_->setInterval(milliseconds); }

// Brings everything around the pages in line with the current one and, on the progress page, runs
// the test. The timer is stopped first so that a wait begun on the previous page cannot enable the
// buttons of this one early. Only the welcome page has its buttons ready at once.
void TQuickBooksWizardForm::PageControlChange() {
    buttonTimer_->stop();
    const TSheet sheet = ActiveSheet();
    buttonsReady_ = sheet == WelcomeSheet;
    if (!buttonsReady_)
        buttonTimer_->start();
    headerLabel_->setText(SheetCaption(sheet));
    const bool finish = sheet == FinishSheet;
    nextButton_->setText(finish ? QStringLiteral("Finish") : QStringLiteral("Next"));
    nextButton_->setIcon(QIcon(MainWindowImage(finish ? kFinishGlyph : kNextGlyph, 16)));
    UpdateActions();
    // Lets the new page paint before the test below occupies this thread; user input stays held
    // back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (sheet != ProgressSheet)
        return;
    // A failed test goes back to the file with the failure shown; only a
    // file the package accepted is stored and finished with.
    bool connected = false;
    std::exception_ptr error;
    // An exception is caught and kept, so that the step marks are put in order before the user
    // sees the error. It is reported further down, and the wizard then returns to the file page
    // just as it does after a plain refusal.
    try {
        connected = RunConnectionTest();
    } catch (...) {
        error = std::current_exception();
    }
    // The step at which the test stopped is still bold; this returns all three to normal type.
    for (int step = 0; step < 3; ++step)
        ShowStep(step, false);
    if (connected) {
        // Calls this method again for the finish page, one level deeper, so nothing may follow
        // here but the return.
        SetActiveSheet(FinishSheet);
        return;
    }
    if (error)
        HandleException(error);
    else
        ShowError("Unable to connect to the specified QuickBooks company file.", this);
    // Hidden again so that the next try starts without marks. After a success this is not needed,
    // since Back is disabled on the finish page.
    for (QLabel* image : stepImages_)
        image->setVisible(false);
    // The chosen file is still set, so after the usual delay Next can repeat the test with it.
    SetActiveSheet(CompanyFileSheet);
}

// Says whether the page itself allows Next; the delay is not considered here but added in
// UpdateActions.
bool TQuickBooksWizardForm::NextEnabled() const {
    switch (ActiveSheet()) {
    case CompanyFileSheet:
        // 1 means that SetCompanyFile has stored a path. The label cannot be asked instead, since
        // it also shows a text when there is no file.
        return companyFileTag_ == 1;
    case ProgressSheet:
        return false;
    default:
        return true;
    }
}

// The progress page cannot be left while the test runs, and after the finish page the setup is
// already stored, so neither allows going back.
bool TQuickBooksWizardForm::BackEnabled() const {
    const TSheet sheet = ActiveSheet();
    return sheet != WelcomeSheet && sheet != ProgressSheet && sheet != FinishSheet;
}

bool TQuickBooksWizardForm::CancelEnabled() const {
    const TSheet sheet = ActiveSheet();
    return sheet != ProgressSheet && sheet != FinishSheet;
}

void TQuickBooksWizardForm::UpdateActions() {
    // Only Next and the Launch buttons wait for the delay; Back and Cancel work as soon as the
    // page is shown.
    nextButton_->setEnabled(buttonsReady_ && NextEnabled());
    backButton_->setEnabled(BackEnabled());
    cancelButton_->setEnabled(CancelEnabled());
    for (QPushButton* launch : {startLaunchButton_, verifyLaunchButton_})
        launch->setEnabled(buttonsReady_);
}

void TQuickBooksWizardForm::ButtonTimerTimer() {
    buttonTimer_->stop();
    buttonsReady_ = true;
    UpdateActions();
}

void TQuickBooksWizardForm::NextActionExecute() {
    // Repeats the page's own condition for callers other than the button. The delay is not tested
    // here; it acts only through the disabled button.
    if (!NextEnabled())
        return;
    switch (ActiveSheet()) {
    case StartQuickBooksSheet:
        // Asked at each click, because the user may have started QuickBooks since the page
        // appeared. While it is not running the wizard stays on this page.
        if (!Module().IsQuickBooksRunning()) {
            MessageDlg("Unable to detect a running copy of QuickBooks. If youfeel you have reached the message in "
                       "error, contact yourprogram vendor.",
                       TMsgDlgType::mtWarning, tcbOk, this);
            return;
        }
        SetActiveSheet(CompanyFileSheet);
        return;
    case WelcomeSheet:
        // When QuickBooks is already running the start page is skipped and the user is asked to
        // check the open company instead.
        SetActiveSheet(Module().IsQuickBooksRunning() ? VerifyCompanySheet : StartQuickBooksSheet);
        return;
    case FinishSheet:
        // The company file itself was stored by RunConnectionTest. What remains is to reset the
        // session's connection string, commit the settings and end the dialog as accepted.
        RequiredAccounting().ResetConnectionString();
        ApplicationData->CommitSettings();
        accept();
        return;
    case VerifyCompanySheet:
        SetActiveSheet(CompanyFileSheet);
        return;
    case CompanyFileSheet:
        // The whole test runs inside this call; when it returns, the finish page or the file page
        // is showing.
        SetActiveSheet(ProgressSheet);
        return;
    case ProgressSheet:
        return;
    }
}

void TQuickBooksWizardForm::BackActionExecute() {
    if (!BackEnabled())
        return;
    // The company-file page always goes back to the verification page.
    const TSheet sheet = ActiveSheet();
    // One less is right for the start page (1 to 0, welcome) and the file page (3 to 2,
    // verification). The verification page would go from 2 to 1, the start page, which is
    // pointless with QuickBooks running, so it goes to the welcome page.
    SetActiveSheet(sheet == VerifyCompanySheet ? WelcomeSheet : static_cast<TSheet>(sheet - 1));
}

void TQuickBooksWizardForm::LaunchActionExecute() { Module().LaunchQuickBooks(false); }

// A path stored by an earlier setup counts as a chosen file, so Next is available on the file page
// without browsing again. Without application data or a stored path the label says that there is
// none.
void TQuickBooksWizardForm::LoadCompanyFile() {
    const std::string stored =
        ApplicationData ? ApplicationData->GetSettings()->ReadString(kQBFileNameSetting, "") : std::string();
    if (!stored.empty())
        SetCompanyFile(stored);
    else
        companyFileLabel_->setText(QString::fromUtf8(kNoCompanyFileText));
    // Without an accounting session the folder stays as it was, and browsing starts without that
    // hint.
    if (TAccountingSession* session = DeskAccounting())
        packageFolder_ = session->GetQuickBooksFolder();
}

std::string TQuickBooksWizardForm::CompanyFile() const { return companyFile_; }

// Takes the path as given, without looking for the file; whether it can be used is decided by the
// connection test. companyFile_ keeps the full path, which the label may show shortened, so read
// the path from CompanyFile() and never from the label.
void TQuickBooksWizardForm::SetCompanyFile(const std::string& fileName) {
    companyFile_ = fileName;
    SetLiteralText(*companyFileLabel_, Q(fileName));
    companyFileTag_ = 1;
    UpdateActions();
}

void TQuickBooksWizardForm::BrowseButtonClick() {
    ISchedulingModule& module = Module();
    // ChooseCompanyFile makes the decisions and reaches QuickBooks and the user only through the
    // functions passed here. The current path is handed over only when one is set. An empty result
    // means that nothing was chosen, and the earlier choice stays.
    const std::string chosen = ChooseCompanyFile(
        {[&module] { return module.IsQuickBooksInstalled(); }, [&module] { return module.IsQuickBooksRunning(); },
         [&module] { module.LaunchQuickBooks(false); }, [this](const std::string& text) { ShowWarning(text, this); },
         [this](const std::string& text) { return ConfirmYes(text, this); }, ChooseFile},
        companyFileTag_ == 1 ? CompanyFile() : std::string(), packageFolder_);
    if (!chosen.empty())
        SetCompanyFile(chosen);
}

// A running step is bold with the running picture, any other is in normal type with the done
// picture. Events are processed at the end because the caller goes on without returning to the
// event loop, and the change would otherwise not be painted.
void TQuickBooksWizardForm::ShowStep(int step, bool running) {
    stepImages_[step]->setPixmap(MainWindowImage(running ? kStepRunningImage : kStepDoneImage, 16));
    stepImages_[step]->setVisible(true);
    QFont font = stepLabels_[step]->font();
    font.setBold(running);
    stepLabels_[step]->setFont(font);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs the three steps shown on the progress page. The pauses keep each step visible for a moment.
// Returning false or throwing before the write leaves the stored company file unchanged;
// PageControlChange deals with both and puts the step marks right.
bool TQuickBooksWizardForm::RunConnectionTest() {
    const TWaitScope wait;
    ShowStep(0, true);
    Pause(kWizardStepPause);
    ShowStep(0, false);
    ShowStep(1, true);
    Pause(kWizardStepPause);
    if (!RequiredScheduling().TestCompanyFile(CompanyFile()))
        return false;
    ShowStep(1, false);
    ShowStep(2, true);
    Pause(kWizardStepPause);
    // Reached only when the test accepted the file, so the setting never receives a path that
    // failed here.
    ApplicationData->GetSettings()->WriteString(kQBFileNameSetting, CompanyFile());
    // Set up means stored: a run that ends abruptly after Finish keeps it.
    ApplicationData->CommitSettings();
    return true;
}

bool TQuickBooksWizardForm::MayClose() {
    // On the finish page there is nothing left to cancel, so no question is asked.
    if (ActiveSheet() == FinishSheet)
        return true;
    return MessageDlg("Are you sure you want to cancel the wizard at this time?", TMsgDlgType::mtConfirmation,
                      tcbYes | tcbNo, this) == mrYes;
}

// Cancel and the Escape key both arrive here. During the test the request is ignored, because the
// code running the test still needs the page and its labels.
void TQuickBooksWizardForm::reject() {
    if (ActiveSheet() == ProgressSheet)
        return;
    if (MayClose())
        QDialog::reject();
}

// Ends the dialog through QDialog::reject() and not through the override above, which would ask
// the question a second time. Ignoring the event keeps the window open.
void TQuickBooksWizardForm::closeEvent(QCloseEvent* event) {
    if (MayClose()) {
        event->accept();
        QDialog::reject();
    } else {
        event->ignore();
    }
}

bool RunQuickBooksWizardForm(QWidget* parent) {
    // With the main window hidden the wizard is a window of its own.
    TQuickBooksWizardForm form(parent && parent->isVisible() ? parent : nullptr);
    // Runs modally and is true only when the wizard ended through Finish, the one place that calls
    // accept().
    return form.exec() == QDialog::Accepted;
}

} // namespace torvane
