/*
 * Gathers the rows of a transaction search by one of two routes, chosen by what the copied
 * connection supports. The query route filters the package's answer through the criteria, while
 * the kit route collects rows from a callback. TransactionReadSource has to run first, since the
 * read works from its result and not from the session.
 */
#include "TransactionListing.h"

#include "sales/core/AccountingSession.h"
#include "sales/core/TransactionSearch.h"
#include "sales/core/uQBTransactions.h"

namespace torvane {

namespace {

// Query is given no amount bounds, so each transaction's amount is handed to the criteria check
// here, along with its name and date.
std::vector<TTransactionRow> KeptQueryRows(const TQBTransactionList& list, const TListCriteria& criteria,
                                           const std::stop_token& stop) {
    return KeptListRows<TTransactionRow>(
        list, stop,
        [&criteria](const TQBTransaction& transaction) {
            return KeepsListRow(criteria, transaction.Amount.ToDouble(), transaction.EntityFullName,
                                transaction.TxnDate);
        },
        [](const TQBTransaction& transaction) { return TransactionRowOf(transaction); });
}

} // namespace

TTransactionReadSource TransactionReadSource(TAccountingSession& accounting) {
    // The worker learns whether the package answers the query; the kit's
    // text is taken along for one that does not.
    return {accounting.ConnectionForWorker(), accounting.GetConnectionString()};
}

std::vector<TTransactionRow> QueriedTransactionRows(const TQBTransactionList& list, const TListCriteria& criteria) {
    // An empty stop token never reports a stop, so the whole list is gone through.
    return KeptQueryRows(list, criteria, {});
}

TListRead<TTransactionRow> ReadTransactionRows(const TTransactionReadSource& source, int typeIndex,
                                               const TListCriteria& criteria, const std::stop_token& stop) {
    TListRead<TTransactionRow> read;
    // A local copy, as the source is const; it is declared ahead of the list, which is given its
    // address, and so outlives it.
    TQBConnection connection = source.Connection;
    if (connection.SupportsQBXML41()) {
        TQBTransactionList list;
        list.SetConnection(&connection);
        list.Query(typeIndex, CustomerForQuery(criteria), criteria.FromDate, criteria.ToDate, criteria.RefNumber);
        read.Rows = KeptQueryRows(list, criteria, stop);
        return read;
    }
    try {
        SearchTransactionsWithKit(source.KitConnectionString, typeIndex, criteria,
                                  [&read](TTransactionRow row) { read.Rows.push_back(std::move(row)); });
    } catch (...) {
        // Rows already pushed stay in the result beside the stored exception, which can be
        // rethrown later on another thread.
        read.Error = std::current_exception();
    }
    return read;
}

} // namespace torvane
