#include "SalesModule.h"

#include "sales/MerchantTicketWindows.h"
#include "sales/SalesViews.h"
#include "sales/fCustomerSelect.h"
#include "sales/fQuickBooksWizard.h"
#include "scheduling/core/CustomerPicker.h"
#include "scheduling/core/QuickBooksSetup.h"

namespace torvane {

void RegisterSalesModule() {
    // The sales pages, frames and forms register here as they are built.
    RegisterSalesViews();
    RegisterMerchantTicketWindows();
    // The schedule's customer search embeds the customer picker.
    RegisterCustomerPickerFactory([](QWidget* parent) -> ICustomerPicker* { return new TCustomerSelectPage(parent); });
    // The scheduling module opens the set-up wizard for the command, the
    // schedule page's offer and the options' wizard panel alike.
    RegisterQuickBooksWizard(RunQuickBooksWizardForm);
}

} // namespace torvane
