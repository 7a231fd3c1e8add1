#pragma once
// The work orders a user may still pick: none fully invoiced or manually
// closed, in the list's order; their rows for the lookup, and the chosen one
// as a document.
#include <optional>
#include <string>
#include <vector>

#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionRows.h"
#include "sales/core/uQBLists.h"

namespace torvane {

// The orders stay owned by the list.
std::vector<TibqSalesOrder*> OpenWorkOrders(const TQBSalesOrderList& orders);

// The open orders' rows, in the list's order.
std::vector<TTransactionRow> OpenWorkOrderRows(const TQBSalesOrderList& orders);

// The list's order of that id; none when the list has none.
std::optional<TTransactionDocument> WorkOrderDocument(const TQBSalesOrderList& orders, const std::string& txnId);

} // namespace torvane
