#include "SalesModule.h"

#include "sales/MerchantTicketWindows.h"
#include "sales/SalesViews.h"

namespace torvane {

void RegisterSalesModule() {
    // The sales pages, frames and forms register here as they are built.
    RegisterSalesViews();
    RegisterMerchantTicketWindows();
}

} // namespace torvane
