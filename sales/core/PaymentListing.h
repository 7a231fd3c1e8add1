#pragma once
// The payments list's rows for a search: the package's received-payment
// query, the rows the criteria keep. The read runs on a worker thread on a
// list and a connection of its own; the window's thread then takes the
// payments into the session's shared list (GetReceivedPayments).
#include <memory>
#include <stop_token>
#include <vector>

#include "sales/core/ListCriteria.h"
#include "sales/core/ListRead.h"
#include "sales/core/PaymentRows.h"

namespace torvane {

class TQBConnection;
class TQBReceivedPaymentList;

struct TPaymentRead : TListRead<TPaymentRow> {
    // Every payment the package answered, the rows' source.
    std::shared_ptr<TQBReceivedPaymentList> Payments;
};

// Safe on a worker with a copy of the session's connection
// (TAccountingSession::ConnectionForWorker); the package's errors reach the
// caller. A stop request ends it early (its rows are then of no use).
TPaymentRead ReadPaymentRows(TQBConnection connection, const TListCriteria& criteria, const std::stop_token& stop = {});

} // namespace torvane
