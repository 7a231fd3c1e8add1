#pragma once
// The one list of the program's features.

namespace torvane {

// Calls every feature's Register... function, in the order the features
// plug into the shell; before the main window is made.
void RegisterAllFeatures();

} // namespace torvane
