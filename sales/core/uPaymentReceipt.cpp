/*
 * Turns a recorded payment, its customer and the company into the strings a receipt prints.
 * Amounts are converted to integer cents, calculated there and formatted as dollars last, so sums
 * are exact. The totals and the rows read the same invoice entries, which makes the balance in the
 * totals the sum of the rows' balances. Address blocks are built from aggregate text through one
 * shared formatter, and text it cannot read leaves only the address out.
 */
#include "sales/core/uPaymentReceipt.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBReceivedPayments.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

int ReceiptPageCount(int entries) {
    if (entries <= 0)
        return 1;
    // Rounds up: 29 entries give 57 / 29 = 1 page, 30 give 58 / 29 = 2.
    return (entries + kReceiptEntriesPerPage - 1) / kReceiptEntriesPerPage;
}

TReceiptTotals ReceiptTotals(const TQBReceivedPayment& payment) {
    TReceiptTotals totals;
    const std::int64_t due = CentsOf(payment.AmountDue);
    const std::int64_t applied = CentsOf(payment.TotalAmount);
    // An underpayment shows no change: 120.00 paid on 100.00 due gives 20.00, 80.00 paid gives 0.
    const std::int64_t change = std::max<std::int64_t>(0, applied - due);
    totals.AmountDue = FormatDollars(due);
    totals.Applied = FormatDollars(applied);
    // Without an overpayment the caption stays "Change:", even if keeping credit was asked for.
    totals.ChangeCaption = change > 0 && payment.KeepAsCredit ? "Credit:" : "Change:";
    totals.Change = FormatDollars(change);
    std::int64_t balance = 0;
    for (std::int32_t i = 0; i < payment.AppliedTo.GetCount(); ++i) {
        const TQBInvoicePayment& entry = *payment.AppliedTo.GetItem(i);
        // Paying 150.00 over dues of 100.00 and 80.00, as 100.00 and 50.00, leaves a balance of
        // 30.00.
        balance += CentsOf(entry.AmountDue) - CentsOf(entry.Amount);
    }
    totals.BalanceDue = FormatDollars(balance);
    const std::int64_t customerBalance = CentsOf(payment.CustomerBalance);
    if (customerBalance > 0)
        totals.OtherDue = FormatDollars(customerBalance - applied - balance);
    return totals;
}

std::vector<TReceiptRow> ReceiptRows(const TQBReceivedPayment& payment) {
    std::vector<TReceiptRow> rows;
    rows.reserve(static_cast<std::size_t>(payment.AppliedTo.GetCount()));
    for (std::int32_t i = 0; i < payment.AppliedTo.GetCount(); ++i) {
        const TQBInvoicePayment& entry = *payment.AppliedTo.GetItem(i);
        const std::int64_t due = CentsOf(entry.AmountDue);
        const std::int64_t paid = CentsOf(entry.Amount);
        rows.push_back({entry.TxnDate, entry.RefNumber, FormatDollars(CentsOf(entry.OriginalAmount)),
                        FormatDollars(due), FormatDollars(paid), FormatDollars(due - paid)});
    }
    return rows;
}

std::string ReceiptDetails(const TQBReceivedPayment& payment) {
    std::string text = "Payment Method: " + payment.PaymentMethodName;
    // A payment without a card gets no card line at all, while the reference and notes labels are
    // printed even when their values are empty.
    if (!payment.Card.CardNumber.empty())
        text += "\r\n" + MaskCardNumber(payment.Card.CardNumber);
    text += "\r\nReference #: " + payment.RefNumber;
    text += "\r\nNotes: " + payment.Memo;
    return text;
}

std::string FormatAddressLines(const TibqAddress& address, bool withLine1) {
    std::vector<std::string> lines;
    if (withLine1)
        lines.push_back(address.Line1);
    for (const std::string* line : {&address.Line2, &address.Line3})
        if (!line->empty())
            lines.push_back(*line);
    // The separators depend on what is already there: "Austin, TX 78701" in full, "TX 78701"
    // without a city, "78701" with the postal code alone.
    std::string last = address.City;
    if (!address.State.empty())
        last += (last.empty() ? "" : ", ") + address.State;
    if (!address.PostalCode.empty())
        last += (last.empty() ? "" : " ") + address.PostalCode;
    if (!last.empty())
        lines.push_back(last);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // Each line was added with a break after it; the last one must go, because callers add their
    // own break before the next part.
    return TrimTrailingLineBreaks(text);
}

std::string FormatAddressAggregate(const std::string& aggregate, bool withLine1) {
    if (aggregate.empty())
        return {};
    TibqAddress address;
    try {
        address.SetAggregate(aggregate);
    } catch (const std::exception&) {
        // An address the package holds as plain text prints as nothing.
        return {};
    }
    return FormatAddressLines(address, withLine1);
}

std::string CompanyAddressBlock(const TibqCompany& company) {
    std::string text = FormatAddressAggregate(company.Address, true);
    std::string phone = FormatPhoneNumber(company.Phone);
    // The fax shares the phone's line, so the block grows no taller with it.
    if (!company.Fax.empty())
        phone += "        Fax: " + FormatPhoneNumber(company.Fax);
    text += (text.empty() ? "" : "\r\n") + phone;
    if (!company.WebSite.empty())
        text += "\r\n" + company.WebSite;
    // When the phone part is empty and there is no web site, the text still ends in the break put
    // before the phone.
    return TrimTrailingLineBreaks(text);
}

std::string CustomerAddressBlock(const TibqCustomer& customer) {
    std::string text = FormatAddressAggregate(customer.BillingAddress, true);
    // Both labels are printed whether or not a number is known. The std::string is needed because
    // two C strings cannot be joined with +.
    text += (text.empty() ? "" : "\r\n") + std::string("Phone: ") + FormatPhoneNumber(customer.Phone);
    text += "\r\nAlt. Phone: " + FormatPhoneNumber(customer.AltPhone);
    return text;
}

TReceiptParties ReceiptPartiesOf(const TibqCustomer& customer, const TibqCompany& company) {
    return {company.CompanyName, CompanyAddressBlock(company), CustomerAddressBlock(customer)};
}

TReceiptParties ReadReceiptParties(IPrintAccounting& accounting, const std::string& customerListId) {
    TibqCustomer customer;
    // The customer is loaded anew on each call into a local object; the result holds only finished
    // strings.
    accounting.LoadCustomer(customerListId, customer);
    return ReceiptPartiesOf(customer, accounting.Company());
}

} // namespace torvane
