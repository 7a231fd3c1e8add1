#include "fPaymentPrint.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/CompositionReportLink.h"
#include "app/kit/PrintSystem.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentPrintPage.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

std::unique_ptr<TCompositionReportLink> TPaymentPrintForm::BuildReceipt(const TQBReceivedPayment& payment,
                                                                        const TReceiptParties& parties,
                                                                        const std::string& logoFile,
                                                                        bool showOriginalAmounts) {
    auto link = std::make_unique<TCompositionReportLink>("PaymentLink");
    const auto content = TReceiptContent::Make(payment, parties, logoFile, showOriginalAmounts);
    const int pages = ReceiptPageCount(payment.AppliedTo.GetCount());
    for (int page = 0; page < pages; ++page)
        link->Add(std::make_unique<TPaymentPrintPage>(content, page));
    return link;
}

bool TPaymentPrintForm::PrintReceipt(const TQBReceivedPayment& payment, bool preview, bool showOriginalAmounts) {
    TAccountingSession* accounting = DeskAccounting();
    TPrintSystem* printSystem = AppPrintSystem();
    if (!accounting || !printSystem)
        return false;
    TWaitScope wait;
    TPrintAccountingOf<TAccountingSession> session(*accounting);
    const TReceiptParties parties = ReadReceiptParties(session, payment.CustomerListID);
    const std::string logoFile = AppSettings()->ReadString("LogoFileName", "");
    auto link = BuildReceipt(payment, parties, logoFile, showOriginalAmounts);
    return preview ? printSystem->PreviewReport(*link, false, false) : printSystem->PrintReport(*link, false, false);
}

} // namespace torvane
