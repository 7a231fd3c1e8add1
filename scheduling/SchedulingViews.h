#pragma once
// The schedule page's and the month navigator's registration with the main
// window. Part of the scheduling module's registration.
namespace torvane {

void RegisterSchedulingViews();

} // namespace torvane
