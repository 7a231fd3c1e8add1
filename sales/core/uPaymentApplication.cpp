/*
 * Keeps a payment amount and the open invoice rows in step while the user types amounts and ticks
 * rows. A typed amount is spread over the rows from the first on; edits to single rows go the
 * other way and can raise the amount. Whether a nonzero amount was typed decides if a tick is
 * capped by that amount or makes it grow. The totals, the amount to save and the application text
 * are computed from the rows on each call, so they hold no state that could go stale.
 */
#include "sales/core/uPaymentApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConst.h"

namespace torvane {

void TPaymentApplication::ClearInvoices() { rows_.clear(); }

void TPaymentApplication::AddInvoice(TOpenInvoiceRow row) { rows_.push_back(std::move(row)); }

std::string TPaymentApplication::EnterAmount(std::int64_t cents) {
    if (cents < 0)
        return kNegativePaymentError;
    // Zero counts as no amount given, so later ticks raise the amount instead of being capped at
    // 0.
    amountGiven_ = cents != 0;
    AutoApply(cents);
    return {};
}

void TPaymentApplication::ClearPayment() {
    amountGiven_ = false;
    AutoApply(0);
    for (TOpenInvoiceRow& row : rows_)
        row.Pay = false;
}

void TPaymentApplication::AutoApply(std::int64_t amount) {
    amount_ = amount;
    std::int64_t remaining = amount;
    for (TOpenInvoiceRow& row : rows_) {
        // Each row takes its full due or whatever is left. 150.00 over dues of 100.00, 80.00 and
        // 30.00 pays 100.00, 50.00 and 0, and the third row stays unticked.
        const std::int64_t payment = row.AmountDue <= remaining ? row.AmountDue : remaining;
        row.Payment = payment;
        row.Pay = payment > 0;
        remaining -= payment;
    }
}

bool TPaymentApplication::SetPay(std::size_t index, bool ticked) {
    // An index outside the rows throws std::out_of_range before anything changes.
    TOpenInvoiceRow& row = rows_.at(index);
    std::int64_t candidate = ticked ? row.AmountDue : 0;
    if (amountGiven_) {
        // The row's own payment is replaced, so it does not count as used.
        const std::int64_t othersApplied = AppliedSum() - row.Payment;
        // With 150.00 given and 100.00 applied to other rows, ticking a due of 80.00 pays 50.00.
        // With all 150.00 used elsewhere the result is 0, which makes the tick fail below.
        candidate = std::max<std::int64_t>(0, std::min(candidate, amount_ - othersApplied));
    }
    row.Payment = candidate;
    row.Pay = ticked && candidate > 0;
    if (!amountGiven_)
        GrowAmount();
    return !(ticked && candidate == 0);
}

bool TPaymentApplication::TickInvoice(const std::string& txnId) {
    // An empty id matches no row, even one whose own id is empty. False can also come from SetPay,
    // when the given amount is used up.
    for (std::size_t index = 0; index < rows_.size(); ++index)
        if (!txnId.empty() && rows_[index].TxnId == txnId)
            return SetPay(index, true);
    return false;
}

std::string TPaymentApplication::EnterPayment(std::size_t index, std::int64_t cents) {
    TOpenInvoiceRow& row = rows_.at(index);
    if (cents < 0)
        return kNegativePaymentError;
    if (cents > row.AmountDue)
        return kPaymentAboveDueError;
    row.Payment = cents;
    row.Pay = cents > 0;
    // Unlike a tick, a typed payment is not capped by a given amount; it raises the amount when
    // the rows now add up to more.
    GrowAmount();
    return {};
}

std::int64_t TPaymentApplication::AppliedSum() const {
    std::int64_t applied = 0;
    for (const TOpenInvoiceRow& row : rows_)
        applied += row.Payment;
    return applied;
}

void TPaymentApplication::GrowAmount() {
    // The amount only grows here: unticking or lowering a row leaves it as it was.
    const std::int64_t applied = AppliedSum();
    if (applied > amount_)
        amount_ = applied;
}

TPaymentTotals TPaymentApplication::Totals() const {
    TPaymentTotals totals;
    for (const TOpenInvoiceRow& row : rows_) {
        // A partly paid row counts with its full due. 150.00 over dues of 100.00 and 80.00 gives
        // Due 180.00, Applied 150.00 and Difference -30.00.
        if (row.Payment > 0)
            totals.Due += row.AmountDue;
        totals.Applied += row.Payment;
    }
    totals.Difference = amount_ - totals.Due;
    return totals;
}

std::int64_t TPaymentApplication::SavedAmount(bool keepCredit) const {
    if (AppliesToFuture())
        return amount_;
    const std::int64_t applied = AppliedSum();
    // With 150.00 entered and 100.00 applied, this saves 150.00 when the credit is kept and 100.00
    // when not.
    return applied >= amount_ || !keepCredit ? applied : amount_;
}

bool TPaymentApplication::AppliesToFuture() const {
    return std::none_of(rows_.begin(), rows_.end(), [](const TOpenInvoiceRow& row) { return row.Pay; });
}

std::string TPaymentApplication::ApplicationDetails() const {
    std::string details = "AppliedToTransactionDetails=";
    for (const TOpenInvoiceRow& row : rows_) {
        if (row.Payment <= 0)
            continue;
        details += "<AppliedToTxnAdd>" + XmlElement("TxnID", row.TxnId) +
                   XmlElement("PaymentAmount", QBAmountText(row.Payment)) + "</AppliedToTxnAdd>";
    }
    return details;
}

std::string FormatDollars(std::int64_t cents) {
    const std::string text = QBAmountText(cents);
    // The minus sign must stand before the dollar sign, so the text's leading sign is cut off and
    // put back in front: -510 cents gives "-$5.10".
    return cents < 0 ? "-$" + text.substr(1) : "$" + text;
}

std::string ReferenceLabelFor(const std::string& method) { return IsCheckMethod(method) ? "Check #" : "Reference #"; }

// Decided by exclusion: a method name recognized as neither cash nor check gets the card controls.
bool CardControlsApply(const std::string& method) { return !IsCashMethod(method) && !IsCheckMethod(method); }

} // namespace torvane
