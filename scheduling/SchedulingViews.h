#pragma once
// The schedule page's and the month navigator's registration with the main
// window. Part of the scheduling module's registration.
namespace torvane {

void RegisterSchedulingViews();
// The schedule's page, navigation group, commands and places in the shell.
void ContributeSchedulingToShell();

} // namespace torvane
