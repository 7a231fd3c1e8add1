#include "sales/core/OpenWorkOrders.h"

namespace torvane {

std::vector<TibqSalesOrder*> OpenWorkOrders(const TQBSalesOrderList& orders) {
    std::vector<TibqSalesOrder*> open;
    for (std::int32_t at = 0; at < orders.GetCount(); ++at) {
        auto* order = orders.GetItem(at);
        if (!order->IsFullyInvoiced && !order->IsManuallyClosed)
            open.push_back(order);
    }
    return open;
}

} // namespace torvane
