#pragma once
// The sales pages' and search frames' registration with the main window.
// Part of the sales module's registration.
namespace torvane {

void RegisterSalesViews();
// The sales pages, navigators, commands and places in the shell.
void ContributeSalesToShell();

} // namespace torvane
