#pragma once
// The catalogue and community pages' registration with the main window. Part
// of the content module's registration.
namespace torvane {

void RegisterContentViews();

} // namespace torvane
