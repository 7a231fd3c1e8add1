#pragma once
// TSchedulingOptionsForm: the modal "Sales & Scheduling Options" dialog. Six
// panels (accounting, install bays, scheduler, print-outs, work times,
// activity rules); a click on one replaces them by its page, and OK, Cancel
// and Apply act on that page: OK stores it and returns to the panels, Apply
// stores it and keeps it open, Cancel drops it. OK or Cancel on the panels
// closes the dialog. The options and bays are read fresh from the scheduling
// service when the dialog is made, so every page starts from the stored
// state; the main window applies the settings after every store.
#include <QDialog>
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace torvane {

class TSchedulingOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSchedulingOptionsForm(QWidget* parent = nullptr);
    ~TSchedulingOptionsForm() override;

    // Opens the page of that class: an open page is stored first (its answer
    // not looked at) and freed.
    void ShowOptionsPage(TOptionsPageClass pageClass);
    // The page class of that name (without case) among the dialog's six; null
    // when none.
    static TOptionsPageClass PageClassNamed(const std::string& className);
    TOptionsBaseFrame* Page() const { return FPage; }

    void OkActionExecute();
    void ApplyActionExecute();
    void ApplyActionUpdate();
    void CancelButtonClick();
    void HelpButtonClick();
    int CurrentHelpContext() const;

    TOptionsFlowPanel* Panel(const std::string& name) const;
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* ApplyButton() const { return applyButton_; }
    QToolButton* HelpButton() const { return helpButton_; }

    // Applies the settings after a store (the main window's ApplySettings
    // unless replaced).
    std::function<void()> OnApplySettings;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FreePage();
    void ApplySettings();
    // Runs a store under the wait cursor; a failure is shown once the cursor
    // is back, and the page stays open.
    void RunStore(const std::function<void()>& store);

    TOptionsBaseFrame* FPage = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* pageHost_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
};

inline constexpr int kSchedulingOptionsHelpContext = 43;

// Creates the dialog over parent, opens the named page when given, shows it
// modally and frees it.
void ShowSchedulingOptionsDialog(QWidget* parent, const std::string& pageClassName);

} // namespace torvane
