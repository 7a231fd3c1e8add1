#include "SalesModule.h"

namespace torvane {

void RegisterSalesModule() {
    // The sales pages, frames and forms register here as they are built.
}

} // namespace torvane
