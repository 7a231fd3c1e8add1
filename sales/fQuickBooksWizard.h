#pragma once
// TQuickBooksWizardForm: the "QuickBooks Setup Wizard". Six pages lead the
// user through starting the accounting package, choosing its company file
// and opening it once through the kit, so that the package asks the user to
// allow the program's access; only after that test succeeds is the file
// stored as "QBFileName". After every page change but the first, Next and
// Launch wait a moment (the button delay) so a hurried click does not skip a
// page the package is still getting ready for.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace torvane {

class TQuickBooksWizardForm : public QDialog {
    Q_OBJECT
public:
    enum TSheet {
        WelcomeSheet,
        StartQuickBooksSheet,
        VerifyCompanySheet,
        CompanyFileSheet,
        ProgressSheet,
        FinishSheet
    };

    explicit TQuickBooksWizardForm(QWidget* parent = nullptr);

    TSheet ActiveSheet() const;
    void SetActiveSheet(TSheet sheet);
    // The caption of a page ("Welcome").
    static QString SheetCaption(TSheet sheet);

    void NextActionExecute();
    void BackActionExecute();
    void LaunchActionExecute();
    void BrowseButtonClick();
    void ButtonTimerTimer();
    // Whether the actions may run on the page shown (the buttons follow,
    // Next and Launch once the button delay is over).
    bool NextEnabled() const;
    bool BackEnabled() const;
    bool CancelEnabled() const;

    // The chosen company file and whether one is chosen (label tag 1).
    std::string CompanyFile() const;
    bool HasCompanyFile() const { return companyFileTag_ == 1; }
    void SetCompanyFile(const std::string& fileName);

    // The file dialog: start folder and file to preselect; answers the chosen
    // path or empty. Tests replace it.
    std::function<std::string(const std::string& folder, const std::string& file)> ChooseFile;
    // Waits between the connection steps while the window stays drawn (800
    // ms); tests replace it.
    std::function<void(int milliseconds)> Pause;
    void SetButtonDelay(int milliseconds);

    QLabel* HeaderLabel() const { return headerLabel_; }
    QLabel* CompanyFileLabel() const { return companyFileLabel_; }
    QPushButton* NextButton() const { return nextButton_; }
    QPushButton* BackButton() const { return backButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* StartLaunchButton() const { return startLaunchButton_; }
    QLabel* StepImage(int step) const { return stepImages_[step]; }
    QTimer* ButtonTimer() const { return buttonTimer_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeSheet(TSheet sheet, const QStringList& paragraphs, const QString& heading = QString());
    void PageControlChange();
    void UpdateActions();
    void LoadCompanyFile();
    // Runs the three connection steps; true when the package accepted the
    // file, which is then stored.
    bool RunConnectionTest();
    void ShowStep(int step, bool running);
    // The cancel question (not on the last page); true: the wizard may close.
    bool MayClose();

    QStackedWidget* pages_ = nullptr;
    QLabel* headerLabel_ = nullptr;
    QLabel* companyFileLabel_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QPushButton* startLaunchButton_ = nullptr;
    QPushButton* verifyLaunchButton_ = nullptr;
    QToolButton* browseButton_ = nullptr;
    QLabel* stepImages_[3] = {};
    QLabel* stepLabels_[3] = {};
    QTimer* buttonTimer_ = nullptr;
    int companyFileTag_ = 0;
    // The file as chosen or stored; the label only shows it.
    std::string companyFile_;
    bool buttonsReady_ = true;
    std::string packageFolder_; // where the package keeps its files
};

inline constexpr int kQuickBooksWizardHelpContext = 70;
inline constexpr int kWizardButtonDelay = 3500;
inline constexpr int kWizardStepPause = 800;

// Shows the wizard modally (a window of its own when the main window is not
// shown); answers whether it ended on its last page.
bool RunQuickBooksWizardForm(QWidget* parent);

} // namespace torvane
