#pragma once
// One row of the transactions list, filled from a kit document (estimate,
// sales order shown as work order, invoice) or from a row of the
// transaction query, and the open balance a saved payment lowers. Money is
// in cents; a value a kind does not carry stays unset.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"

namespace torvane {

class TibqEstimate;
class TibqInvoice;
class TibqSalesOrder;
class TQBTransaction;

struct TTransactionAddress {
    std::string Address1;
    std::string Address2;
    std::string City;
    std::string State;
    std::string PostalCode; // stays empty
    std::string Country;
};

struct TTransactionRow {
    TDateTime TransactionDate = 0; // 0: none
    std::string Customer;
    std::optional<std::int64_t> Amount;
    std::string CustomerId;
    std::string CustomerMessageId;
    std::string CustomerMessage;
    std::string Type;
    std::string RefNumber;
    std::optional<std::int64_t> SubtotalCents;
    std::optional<std::int64_t> SalesTaxTotalCents;
    std::int64_t TotalCents = 0;
    TDateTime DueDate = 0;
    std::optional<bool> FullyInvoiced;
    std::optional<bool> ManuallyClosed;
    std::optional<bool> ToBePrinted;
    std::string Memo;
    std::string PONumber;
    std::string SalesRepId;
    std::string SalesRep;
    TDateTime ShipDate = 0;
    std::string ShipMethodId;
    std::string ShipMethod;
    std::string TaxItemId;
    std::string TaxItem;
    std::string TermsId;
    std::string Terms;
    std::string WorkOrderId;
    std::optional<std::int64_t> OpenBalanceCents;
    std::string TransactionId;
    TTransactionAddress Billing;
    TTransactionAddress Shipping;
};

inline constexpr const char* kEstimateTypeText = "Estimate";
inline constexpr const char* kWorkOrderTypeText = "Work Order";
inline constexpr const char* kInvoiceTypeText = "Invoice";

TTransactionRow TransactionRowOf(const TibqSalesOrder& order);
TTransactionRow TransactionRowOf(const TibqInvoice& invoice);
TTransactionRow TransactionRowOf(const TibqEstimate& estimate);
TTransactionRow TransactionRowOf(const TQBTransaction& transaction);

// The first row of that transaction id (without regard to case); -1: none.
int IndexOfTransaction(const std::vector<TTransactionRow>& rows, const std::string& transactionId);
// A saved payment lowers its invoice's open balance by the amount applied;
// false, and nothing changed, when no row has that transaction id. A row
// without an open balance keeps none.
bool LowerOpenBalance(std::vector<TTransactionRow>& rows, const std::string& transactionId, Currency amount);

} // namespace torvane
