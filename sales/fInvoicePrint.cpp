/*
 * Settles whether line prices print, reads the stored invoice into a printed document, builds its
 * pages and passes on to the inherited output. DecidePrintPrices tries the held keys and the saved
 * setting first and opens a task dialog only when these give no answer. Its result goes into the
 * document request, so it has to come before the read.
 */
#include "fInvoicePrint.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "sales/SalesWindowSupport.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

TTaskDialogOptions PricesDialog() {
    TTaskDialogOptions options;
    options.Name = "PricesDialog";
    options.Title = "Print invoice";
    options.MainIcon = TTaskDialogIcon::Confirmation;
    options.MainInstruction = "Print invoice with price breakdown";
    options.Content = "The print out for this invoice can be printed with, or without, the prices of the individual "
                      "line items. You may wish to hide the individual prices if you are making a package sale.";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {
        {"Print with Prices", "Print the invoice with individual prices for each line item.", mrYes, true, false},
        {"Do not Print Prices", "Do not print the indivdual prices of line items on the invoice.", mrNo, false, true},
    };
    options.VerificationText = "Assume this response from now on.";
    return options;
}

} // namespace

bool TInvoicePrintForm::DecidePrintPrices() {
    TkbxSettings* settings = ApplicationSettings();
    // Missing settings read as -1, the same as a setting that was never written.
    const std::int32_t remembered = settings ? settings->ReadInteger(kPrintPricesSetting, -1) : -1;
    if (const auto known =
            PrintPricesWithoutAsking(IsKeyDown(kVirtualKeyShift), IsKeyDown(kVirtualKeyControl), remembered))
        return *known;
    TTaskDialog dialog(PricesDialog());
    // In the stored form 0 prints the prices and 1 leaves them out; any dialog result other than
    // mrYes becomes 1.
    const std::int32_t answer = dialog.Execute() == mrYes ? 0 : 1;
    if (dialog.VerificationChecked() && settings) {
        settings->WriteInteger(kPrintPricesSetting, answer);
        CommitAppSettings();
    }
    return answer == 0;
}

bool TInvoicePrintForm::PrintInvoice(const std::string& invoiceId, const TSchedulerEvent* event, bool preview,
                                     const TQBReceivedPaymentList* payments) {
    // Asked before the wait scope opens, so the user never answers while it is active; the inner
    // block ends that scope before Output runs.
    const bool printPrices = DecidePrintPrices();
    {
        const TWaitScope wait;
        const TPrintedDocument invoice =
            ReadDocument(TPrintPageKind::Invoice, invoiceId, PrintPageLayout(TPrintPageKind::Invoice).LinesPerPage,
                         {printPrices, FindAppliedPayment(payments, invoiceId)});
        BuildPages<TInvoicePrintPage>("InvoiceLink", invoice, event);
    }
    return Output(preview);
}

} // namespace torvane
