#pragma once
// Prints or previews an invoice from its stored copy, with or without its
// line prices, and the payment taken for it in the editor.
#include "sales/TransactionPrintForm.h"
#include "sales/fInvoicePrintPage.h"

namespace torvane {

class TQBReceivedPaymentList;

inline constexpr const char* kPrintPricesSetting = "PrintPrices";

class TInvoicePrintForm : public TTransactionPrintForm {
public:
    // Payments: the received payments taken in the editor (may be null).
    // False when nothing was shown or printed; kit errors reach the caller.
    bool PrintInvoice(const std::string& invoiceId, const TSchedulerEvent* event, bool preview,
                      const TQBReceivedPaymentList* payments);

    // Whether the line prices print: Shift prints them, Ctrl leaves them
    // out, else "PrintPrices", asking (PricesDialog) while it is -1; a
    // ticked box keeps the answer.
    static bool DecidePrintPrices();
};

} // namespace torvane
