#pragma once
// TSchedulingOptionsForm: the modal "Sales & Scheduling Options" dialog, the
// options dialog (TOptionsForm) showing the six panels the desk contributes
// to it: accounting, install bays, scheduler, print-outs, work times and
// activity rules. The options and bays are read fresh from the scheduling
// service when the dialog is made, so every page starts from the stored
// state; the main window applies the settings after every store.
#include <QWidget>
#include <string>

#include "app/options/fOptions.h"

namespace torvane {

class TSchedulingOptionsForm : public TOptionsForm {
    Q_OBJECT
public:
    explicit TSchedulingOptionsForm(QWidget* parent = nullptr);

    // Opens the page of that class: an open page is stored first (its answer
    // not looked at) and freed.
    void ShowOptionsPage(TOptionsPageClass pageClass) { ShowPage(pageClass); }
    // The page class of that name (without case) among the dialog's panels;
    // null when none.
    static TOptionsPageClass PageClassNamed(const std::string& className);
};

inline constexpr int kSchedulingOptionsHelpContext = 43;

// The desk's six panels of the dialog and their page classes (the dialog
// contributes them when it is made; calling again changes nothing).
void RegisterSchedulingOptionsPanels();

// Creates the dialog over parent, opens the named page when given, shows it
// modally and frees it.
void ShowSchedulingOptionsDialog(QWidget* parent, const std::string& pageClassName);

} // namespace torvane
