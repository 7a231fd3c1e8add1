/*
 * Puts the scheduling options dialog together and shows it. Registration makes the page classes
 * known and contributes six panels that refer to those classes by name; the form is then built on
 * that set, and its constructor completes the bays text and reloads the options. Registration is
 * repeated for every form and every page lookup, so neither depends on some earlier start-up call.
 */
#include "fSchedulingOptions.h"

#include <QPointer>
#include <exception>

#include "app/kit/ExceptionHandlers.h"
#include "app/options/OptionsPanels.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fActivityControl.h"
#include "scheduling/fBayOptions.h"
#include "scheduling/fPrintOutOptions.h"
#include "scheduling/fQuickBooksOptions.h"
#include "scheduling/fSchedulerOptions.h"
#include "scheduling/fWorkDayOptions.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The desk's panels come with its dialog, whoever makes it.
TOptionsDialogInfo SchedulingDialogWithItsPanels() {
    // Runs while the base constructor's argument is evaluated, so the panels are contributed
    // before TOptionsForm starts building.
    RegisterSchedulingOptionsPanels();
    return {.Id = kSchedulingOptionsDialog,
            .ObjectName = "SchedulingOptionsForm",
            .Caption = "Sales & Scheduling Options",
            .TitleImage = 97,
            .HelpContext = kSchedulingOptionsHelpContext,
            .PageHeight = 298,
            .LineAboveButtons = true};
}

} // namespace

void RegisterSchedulingOptionsPanels() {
    // The names in the panel entries below are plain strings that have to match these classes; the
    // compiler does not check them.
    RegisterOptionsPageClass(OptionsPageClassOf<TQuickBooksOptions>());
    RegisterOptionsPageClass(OptionsPageClassOf<TBayOptions>());
    RegisterOptionsPageClass(OptionsPageClassOf<TSchedulerOptions>());
    RegisterOptionsPageClass(OptionsPageClassOf<TPrintOutOptions>());
    RegisterOptionsPageClass(OptionsPageClassOf<TWorkDayOptions>());
    RegisterOptionsPageClass(OptionsPageClassOf<TActivityControl>());
    // Three rows of two. The bays panel's text is made from the bays' word
    // when the dialog is.
    const auto contribute = [](TOptionsPanelContribution panel) {
        // Filled in here so that each entry below can leave the dialog out.
        panel.Dialog = kSchedulingOptionsDialog;
        ContributeOptionsPanel(std::move(panel));
    };
    contribute({"QuickBooksPanel", "QuickBooks Integration",
                "Click to customize the integration between the software and QuickBooks.", 105, 0, "TQuickBooksOptions",
                0, 0});
    // The text is left empty because the form's constructor sets it. The closing pair is row and
    // column from zero, so 0, 1 is the second place in the first row.
    contribute({"InstallBaysPanel", "Install bay Options", "", 110, 0, "TBayOptions", 0, 1});
    contribute({"SchedulerPanel", "Scheduler Options",
                "Click to customize various aspects of the display of the elctronic scheduler.", 76, 0,
                "TSchedulerOptions", 1, 0});
    contribute({"PrintOutPanel", "Print Out Options",
                "Customize settings concerning forms and reports printed from the software.", 96, 0, "TPrintOutOptions",
                1, 1});
    contribute({"WorkDaysPanel", "Work Time Options",
                "Click to customize various aspects of your company's work day and work week.", 111, 0,
                "TWorkDayOptions", 2, 0});
    contribute({"ActivityPanel", "Activity Control",
                "Click to customize settings concerning various activities within the program.", 61, 0,
                "TActivityControl", 2, 1});
}

TSchedulingOptionsForm::TSchedulingOptionsForm(QWidget* parent)
    : TOptionsForm(SchedulingDialogWithItsPanels(), parent) {
    // The panel is looked up by the name given at registration; if it is not found, the text is
    // left alone.
    if (TOptionsFlowPanel* panel = Panel("InstallBaysPanel"))
        panel->SetText(Q("Click to customize various aspects of your company's " +
                         LowerCaseAscii(Pluralize("Install bay")) + "."));
    // Every page starts from what the service holds now.
    if (SchedulingData)
        SchedulingData->LoadSchedulingOptions(true);
}

TOptionsPageClass TSchedulingOptionsForm::PageClassNamed(const std::string& className) {
    // Lets a page name be looked up before any form has been made.
    RegisterSchedulingOptionsPanels();
    return TOptionsForm::PageClassNamed(kSchedulingOptionsDialog, className);
}

void ShowSchedulingOptionsDialog(QWidget* parent, const std::string& pageClassName) {
    // Becomes null by itself if the form is destroyed elsewhere, for instance along with its
    // parent.
    QPointer<TSchedulingOptionsForm> form;
    try {
        form = new TSchedulingOptionsForm(parent);
        if (!pageClassName.empty())
            if (TOptionsPageClass pageClass = TSchedulingOptionsForm::PageClassNamed(pageClassName))
                form->ShowOptionsPage(pageClass);
    } catch (...) {
        // The failure is handled here and does not reach the caller. If the constructor threw,
        // form is still null and nothing is shown; if only opening the requested page failed, form
        // is already set and the dialog still opens.
        HandleException(std::current_exception());
    }
    if (form) {
        form->exec();
        // The parent may have destroyed the form while exec was running; the pointer is then null
        // and the delete does nothing.
        delete form.data();
    }
}

} // namespace torvane
