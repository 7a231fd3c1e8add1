#include "PaymentListing.h"

#include <cstddef>
#include <cstdint>

#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"

namespace torvane {

namespace {
// How many rows are converted between two looks at the stop request.
constexpr std::int32_t kRowsBetweenStopChecks = 4096;
} // namespace

std::vector<TPaymentRow> ListedPaymentRows(const TQBReceivedPaymentList& list, const TListCriteria& criteria,
                                           const std::stop_token& stop) {
    std::vector<TPaymentRow> rows;
    rows.reserve(static_cast<std::size_t>(list.GetCount()));
    for (std::int32_t at = 0; at < list.GetCount(); ++at) {
        if (at % kRowsBetweenStopChecks == 0 && stop.stop_requested())
            break;
        const TQBReceivedPayment& payment = *list.GetItem(at);
        if (KeepsListRow(criteria, payment.TotalAmount.ToDouble(), payment.CustomerFullName, payment.TxnDate))
            rows.push_back(PaymentRowOf(payment));
    }
    return rows;
}

TPaymentRead ReadPaymentRows(TQBConnection connection, const TListCriteria& criteria, const std::stop_token& stop) {
    TPaymentRead read;
    read.Payments = std::make_shared<TQBReceivedPaymentList>();
    read.Payments->SetConnection(&connection);
    read.Payments->Query(CustomerForQuery(criteria), criteria.RefNumber, criteria.FromDate, criteria.ToDate);
    // The list outlives the connection.
    read.Payments->SetConnection(nullptr);
    read.Rows = ListedPaymentRows(*read.Payments, criteria, stop);
    return read;
}

} // namespace torvane
