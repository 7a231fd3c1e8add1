/*
 * Runs the received-payment query on a list of its own and turns the payments that meet the
 * criteria into rows. The result carries both the full list and the kept rows.
 */
#include "PaymentListing.h"

#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"

namespace torvane {

namespace {

// The rows of the list's payments that the criteria keep.
std::vector<TPaymentRow> ListedPaymentRows(const TQBReceivedPaymentList& list, const TListCriteria& criteria,
                                           const std::stop_token& stop) {
    return KeptListRows<TPaymentRow>(
        list, stop,
        [&criteria](const TQBReceivedPayment& payment) {
            // The payment's reference number is not passed here, so that criterion rests on the
            // query below.
            return KeepsListRow(criteria, payment.TotalAmount.ToDouble(), payment.CustomerFullName, payment.TxnDate);
        },
        [](const TQBReceivedPayment& payment) { return PaymentRowOf(payment); });
}

} // namespace

TPaymentRead ReadPaymentRows(TQBConnection connection, const TListCriteria& criteria, const std::stop_token& stop) {
    TPaymentRead read;
    read.Payments = std::make_shared<TQBReceivedPaymentList>();
    // Points at this function's own copy of the connection, which ends on return; it must be set
    // before Query and detached afterwards.
    read.Payments->SetConnection(&connection);
    read.Payments->Query(CustomerForQuery(criteria), criteria.RefNumber, criteria.FromDate, criteria.ToDate);
    // The list outlives the connection.
    read.Payments->SetConnection(nullptr);
    read.Rows = ListedPaymentRows(*read.Payments, criteria, stop);
    return read;
}

} // namespace torvane
