#pragma once
// The reports' registration: the program calls it once, with the other
// features' Register... functions, before the main window is created.
namespace torvane {

void RegisterReportsModule();

} // namespace torvane
