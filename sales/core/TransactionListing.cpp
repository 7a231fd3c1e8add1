#include "TransactionListing.h"

#include <cstddef>
#include <cstdint>

#include "sales/core/AccountingSession.h"
#include "sales/core/TransactionSearch.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBTransactions.h"

namespace torvane {

std::vector<TTransactionRow> QueriedTransactionRows(const TQBTransactionList& list, const TListCriteria& criteria) {
    std::vector<TTransactionRow> rows;
    rows.reserve(static_cast<std::size_t>(list.GetCount()));
    for (std::int32_t at = 0; at < list.GetCount(); ++at) {
        const TQBTransaction& transaction = *list.GetItem(at);
        if (KeepsListRow(criteria, transaction.Amount.ToDouble(), transaction.EntityFullName, transaction.TxnDate))
            rows.push_back(TransactionRowOf(transaction));
    }
    return rows;
}

void ReadTransactionRows(TAccountingSession& accounting, int typeIndex, const TListCriteria& criteria,
                         const std::function<void(std::vector<TTransactionRow>)>& addRows) {
    if (accounting.GetQBConnection().SupportsQBXML41()) {
        TQBTransactionList& list = *accounting.GetTransactions();
        list.Populate(typeIndex, CustomerForQuery(criteria), criteria.FromDate, criteria.ToDate, criteria.RefNumber);
        addRows(QueriedTransactionRows(list, criteria));
        return;
    }
    SearchTransactionsWithKit(accounting.GetConnectionString(), typeIndex, criteria,
                              [&addRows](TTransactionRow row) { addRows({std::move(row)}); });
}

} // namespace torvane
