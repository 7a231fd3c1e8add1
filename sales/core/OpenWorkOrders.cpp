/*
 * Filters a sales order list down to the orders still open, makes lookup rows from them and turns
 * a chosen order into a document. The rows are built on the same filter, so both agree on what is
 * open.
 */
#include "sales/core/OpenWorkOrders.h"

#include "sales/core/ibqSalesOrder.h"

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

std::vector<TTransactionRow> OpenWorkOrderRows(const TQBSalesOrderList& orders) {
    std::vector<TTransactionRow> rows;
    for (const TibqSalesOrder* order : OpenWorkOrders(orders))
        rows.push_back(TransactionRowOf(*order));
    return rows;
}

std::optional<TTransactionDocument> WorkOrderDocument(const TQBSalesOrderList& orders, const std::string& txnId) {
    const std::int32_t at = orders.IndexOfTxnID(txnId);
    // The search covers the whole list, so an order that was closed after being listed is still
    // found.
    if (at < 0)
        return std::nullopt;
    return TransactionDocumentOf(*orders.GetItem(at), TTransactionKind::WorkOrder);
}

} // namespace torvane
