#pragma once
// The vehicle guide's registration with the main window: its pages and
// navigator frames, by class name. The program calls it once before the main
// window is created.
namespace torvane {

void RegisterGuideViews();
// Its pages, navigation groups, commands and their places in the shell.
void ContributeGuideToShell();
// The vehicle bar's commands, places, steps and listener
// (guide/VehicleBarShell.cpp).
void ContributeVehicleBar();
// How its views follow the vehicle selection (app/core/VehicleSelectionListeners.h).
void ContributeGuideSelectionListener();

} // namespace torvane
