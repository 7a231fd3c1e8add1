#pragma once
// The work orders a user may still pick: none fully invoiced or manually
// closed, in the list's order.
#include <vector>

#include "sales/core/uQBLists.h"

namespace torvane {

// The orders stay owned by the list.
std::vector<TibqSalesOrder*> OpenWorkOrders(const TQBSalesOrderList& orders);

} // namespace torvane
