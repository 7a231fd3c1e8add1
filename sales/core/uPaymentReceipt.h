#pragma once
// What a printed receipt of one received payment says: how many pages its
// invoices need, the totals box, the payment details (the card number
// masked), the company block and the customer's address block. The page
// that draws them is sales/fPaymentPrintPage.
#include <cstdint>
#include <string>
#include <vector>

#include "Cents.h"
#include "platform/remoting/ROTypes.h"
#include "sales/core/PrintAccounting.h"

namespace torvane {

class TibqAddress;
class TibqCompany;
class TibqCustomer;
class TQBReceivedPayment;

inline constexpr int kReceiptEntriesPerPage = 29;

// At least one page, even for a payment applied to no invoice.
int ReceiptPageCount(int entries);

struct TReceiptTotals {
    std::string AmountDue;
    std::string Applied;
    // "Credit:" when the overpayment is kept as credit, else "Change:".
    std::string ChangeCaption;
    std::string Change;
    // Over all entries, not only one page's.
    std::string BalanceDue;
    // Empty unless the customer's balance is above 0.
    std::string OtherDue;
};
TReceiptTotals ReceiptTotals(const TQBReceivedPayment& payment);

// One invoice line of the receipt, its amounts formatted "$0.00".
struct TReceiptRow {
    TDateTime Date = 0;
    std::string Number;
    std::string OriginalAmount;
    std::string AmountDue;
    std::string Payment;
    std::string BalanceDue;
};
// Every entry's line, in the payment's order.
std::vector<TReceiptRow> ReceiptRows(const TQBReceivedPayment& payment);

// Method, masked card number, reference and notes, one a line ("\r\n").
std::string ReceiptDetails(const TQBReceivedPayment& payment);

// Lines 1 (when asked), 2 and 3 when not empty, then "City, ST 12345" as far
// as given; joined by line breaks.
std::string FormatAddressLines(const TibqAddress& address, bool withLine1);
// The address of an aggregate text; empty when there is none or it cannot
// be read.
std::string FormatAddressAggregate(const std::string& aggregate, bool withLine1);

// The company's address, phone (and fax), and web site, one a line.
std::string CompanyAddressBlock(const TibqCompany& company);
// The billing address, then "Phone: " and "Alt. Phone: ".
std::string CustomerAddressBlock(const TibqCustomer& customer);

// Who a receipt names: the company's name and address block, the
// customer's address block.
struct TReceiptParties {
    std::string CompanyName;
    std::string CompanyAddress;
    std::string CustomerBlock;
};
TReceiptParties ReceiptPartiesOf(const TibqCustomer& customer, const TibqCompany& company);
// Reads the payment's customer; the company as the session keeps it.
TReceiptParties ReadReceiptParties(IPrintAccounting& accounting, const std::string& customerListId);

} // namespace torvane
