#pragma once
// The program's start-up: everything between the process start and the main
// window's message loop. The hold of the profile comes first (a second
// program on it is refused, app/core/ProfileHold.h), the exception handlers
// next; then the application title, the splash window, and the main window,
// whose creation runs the start-up sequence (application data module,
// connection check, login, settings). A start-up that fails ends the program
// without ever showing the main window.
#include <memory>

namespace torvane {

class TApplication;
class TMainForm;

// Holds the profile, registers the harmless-focus-error handler, sets the
// title, shows the splash and creates the main window and runs its start-up
// sequence. Answers the main window when the start-up succeeded (to be
// shown), else null (the window and the splash are already freed). Raises
// EConfigError when another program holds the profile. Needs the
// application object.
std::unique_ptr<TMainForm> StartApplication();

// Shows the main window; the splash is gone afterwards.
void ShowMainForm(TMainForm& mainForm);

// Shows the main window and runs the message loop until the window closes,
// the process is asked to end (SIGTERM) or the desktop session ends; the
// last two close the window as the user does. Then frees the window, which
// writes back what the program keeps, as at every exit. Answers the loop's
// exit code.
int RunMainForm(std::unique_ptr<TMainForm> mainForm);

// StartApplication, then RunMainForm. Answers the process exit code.
int RunApplication(TApplication& application);

} // namespace torvane
