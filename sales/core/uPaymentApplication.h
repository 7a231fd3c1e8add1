#pragma once
// How a received payment spreads over a customer's open invoices: the amount
// fills the invoices in load order, ticking or typing a payment adds up the
// amount, and the totals, the saved amount and the package's application text
// follow from the rows. Amounts are integer cents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace torvane {

struct TOpenInvoiceRow {
    std::string TxnId;
    std::string RefNumber;
    std::string TxnDate;
    std::int64_t OriginalAmount = 0;
    std::int64_t AmountDue = 0;
    std::int64_t Payment = 0;
    bool Pay = false;
};

struct TPaymentTotals {
    // Amount Due of the rows being paid.
    std::int64_t Due = 0;
    std::int64_t Applied = 0;
    // Amount minus Due: 0 or more is an overpayment, less an underpayment.
    std::int64_t Difference = 0;
};

inline constexpr const char* kNegativePaymentError = "Payments cannot be negative.";
inline constexpr const char* kPaymentAboveDueError = "You may not pay more than the amount due.";
inline constexpr const char* kAmountUsedUpWarning =
    "You cannot apply an amount greater than the total payment.\n\n"
    "Tip: to apply a discount or credit to an invoice, use the QuickBooks interface.";

class TPaymentApplication {
public:
    void ClearInvoices();
    void AddInvoice(TOpenInvoiceRow row);
    const std::vector<TOpenInvoiceRow>& Rows() const { return rows_; }

    std::int64_t Amount() const { return amount_; }
    bool AmountGiven() const { return amountGiven_; }

    // The amount typed by the user; a refused one returns its error and
    // changes nothing.
    std::string EnterAmount(std::int64_t cents);
    // Amount 0, nothing paid, no amount given.
    void ClearPayment();
    // Spreads the amount over the rows in load order.
    void AutoApply(std::int64_t amount);
    // Ticks or unticks a row; false when a tick found the given amount used
    // up, the row then stays unticked and the caller shows kAmountUsedUpWarning.
    bool SetPay(std::size_t row, bool ticked);
    // Ticks the row of that invoice (the one a payment was opened from);
    // false when it is not among the open invoices.
    bool TickInvoice(const std::string& txnId);
    // A payment typed into a row; a refused one returns its error and changes
    // nothing.
    std::string EnterPayment(std::size_t row, std::int64_t cents);

    TPaymentTotals Totals() const;
    // The amount sent to the package: the applied sum, or the whole amount
    // when an overpayment is kept as credit or nothing is ticked.
    std::int64_t SavedAmount(bool keepCredit) const;
    // No row ticked: the payment goes to future transactions.
    bool AppliesToFuture() const;
    // "AppliedToTransactionDetails=" and one AppliedToTxnAdd per paid row.
    std::string ApplicationDetails() const;

private:
    std::int64_t AppliedSum() const;
    // The amount follows the applied sum when that grew above it.
    void GrowAmount();

    std::vector<TOpenInvoiceRow> rows_;
    std::int64_t amount_ = 0;
    bool amountGiven_ = false;
};

// Money text "$0.00": "$1234.56", "-$5.10".
std::string FormatDollars(std::int64_t cents);

// The payment-method rules: the reference label and whether card controls apply.
std::string ReferenceLabelFor(const std::string& method);
bool CardControlsApply(const std::string& method);

} // namespace torvane
