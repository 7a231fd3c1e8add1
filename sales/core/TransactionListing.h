#pragma once
// The transactions list's rows for a search: the package's own transaction
// query where the package answers it (qbXML 4.1 on), else the kit's object
// search (TransactionSearch.h).
#include <functional>
#include <vector>

#include "sales/core/ListCriteria.h"
#include "sales/core/TransactionRows.h"

namespace torvane {

class TAccountingSession;
class TQBTransactionList;

// The rows of a transaction query's answer that the criteria keep.
std::vector<TTransactionRow> QueriedTransactionRows(const TQBTransactionList& list, const TListCriteria& criteria);

// Type index: 0 any, 1 estimates, 2 work orders, 3 invoices. Hands the rows
// to addRows as they are read (the query's at once, the search's one by
// one), so what was read before a package error reaches the caller stays
// with addRows.
void ReadTransactionRows(TAccountingSession& accounting, int typeIndex, const TListCriteria& criteria,
                         const std::function<void(std::vector<TTransactionRow>)>& addRows);

} // namespace torvane
