#pragma once
// The navigation views' registration with the main window: its pages and
// navigator frames, by class name. The program calls it once before the main
// window is created.
namespace torvane {

void RegisterNavigationViews();
// Its pages, navigation groups, commands and their places in the shell.
void ContributeNavigationToShell();

} // namespace torvane
