#pragma once
// The sales module's forms behind the sales commands (ISalesForms).
namespace torvane {

void RegisterSalesFormWindows();

} // namespace torvane
