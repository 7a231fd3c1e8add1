/*
 * Carries a print form from reading to output. A derived form calls ReadDocument, which also
 * stores the logo, then BuildPages, which gives that logo to each page, and last Output, which
 * previews or prints the finished report.
 */
#include "TransactionPrintForm.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/PrintSystem.h"
#include "sales/core/AccountingSession.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// One hook shared by all print forms, empty until SetOutputHook fills it.
TTransactionPrintForm::TOutputHook& OutputHook() {
    static TTransactionPrintForm::TOutputHook hook;
    return hook;
}

TAccountingSession& Door() {
    TAccountingSession* door = DeskAccounting();
    if (!door)
        throw Exception("The accounting package is not set up.");
    return *door;
}

} // namespace

TTransactionPrintForm::~TTransactionPrintForm() = default;

void TTransactionPrintForm::SetOutputHook(TOutputHook hook) { OutputHook() = std::move(hook); }

TPrintedDocument TTransactionPrintForm::ReadDocument(TPrintPageKind kind, const std::string& txnId, int linesPerPage,
                                                     const TInvoicePrinting& invoice) {
    TPrintAccountingOf<TAccountingSession> accounting(Door());
    // Read once, before the print job, within the bounds of any picture.
    TPrintLogo logo = ReadSettingsPrintLogo();
    logo_ = std::move(logo.Picture);
    // Only the picture was moved out of the logo above; its file entry is still intact here.
    return ReadPrintedDocument(accounting, kind, txnId, linesPerPage, logo.File, invoice);
}

std::vector<const TBasePrintPage*> TTransactionPrintForm::Pages() const {
    std::vector<const TBasePrintPage*> pages;
    // Without a report the list is empty. The cast to a reference throws if a link is not a
    // TBasePrintPage.
    for (int at = 0; report_ && at < report_->LinkCount(); ++at)
        pages.push_back(&dynamic_cast<const TBasePrintPage&>(report_->LinkAt(at)));
    return pages;
}

bool TTransactionPrintForm::Output(bool preview) {
    if (!report_ || report_->LinkCount() == 0)
        return false;
    // Asked after the page check, so a hook never gets an empty report, and before the print
    // system, which it therefore does not need.
    if (OutputHook())
        return OutputHook()(*report_, preview);
    TPrintSystem* printing = AppPrintSystem();
    if (!printing)
        return false;
    return preview ? printing->PreviewReport(*report_, false, false) : printing->PrintReport(*report_, false, false);
}

} // namespace torvane
