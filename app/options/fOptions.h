#pragma once
// TOptionsForm: the application options dialog ("Application Options"). Its
// first level shows six large panels, one per area; a click on a panel opens
// that area's option page over them. OK and Apply store the open page and
// re-apply the settings to the main window (OK also closes the page, Apply
// keeps it open; Apply is enabled only while the page holds a change);
// Cancel closes the page without storing. OK or Cancel on the first level
// closes the dialog.
//
// The Products panel opens TProductOptionsFrame, registered with the other
// built-in pages; a build without that page class shows the panel disabled
// with a hint.
//
// The main window's Options command calls ShowOptionsDialog.
#include <QDialog>
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace torvane {

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // Opens a page: the open one is saved (its answer not looked at) and
    // freed first.
    void ShowPage(TOptionsPageClass pageClass);
    // The same for a registered or built-in page class given by name.
    void ShowPage(const std::string& className);
    // The open page, or null on the first level.
    TOptionsBaseFrame* Page() const { return FPage; }

    // The dialog's handlers.
    void IntegrationPanelClick();
    void FolderPanelClick();
    void ConnectionPanelClick();
    void InterfacePanelClick();
    void UnitsPanelClick();
    void ProductsPanelClick();
    void OkActionExecute();
    void ApplyActionExecute();
    void ApplyActionUpdate();
    void CancelButtonClick();
    void HelpButtonClick();
    // The help request of the Help button: the open page's help context, or
    // the dialog's own (1).
    void ShowHelp();
    int CurrentHelpContext() const;

    TOptionsFlowPanel* Panel(const std::string& name) const;
    QAction* OkAction() const { return okAction_; }
    QAction* ApplyAction() const { return applyAction_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* ApplyButton() const { return applyButton_; }
    QToolButton* HelpButton() const { return helpButton_; }

    // Re-applies the settings to the main window and its pages after a page
    // was stored (the main window's ApplySettings unless replaced).
    std::function<void()> OnApplySettings;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FreePage();
    void ApplySettings();
    // Runs a store of the open page under the wait cursor; an error is
    // reported and leaves the page open. Apply's state follows either way.
    void RunStore(const std::function<void()>& store);

    TOptionsBaseFrame* FPage = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* pageHost_ = nullptr;
    QAction* okAction_ = nullptr;
    QAction* applyAction_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QTimer* updateTimer_ = nullptr;
};

// The dialog's help context.
inline constexpr int kOptionsFormHelpContext = 1;

// The main window's Options command: creates the dialog with the main window
// as its parent, opens the named page first when one is given (a page class
// name such as "TConnectionOptionsFrame"), shows it modally and frees it.
void ShowOptionsDialog(const std::string& pageClassName = std::string());

} // namespace torvane
