#include "SalesModule.h"

#include "sales/SalesViews.h"

namespace torvane {

void RegisterSalesModule() {
    // The sales pages, frames and forms register here as they are built.
    RegisterSalesViews();
}

} // namespace torvane
