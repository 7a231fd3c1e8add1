/*
 * Turns one received payment into a composite report of receipt pages and sends it to the preview
 * or the printer. PrintReceipt gathers the customer, the company and the logo file name, and
 * BuildReceipt makes the pages from them.
 */
#include "fPaymentPrint.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/CompositionReportLink.h"
#include "app/kit/PrintSystem.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentPrintPage.h"
#include "scheduling/core/SalesAccounting.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

std::unique_ptr<TCompositionReportLink>
TPaymentPrintForm::BuildReceipt(const TQBReceivedPayment& payment, const TibqCustomer& customer,
                                const TibqCompany& company, const std::string& logoFile, bool showOriginalAmounts) {
    auto link = std::make_unique<TCompositionReportLink>("PaymentLink");
    // Made once before the loop, so the logo is read a single time and the pages share the same
    // rows and totals.
    const auto content = TReceiptContent::Make(payment, customer, company, logoFile, showOriginalAmounts);
    // The number of applied entries sets the page count; page indexes start at 0.
    const int pages = ReceiptPageCount(payment.AppliedTo.GetCount());
    for (int page = 0; page < pages; ++page)
        link->Add(std::make_unique<TPaymentPrintPage>(content, page));
    return link;
}

bool TPaymentPrintForm::PrintReceipt(const TQBReceivedPayment& payment, bool preview, bool showOriginalAmounts) {
    ISalesAccounting* accounting = SalesAccounting();
    TPrintSystem* printSystem = AppPrintSystem();
    // Checked before anything is loaded, so a missing service gives false with no work done.
    if (!accounting || !printSystem)
        return false;
    TWaitScope wait;
    TibqCustomer customer;
    accounting->LoadCustomerObject(payment.CustomerListID, customer);
    const std::string logoFile = AppSettings()->ReadString("LogoFileName", "");
    auto link = BuildReceipt(payment, customer, accounting->GetCompany(), logoFile, showOriginalAmounts);
    // The link is owned here and is destroyed on return.
    return preview ? printSystem->PreviewReport(*link, false, false) : printSystem->PrintReport(*link, false, false);
}

} // namespace torvane
