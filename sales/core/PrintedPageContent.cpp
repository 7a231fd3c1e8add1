/*
 * Turns a sales document, its customer and the company into the plain texts of one printed page.
 * The page's Kind has to be set first, because its layout decides which texts are filled and how
 * many lines fit. FillDocumentPart rebuilds the line list, so FillInvoiceAmounts, which may blank
 * prices in those lines, has to run after it. FindAppliedPayment finds the received payment whose
 * split FillInvoiceAmounts then prints. Dollar texts are made from whole cents, while payment
 * arithmetic is done on raw Currency values.
 */
#include "PrintedPageContent.h"

#include <algorithm>
#include <cstdlib>

#include "sales/core/Cents.h"
#include "sales/core/QBValues.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBReceivedPayments.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// The break goes in only between lines, so a text that starts empty gets no blank first line.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty())
        text += "\n";
    text += line;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// An appointment whose vehicle lines are all empty strings counts as having no vehicle, so no
// empty box is drawn.
bool TPrintedPage::ShowVehicleBox() const {
    if (!Appointment)
        return false;
    return std::any_of(Appointment->VehicleLines.begin(), Appointment->VehicleLines.end(),
                       [](const std::string& line) { return !line.empty(); });
}

std::string TPrintedPage::NotesText() const {
    if (!Appointment)
        return {};
    std::string notes = Appointment->Notes;
    if (Layout().VehicleNotes && !Appointment->VehicleNotes.empty())
        AppendLine(notes, Appointment->VehicleNotes);
    return notes;
}

