#pragma once
// The sales module's registration with the application core: the program
// calls it once before the main window is created.
namespace torvane {

// The weekly market-report settings' names are kept with the report's
// builder (sales/core/QBNPDReport.h), where the report's dialog reads them.

void RegisterSalesModule();

} // namespace torvane
