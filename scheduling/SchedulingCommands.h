#pragma once
// What the scheduling desk's message handlers and commands need of the
// scheduling data module beyond ISchedulingModule: its dialogs with the
// results the handlers act on, the appointment editor and the scheduler
// storage's refresh. The module's class implements it as well; the handlers
// find it on the application data module's scheduling module.
#include <cstdint>

class QWidget;

namespace torvane {

class TMainForm;

// The dialogs of the scheduling module that the handlers show for the
// module's messages.
enum class TSchedulingDialog { WrongCompanyFile, EnableUAC, AutoLogin, ItemInUse };

// Custom results of those dialogs the handlers act on.
inline constexpr int kRunQuickBooksWizardResult = 1;    // WrongCompanyFile
inline constexpr int kShowIntegrationOptionsResult = 6; // WrongCompanyFile
inline constexpr int kLearnEnableUACResult = 1;         // EnableUAC
inline constexpr int kMoreUACInformationResult = 6;     // EnableUAC

class ISchedulingCommands {
public:
    virtual ~ISchedulingCommands() = default;
    // Opens the transaction editor on a scheduler event (message 0x801).
    virtual void EditAppointment(std::intptr_t event) = 0;
    // Shows one of the module's dialogs; answers the chosen result.
    virtual int ExecuteDialog(TSchedulingDialog dialog, QWidget* parent) = 0;
    // A full refresh of the scheduler storage (message 0x806).
    virtual void RefreshSchedulerStorage() = 0;
};

// The handlers of the scheduling module's messages to the main window (0x801
// to 0x806).
void HandleAppointmentChanged(TMainForm& form, std::intptr_t event);
void HandleWrongCompanyFile(TMainForm& form);
void HandleUacDisabled(TMainForm& form);
void HandleAutoLoginFailed(TMainForm& form);
void HandleItemInUse(TMainForm& form);
void HandleRefreshSchedulerStorage(TMainForm& form);

// Registers the handlers when the main window is built and the market-report
// offer on the first activation (before the post-start checks);
// RegisterSchedulingModule calls it.
void ContributeSchedulingMessages();

} // namespace torvane