std::string LastNameSegment(const std::string& text) {
    const auto colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

// Empty parts take their separators with them: "Reno", "NV" and "89501" give "Reno, NV 89501", and
// without the city "NV 89501". The final trim removes the break left behind when there is no city,
// state or postal code.
std::string FormatAddress(const std::string& aggregate, bool withFirstLine) {
    TibqAddress address;
    address.SetAggregate(aggregate);
    std::string text;
    if (withFirstLine)
        text += address.Line1 + "\n";
    for (const std::string* line : {&address.Line2, &address.Line3})
        if (!line->empty())
            text += *line + "\n";
    std::string place = address.City;
    if (!address.State.empty())
        place += (place.empty() ? "" : ", ") + address.State;
    if (!address.PostalCode.empty())
        place += (place.empty() ? "" : " ") + address.PostalCode;
    if (!place.empty())
        text += place;
    return TrimTrailingLineBreaks(text);
}

std::string FormatPrintDollars(const Currency& amount) { return FormatDollars(CentsOf(amount)); }

// The sign is taken off first so that the comma loop counts digits only, and put back at the end.
// The text from QBAmountText must contain a point, since substr would throw without one.
std::string FormatGridAmount(std::int64_t cents) {
    const std::string plain = QBAmountText(cents < 0 ? -cents : cents);
    const auto point = plain.find('.');
    std::string whole = plain.substr(0, point);
    // Works from the right, so earlier insertions don't shift later positions. "1234567" gets
    // commas at 4 and then 1, giving "1,234,567"; stopping at 0 keeps "123" from becoming ",123".
    for (auto at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return (cents < 0 ? "-" : "") + whole + plain.substr(point);
}

int PrintPageCount(int lineCount, int linesPerPage) {
    if (lineCount <= 0 || linesPerPage <= 0)
        return 0;
    // Rounds up: with 17 lines a page, 17 lines give 33 / 17 = 1 page and 18 give 34 / 17 = 2.
    return (lineCount + linesPerPage - 1) / linesPerPage;
}

void FillCompanyBlock(TPrintedPage& page, const TibqCompany& company, const std::string& usableLogoFile) {
    page.LogoFileName = usableLogoFile;
    // Cleared before the logo check, so a page filled again with a logo keeps no earlier name or
    // address.
    page.CompanyName.clear();
    page.CompanyAddress.clear();
    if (!usableLogoFile.empty())
        return;
    page.CompanyName = company.CompanyName;
    std::string address = FormatAddress(company.Address);
    std::string phone = FormatPhoneNumber(company.Phone);
    if (!company.Fax.empty())
        phone += "        Fax: " + FormatPhoneNumber(company.Fax);
    if (!phone.empty())
        AppendLine(address, phone);
    if (!company.WebSite.empty())
        AppendLine(address, company.WebSite);
    page.CompanyAddress = address;
}

void FillDocumentPart(TPrintedPage& page, int pageIndex, const TibqSalesTxn& txn, const TibqCustomer& customer) {
    const TPrintPageLayout& layout = page.Layout();
    page.PageNumber = pageIndex + 1;
    page.Date = txn.TransactionDate.empty() ? 0 : ISOToDateTime(txn.TransactionDate);
    page.Number = txn.RefNumber;
    page.PONumber = txn.PONumber;
    page.CustomerMessage = layout.CustomerMessage ? txn.CustomerMessageName : std::string();
    page.NameAddress = FormatAddress(txn.BillingAddress);
    page.Phone = "Phone: " + FormatPhoneNumber(customer.Phone);
    page.AltPhone = "Alt. Phone: " + FormatPhoneNumber(customer.AltPhone);
    page.Email = layout.EmailPrefix ? "Email: " + customer.Email : customer.Email;
    page.Terms = layout.Terms ? txn.TermsName : std::string();
    page.SignatureName = layout.CheckIn ? txn.CustomerName : std::string();

    // The lines print in the document's order, as the editor shows them.
    page.Lines.clear();
    const int first = pageIndex * layout.LinesPerPage;
    const int last = std::min(txn.ItemCount(), first + layout.LinesPerPage);
    for (int at = first; at < last; ++at) {
        const TibqTxnLine& item = txn.Items[static_cast<std::size_t>(at)];
        const std::string quantity = Trimmed(item.Quantity);
        page.Lines.push_back({LastNameSegment(item.ItemName), item.ItemDescription,
                              quantity.empty() ? std::string("0") : quantity, FormatGridAmount(item.ItemRate),
                              FormatGridAmount(item.ItemAmount)});
    }

    // The totals are the whole document's, not the page's, so they are the same on each page.
    page.Subtotal = FormatDollars(txn.Subtotal);
    page.SalesTax = FormatDollars(txn.SalesTaxTotal);
    page.Total = FormatDollars(txn.Subtotal + txn.SalesTaxTotal);
}

void FillInvoiceAmounts(TPrintedPage& page, const TibqInvoice& invoice, const TQBReceivedPayment* payment,
                        bool printPrices) {
    if (!printPrices)
        for (TPrintedLine& line : page.Lines)
            line.Rate.clear(), line.Amount.clear();

    TPrintedPayment lines;
    lines.Balance = FormatDollars(invoice.BalanceRemaining);
    // The applied amount counts by size, whatever its sign, and becomes Currency so that it can be
    // subtracted from the payment's amounts below.
    const Currency applied = CurrencyOfCents(std::llabs(invoice.AppliedAmount));
    const TQBInvoicePayment* here = nullptr;
    Currency other;
    if (payment)
        for (std::int32_t at = 0; at < payment->AppliedTo.GetCount(); ++at) {
            const TQBInvoicePayment* entry = payment->AppliedTo.GetItem(at);
            // Only the first entry for this invoice counts as paid here; a repeated one is added
            // to the other invoices' sum.
            if (!here && SameTextAscii(entry->TxnID, invoice.TxnId()))
                here = entry;
            else
                other.Value += entry->Amount.Value;
        }
    // Without an entry for this invoice, even when a payment was passed, the whole applied amount
    // is previous and the other payment lines keep their defaults.
    if (!here) {
        lines.PreviousPayments = FormatPrintDollars(applied);
        page.Payment = lines;
        return;
    }
    lines.PaidOnInvoice = FormatPrintDollars(here->Amount);
    lines.PaidOnOther = FormatPrintDollars(other);
    lines.Method = payment->PaymentMethodName;
    // The applied amount includes this payment's share, which is taken out: $150 applied with $100
    // paid here leaves $50 previous.
    lines.PreviousPayments = FormatPrintDollars(Currency::FromRaw(applied.Value - here->Amount.Value));
    // $120 received against $100 due gives $20; a payment below the amount due gives zero, not a
    // negative.
    const Currency change =
        Currency::FromRaw(std::max<std::int64_t>(0, payment->TotalAmount.Value - payment->AmountDue.Value));
    lines.ChangeCaption = change.Value > 0 && payment->KeepAsCredit ? "Credit:" : "Change:";
    lines.Change = FormatPrintDollars(change);
    page.Payment = lines;
}

// When several payments are applied to the invoice, the one latest in the list wins. The result is
// the list's own pointer, not a copy.
const TQBReceivedPayment* FindAppliedPayment(const TQBReceivedPaymentList* payments, const std::string& invoiceId) {
    if (!payments)
        return nullptr;
    for (std::int32_t at = payments->GetCount() - 1; at >= 0; --at) {
        const TQBReceivedPayment* payment = payments->GetItem(at);
        for (std::int32_t entry = 0; entry < payment->AppliedTo.GetCount(); ++entry)
            if (SameTextAscii(payment->AppliedTo.GetItem(entry)->TxnID, invoiceId))
                return payment;
    }
    return nullptr;
}

// The keys outrank the remembered choice, and Shift outranks Ctrl when both are down. A remembered
// value other than 0 or 1, such as -1, leads to asking.
std::optional<bool> PrintPricesWithoutAsking(bool shiftDown, bool ctrlDown, std::int32_t remembered) {
    if (shiftDown)
        return true;
    if (ctrlDown)
        return false;
    if (remembered == 0)
        return true;
    if (remembered == 1)
        return false;
    return std::nullopt;
}

} // namespace torvane
