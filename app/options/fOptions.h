#pragma once
// TOptionsForm: an options dialog of two levels. The first shows the large
// panels contributed to the dialog (ContributeOptionsPanel naming its Id); a
// click on a panel opens that panel's option page over them. OK and Apply
// store the open page and re-apply the settings to the main window (OK also
// closes the page, Apply keeps it open; Apply is enabled only while the page
// holds a change); Cancel closes the page without storing when the page
// allows it. OK or Cancel on the first level closes the dialog.
//
// Made without a description it is "Application Options", whose six panels
// the application contributes itself; the sales and scheduling options are
// the same dialog with the desk's panels (TSchedulingOptionsForm). A panel
// whose page class nobody registered shows disabled with its hint.
//
// The main window's Options command calls ShowOptionsDialog.
#include <QDialog>
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QAction;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace torvane {

// What sets one options dialog apart from another.
struct TOptionsDialogInfo {
    std::string Id{}; // the Dialog its panels are contributed to
    std::string ObjectName{};
    std::string Caption{};
    int TitleImage = 0; // of the main window's 48-pixel images
    int HelpContext = 0;
    int PageHeight = 0; // of a page laid over the panels
    bool LineAboveButtons = false;
};

// "Application Options".
const TOptionsDialogInfo& ApplicationOptionsDialogInfo();

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    // The application options dialog.
    explicit TOptionsForm(QWidget* parent = nullptr);
    TOptionsForm(TOptionsDialogInfo info, QWidget* parent);
    ~TOptionsForm() override;

    // Opens a page: the open one is saved (its answer not looked at) and
    // freed first.
    void ShowPage(TOptionsPageClass pageClass);
    // The same for a registered page class given by name; raises when there
    // is none.
    void ShowPage(const std::string& className);
    // The page class of that name (without case) among a dialog's panels;
    // null when none.
    static TOptionsPageClass PageClassNamed(const std::string& dialog, const std::string& className);
    // The open page, or null on the first level.
    TOptionsBaseFrame* Page() const { return page_; }
    const TOptionsDialogInfo& Info() const { return info_; }

    // The dialog's handlers.
    void OkActionExecute();
    void ApplyActionExecute();
    void ApplyActionUpdate();
    void CancelButtonClick();
    void HelpButtonClick();
    // The help request of the Help button: the open page's help context, or
    // the dialog's own.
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
    // reported once the cursor is back and leaves the page open. Apply's
    // state follows either way.
    void RunStore(const std::function<void()>& store);

    TOptionsDialogInfo info_;
    TOptionsBaseFrame* page_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* pageHost_ = nullptr;
    QAction* okAction_ = nullptr;
    QAction* applyAction_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
};

// The application options dialog's help context.
inline constexpr int kOptionsFormHelpContext = 1;

// The main window's Options command: creates the dialog with the main window
// as its parent, opens the named page first when one is given (a page class
// name such as "TConnectionOptionsFrame"), shows it modally and frees it.
void ShowOptionsDialog(const std::string& pageClassName = std::string());

} // namespace torvane
