// The scheduling module's messages to the main window (0x801 to 0x806) and
// its offer on the first activation.
#include "SchedulingCommands.h"

#include "app/core/AppAddresses.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "scheduling/core/SchedulingModule.h"

namespace torvane {

namespace {

// Casts across from one interface of the module's class to the other. The result is null when
// there is no module or its class does not implement the commands, so each caller tests it.
ISchedulingCommands* SchedulingCommands() { return dynamic_cast<ISchedulingCommands*>(SchedulingModule()); }

int ExecuteSchedulingDialog(TMainForm& form, TSchedulingDialog dialog) {
    ISchedulingCommands* commands = SchedulingCommands();
    // mrNone matches neither result the handlers compare with, so without a module no follow-up
    // step is taken.
    return commands ? commands->ExecuteDialog(dialog, &form) : mrNone;
}

} // namespace

void HandleAppointmentChanged(TMainForm&, std::intptr_t event) {
    ISchedulingModule* scheduling = SchedulingModule();
    // While the module asks to skip the adjustment the message is dropped, not kept for later.
    if (!scheduling || scheduling->SkipInstallerAdjustment())
        return;
    if (ISchedulingCommands* commands = SchedulingCommands())
        commands->EditAppointment(event);
}

void HandleWrongCompanyFile(TMainForm& form) {
    RecoverFromFailedOperation();
    const int result = ExecuteSchedulingDialog(form, TSchedulingDialog::WrongCompanyFile);
    // Looked up after the dialog has closed, so the null check holds for the module as it is at
    // that moment.
    ISchedulingModule* scheduling = SchedulingModule();
    if (!scheduling)
        return;
    if (result == kRunQuickBooksWizardResult)
        scheduling->RunQuickBooksWizard();
    else if (result == kShowIntegrationOptionsResult)
        scheduling->ShowSchedulingOptions("TQuickBooksOptions");
}

void HandleUacDisabled(TMainForm& form) {
    RecoverFromFailedOperation();
    const int result = ExecuteSchedulingDialog(form, TSchedulingDialog::EnableUAC);
    if (result == kLearnEnableUACResult)
        OpenUrl(kUACHelpAddress);
    else if (result == kMoreUACInformationResult)
        OpenUrl(kAccountingUACNoteAddress);
}

void HandleAutoLoginFailed(TMainForm& form) {
    RecoverFromFailedOperation();
    ExecuteSchedulingDialog(form, TSchedulingDialog::AutoLogin);
}

void HandleItemInUse(TMainForm& form) {
    RecoverFromFailedOperation();
    ExecuteSchedulingDialog(form, TSchedulingDialog::ItemInUse);
}

void HandleRefreshSchedulerStorage(TMainForm&) {
    // Without the module the message has no effect.
    if (ISchedulingCommands* commands = SchedulingCommands())
        commands->RefreshSchedulerStorage();
}

void ContributeSchedulingMessages() {
    ContributeShellHook(
        {"SchedulingMessages", TShellStep::WindowBuilt, 0, [](TMainForm& form) {
             // The handlers run long after this hook returns, so they capture the window's address
             // by value; it must stay valid as long as they are registered.
             TMainForm* window = &form;
             // The window runs each message's handler guarded.
             auto on = [window](int msg, std::function<void(std::intptr_t, std::intptr_t)> handler) {
                 window->SetMessageHandler(msg, std::move(handler));
             };
             // Only this message uses a parameter: the first one carries the event on to
             // EditAppointment. The others ignore both.
             on(WM_APPOINTMENTCHANGED,
                [window](std::intptr_t w, std::intptr_t) { HandleAppointmentChanged(*window, w); });
             on(WM_WRONGCOMPANYFILE, [window](std::intptr_t, std::intptr_t) { HandleWrongCompanyFile(*window); });
             on(WM_UACDISABLED, [window](std::intptr_t, std::intptr_t) { HandleUacDisabled(*window); });
             on(WM_AUTOLOGINFAILED, [window](std::intptr_t, std::intptr_t) { HandleAutoLoginFailed(*window); });
             on(WM_ITEMINUSE, [window](std::intptr_t, std::intptr_t) { HandleItemInUse(*window); });
             on(WM_REFRESHSCHEDULERSTORAGE,
                [window](std::intptr_t, std::intptr_t) { HandleRefreshSchedulerStorage(*window); });
         }});
    ContributeShellHook({"MarketReportOffer", TShellStep::PostStart, 0, [](TMainForm&) {
                             // The module is looked up when the step runs, not when the hook is
                             // registered, so it need not exist yet at registration.
                             if (ISchedulingModule* scheduling = SchedulingModule())
                                 scheduling->PromptNPDParticipation();
                         }});
}

} // namespace torvane
