#pragma once
// The transactions list's search through the kit's object search, for a
// package without the transaction query (older than qbXML 4.1): estimates,
// work orders and invoices as the type index asks, each kind one search with
// the criteria's customer, dates, number and lowest amount, the rows outside
// the amount bounds left out.
#include <functional>
#include <string>

#include "sales/core/ListCriteria.h"
#include "sales/core/TransactionRows.h"

namespace torvane {

// Hands each kept row to addRow as it is read, kind by kind; a kind that
// finds nothing is passed over, other kit errors reach the caller.
void SearchTransactionsWithKit(const std::string& connectionString, int typeIndex, const TListCriteria& criteria,
                               const std::function<void(TTransactionRow)>& addRow);

} // namespace torvane
