#pragma once
// The scheduling data module's task dialogs: their texts, icons and buttons
// exactly as the user sees them. The module shows them; the screenshot test
// builds each one.
#include <string>

#include "app/kit/TaskDialog.h"

namespace torvane {

enum class TSchedulingTaskDialog {
    Unfound,
    Delete,
    Reschedule,
    ChangeInstallers,
    UpcSynch,
    DebugDelete,
    DebugDupe,
    DebugUpdate,
    NPDPrompt,
    WrongCompanyFile,
    EnableUAC,
    AutoLogin,
    ItemInUse,
};
inline constexpr int kSchedulingTaskDialogCount = 13;

// The dialog's options. The change-installers dialog speaks of the
// installers' and the bays' terms (each in lower case); the others take no
// terms.
TTaskDialogOptions SchedulingDialogOptions(TSchedulingTaskDialog dialog,
                                           const std::string& installersTerm = "Technicians",
                                           const std::string& bayTerm = "Install bay");

} // namespace torvane
