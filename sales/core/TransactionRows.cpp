/*
 * Flattens kit documents and query transactions into one row type for the list. The three document
 * overloads start from CommonRow and then add what their kind carries, with AddShipping shared by
 * work orders and invoices; the query overload fills its few fields directly. Dates and addresses
 * arrive as text and are converted leniently, so a bad value blanks its own cells and the row
 * survives. LowerOpenBalance later changes a finished row in place, finding it by transaction id.
 */
#include "TransactionRows.h"

#include "platform/SysUtils.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBTransactions.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// A kit date text; 0 when empty or unreadable, so one odd date empties its
// cell rather than failing the whole list.
TDateTime DateOf(const std::string& text) {
    // Empty text is an ordinary case and returns before the parser, which leaves the exception
    // path to text that is really malformed.
    if (text.empty())
        return 0;
    try {
        return ISOToDateTime(text);
    } catch (const Exception&) {
        return 0;
    }
}

// The address's parts; none when the aggregate is empty or unreadable.
TTransactionAddress AddressOf(const std::string& aggregate) {
    TTransactionAddress address;
    if (aggregate.empty())
        return address;
    TibqAddress parts;
    try {
        parts.SetAggregate(aggregate);
    } catch (const Exception&) {
        // Nothing has been copied yet at this point, so unreadable text gives a wholly blank
        // address and never a partly filled one.
        return address;
    }
    // The numbering shifts by one: the row's first address line is the aggregate's Addr2 and its
    // second is Addr3. Addr1 and Addr4 are not carried into the row.
    address.Address1 = parts.Line2;
    address.Address2 = parts.Line3;
    address.City = parts.City;
    address.State = parts.State;
    address.Country = parts.Country;
    return address;
}

// What every kit document gives its row.
TTransactionRow CommonRow(const TibqSalesTxn& txn, const char* type) {
    TTransactionRow row;
    row.Type = type;
    row.TransactionId = txn.TxnId();
    // Both ids hold the document's own id whatever its kind, so a filled WorkOrderId does not mark
    // a work order; Type does.
    row.WorkOrderId = txn.TxnId();
    row.CustomerId = txn.CustomerId;
    row.Customer = txn.CustomerName;
    row.RefNumber = txn.RefNumber;
    // The total is built from its parts in cents: a subtotal of 10000 and tax of 825 give 10825,
    // or 108.25. Callers that use TotalCents as the open balance rely on it being set here.
    row.TotalCents = txn.Subtotal + txn.SalesTaxTotal;
    row.Memo = txn.Memo;
    row.TransactionDate = DateOf(txn.TransactionDate);
    row.DueDate = DateOf(txn.DueDate);
    row.CustomerMessageId = txn.CustomerMessageId;
    row.CustomerMessage = txn.CustomerMessageName;
    row.PONumber = txn.PONumber;
    row.SalesRepId = txn.SalesRepId;
    row.SalesRep = txn.SalesRepName;
    row.SubtotalCents = txn.Subtotal;
    row.SalesTaxTotalCents = txn.SalesTaxTotal;
    row.TaxItemId = txn.TaxItemId;
    row.TaxItem = txn.TaxItemName;
    row.TermsId = txn.TermsId;
    row.Terms = txn.TermsName;
    row.Billing = AddressOf(txn.BillingAddress);
    return row;
}

// What work orders and invoices add: how and where the goods go.
void AddShipping(TTransactionRow& row, const TibqSalesTxn& txn) {
    row.ShipDate = DateOf(txn.ShipDate);
    row.ShipMethodId = txn.ShipMethodId;
    row.ShipMethod = txn.ShipMethodName;
    row.Shipping = AddressOf(txn.ShippingAddress);
}

} // namespace

int IndexOfTransaction(const std::vector<TTransactionRow>& rows, const std::string& transactionId) {
    for (std::size_t at = 0; at < rows.size(); ++at)
        if (SameTextAscii(rows[at].TransactionId, transactionId))
            return static_cast<int>(at);
    return -1;
}

bool LowerOpenBalance(std::vector<TTransactionRow>& rows, const std::string& transactionId, Currency amount) {
    const int at = IndexOfTransaction(rows, transactionId);
    // The index is tested before the cast below, since -1 as an unsigned size would point far
    // outside the list.
    if (at < 0)
        return false;
    TTransactionRow& row = rows[static_cast<std::size_t>(at)];
    // A row without an open balance (a query row) keeps none.
    if (row.OpenBalanceCents)
        *row.OpenBalanceCents -= CentsOf(amount);
    return true;
}

TTransactionRow TransactionRowOf(const TibqSalesOrder& order) {
    TTransactionRow row = CommonRow(order, kWorkOrderTypeText);
    row.Amount = order.Amount;
    row.FullyInvoiced = order.IsFullyInvoiced;
    row.ManuallyClosed = order.IsManuallyClosed;
    row.ToBePrinted = order.IsToBePrinted;
    AddShipping(row, order);
    // An order starts with its full total open, so this has to follow CommonRow.
    row.OpenBalanceCents = row.TotalCents;
    return row;
}

TTransactionRow TransactionRowOf(const TibqInvoice& invoice) {
    TTransactionRow row = CommonRow(invoice, kInvoiceTypeText);
    row.ToBePrinted = invoice.IsToBePrinted;
    AddShipping(row, invoice);
    // Taken from the invoice itself and not from the total, because an invoice may already be
    // partly paid: a total of 10825 can have only 5825 remaining.
    row.OpenBalanceCents = invoice.BalanceRemaining;
    return row;
}

TTransactionRow TransactionRowOf(const TibqEstimate& estimate) {
    TTransactionRow row = CommonRow(estimate, kEstimateTypeText);
    row.OpenBalanceCents = row.TotalCents;
    return row;
}

// Subtotal, tax and open balance stay unset here, which lets a reader tell "not given" from zero.
// The type text comes from the transaction, not from the constants the document overloads use.
TTransactionRow TransactionRowOf(const TQBTransaction& transaction) {
    TTransactionRow row;
    row.Type = transaction.TxnType;
    row.TransactionId = transaction.TxnID;
    row.WorkOrderId = transaction.TxnID;
    row.CustomerId = transaction.EntityListID;
    row.Customer = transaction.EntityFullName;
    row.RefNumber = transaction.RefNumber;
    row.TotalCents = CentsOf(transaction.Amount);
    row.Memo = transaction.Memo;
    row.TransactionDate = transaction.TxnDate;
    return row;
}

} // namespace torvane
