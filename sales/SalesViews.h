#pragma once
// The sales pages' and search frames' registration with the main window.
// Part of the sales module's registration.
namespace torvane {

void RegisterSalesViews();

} // namespace torvane
