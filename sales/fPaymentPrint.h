#pragma once
// TPaymentPrintForm: a payment's receipt as one report of as many receipt
// pages as its invoices need (29 a page), previewed or printed through the
// application's print system without header, footer or background.
#include <memory>
#include <string>

namespace torvane {

class TCompositionReportLink;
class TQBReceivedPayment;
struct TReceiptParties;

class TPaymentPrintForm {
public:
    // The receipt's pages in one composite link.
    static std::unique_ptr<TCompositionReportLink> BuildReceipt(const TQBReceivedPayment& payment,
                                                                const TReceiptParties& parties,
                                                                const std::string& logoFile, bool showOriginalAmounts);
    // Reads the payment's customer and the company from the package, then
    // previews (preview) or prints the receipt; false when nothing printed.
    static bool PrintReceipt(const TQBReceivedPayment& payment, bool preview, bool showOriginalAmounts);
};

} // namespace torvane
