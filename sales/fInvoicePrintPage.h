#pragma once
// One printed page of an invoice: seventeen lines, their prices only when
// asked, the terms, the balance and the payment taken in the editor.
#include "sales/core/ibqInvoice.h"
#include "sales/fBasePrintPage.h"

namespace torvane {

class TQBReceivedPayment;

class TInvoicePrintPage : public TBasePrintPage {
public:
    TInvoicePrintPage() : TBasePrintPage("InvoicePage", TPrintPageKind::Invoice) {}
    // The payment is the one applied to the invoice, or null.
    void FillPage(int pageIndex, const TSchedulerEvent* event, bool printPrices, const TQBReceivedPayment* payment,
                  const TibqCustomer& customer, const TibqCompany& company, const TibqInvoice& invoice) {
        FillShared(pageIndex, event, customer, company, invoice);
        FillInvoiceAmounts(page_, invoice, payment, printPrices);
    }
};

} // namespace torvane
