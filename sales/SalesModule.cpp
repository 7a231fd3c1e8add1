#include "SalesModule.h"

#include "sales/MerchantTicketWindows.h"
#include "sales/SalesFormWindows.h"
#include "sales/SalesViews.h"
#include "sales/fCustomerSelect.h"
#include "scheduling/core/CustomerPicker.h"

namespace torvane {

void RegisterSalesModule() {
    // The sales pages, frames and forms register here as they are built.
    RegisterSalesViews();
    RegisterMerchantTicketWindows();
    RegisterSalesFormWindows();
    // The schedule's customer search embeds the customer picker.
    RegisterCustomerPickerFactory([](QWidget* parent) -> ICustomerPicker* { return new TCustomerSelectPage(parent); });
}

} // namespace torvane
