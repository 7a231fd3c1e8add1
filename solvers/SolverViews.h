#pragma once
// The calculators' registration with the main window: the solvers page and the Problem Solvers navigator. The
// program calls it once before the main window is created.
namespace torvane {

void RegisterSolverViews();
// The calculators' page, navigation group, command and places in the shell.
void ContributeSolversToShell();

} // namespace torvane
