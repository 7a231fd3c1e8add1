#pragma once
// The transactions list's rows for a search: the package's own transaction
// query where the package answers it (qbXML 4.1 on), else the kit's object
// search (TransactionSearch.h). The read runs on a worker thread with what
// TransactionReadSource took from the session on the window's thread.
#include <stop_token>
#include <string>
#include <vector>

#include "sales/core/ListCriteria.h"
#include "sales/core/ListRead.h"
#include "sales/core/TransactionRows.h"
#include "sales/core/uQBConnection.h"

namespace torvane {

class TAccountingSession;
class TQBTransactionList;

// A read's own connection: the session's, copied for the worker (which
// probes the versions not known yet), and the kit's connection string for
// packages without the query.
struct TTransactionReadSource {
    TQBConnection Connection;
    std::string KitConnectionString;
};

// On the window's thread; the session's errors (no company file) reach the
// caller.
TTransactionReadSource TransactionReadSource(TAccountingSession& accounting);

// The rows of a transaction query's answer that the criteria keep.
std::vector<TTransactionRow> QueriedTransactionRows(const TQBTransactionList& list, const TListCriteria& criteria);

// Type index: 0 any, 1 estimates, 2 work orders, 3 invoices. Safe on a
// worker: it touches nothing but the source. A package error of the query
// reaches the caller; one of the kit's search ends the read with the rows of
// the kinds read before it. A stop request ends it early (its rows are then
// of no use).
TListRead<TTransactionRow> ReadTransactionRows(const TTransactionReadSource& source, int typeIndex,
                                               const TListCriteria& criteria, const std::stop_token& stop = {});

} // namespace torvane
