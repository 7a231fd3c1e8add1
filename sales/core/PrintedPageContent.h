#pragma once
// What one printed page of a work order, invoice or estimate shows, as
// texts: filled from the kit's document, customer and company here, from
// the appointment by the page itself, then drawn. The page keeps nothing
// else, so what a page prints is tested without a printer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/remoting/ROTypes.h"
#include "sales/core/PrintedPageLayout.h"

namespace torvane {

class TibqCompany;
class TibqCustomer;
class TibqInvoice;
class TibqSalesTxn;
class TQBReceivedPayment;
class TQBReceivedPaymentList;

struct TPrintedLine {
    std::string Item;
    std::string Description;
    std::string Quantity;
    std::string Rate;
    std::string Amount;
};

// The invoice's payment lines.
struct TPrintedPayment {
    std::string PaidOnInvoice = "$0.00";
    std::string PaidOnOther = "$0.00";
    std::string Method = "None";
    std::string PreviousPayments = "$0.00";
    std::string ChangeCaption = "Change:";
    std::string Change = "$0.00";
    std::string Balance = "$0.00";
};

// The scheduled install's blocks.
struct TPrintedAppointment {
    // Vehicle line, colour, VIN, odometer, licence, stock and R.O. numbers,
    // technicians.
    std::vector<std::string> VehicleLines;
    std::string VehicleNotes;
    // Sales rep, date, bays, label, start and end.
    std::vector<std::string> AppointmentLines;
    std::string Work;
    std::string Notes;
};

struct TPrintedPage {
    TPrintPageKind Kind = TPrintPageKind::WorkOrder;
    int PageNumber = 1;
    // A usable logo file replaces the company's name and address.
    std::string LogoFileName;
    std::string CompanyName;
    std::string CompanyAddress;
    TDateTime Date = 0; // 0: none
    std::string Number;
    std::string PONumber;
    std::string NameAddress;
    std::string Phone;
    std::string AltPhone;
    std::string Email;
    std::string CustomerMessage;
    std::vector<TPrintedLine> Lines;
    std::string Subtotal;
    std::string SalesTax;
    std::string Total;
    std::optional<TPrintedPayment> Payment;
    std::string Terms;
    std::string SignatureName;
    // Filled only for a scheduled install.
    std::optional<TPrintedAppointment> Appointment;

    const TPrintPageLayout& Layout() const { return PrintPageLayout(Kind); }
    bool ShowAppointmentBox() const { return Appointment.has_value(); }
    bool ShowVehicleBox() const;
    bool ShowWorkBox() const { return Appointment && !Appointment->Work.empty(); }
    // The appointment's notes, then (where the kind prints them) the
    // vehicle's, each on its own lines.
    std::string NotesText() const;
    bool ShowNotesBox() const { return !NotesText().empty(); }
    bool ShowTermsBox() const { return Layout().Terms && !Terms.empty(); }
};

// "Audio:Speakers" -> "Speakers": the part after the last ":".
std::string LastNameSegment(const std::string& text);
// An address aggregate's lines for print: line 1 when asked, lines 2 and
// 3, then "City, State Postal"; line 4 and the country are left out.
// Raises EibqAddress for text that is no aggregate.
std::string FormatAddress(const std::string& aggregate, bool withFirstLine = true);
// "$0.00" of cents and of a currency amount (rounded to cents, halves away
// from zero); the grid's ",0.00" of cents.
std::string FormatPrintDollars(const Currency& amount);
std::string FormatGridAmount(std::int64_t cents);

// Pages a document of that many lines needs; 0 for none.
int PrintPageCount(int lineCount, int linesPerPage);

// The company block: the logo when one is usable, else the company's name
// and address with phone, fax and web site.
void FillCompanyBlock(TPrintedPage& page, const TibqCompany& company, const std::string& usableLogoFile);
// Everything of page p (from 0) the document and its customer give: header,
// name and address, customer message, the page's lines in the document's
// order, totals, terms and the name under the signature. Invoice amounts are
// separate (FillInvoiceAmounts).
void FillDocumentPart(TPrintedPage& page, int pageIndex, const TibqSalesTxn& txn, const TibqCustomer& customer);
// The invoice's rates and amounts only with prices; balance and the payment
// lines in any case.
void FillInvoiceAmounts(TPrintedPage& page, const TibqInvoice& invoice, const TQBReceivedPayment* payment,
                        bool printPrices);

// The payment among the editor's received payments applied to the invoice:
// searched from the last, ids compared without case; null when none.
const TQBReceivedPayment* FindAppliedPayment(const TQBReceivedPaymentList* payments, const std::string& invoiceId);

// Whether an invoice prints its line prices without asking: Shift prints
// them, Ctrl leaves them out, else the remembered "PrintPrices" (0 print,
// 1 leave out); nullopt: ask.
std::optional<bool> PrintPricesWithoutAsking(bool shiftDown, bool ctrlDown, std::int32_t remembered);

} // namespace torvane
