#pragma once
// One work order, estimate or invoice as plain values: what the transaction
// header and its line items show, made from the kit's document of that kind.
// Money is in whole cents.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/TransactionKinds.h"
#include "sales/core/TransactionLines.h"

namespace torvane {

class TibqSalesTxn;

struct TTransactionDocument {
    TTransactionKind Kind = TTransactionKind::WorkOrder;
    // Empty for a document not read from the package.
    std::string TxnId;
    std::string RefNumber;
    std::string CustomerId, CustomerName;
    std::string TermsId, TermsName;
    std::string SalesRepId, SalesRepName;
    std::string CustomerMessageId, CustomerMessageName;
    std::string TaxItemId, TaxItemName;
    std::string ClassId, ClassName;
    std::string CustomerSalesTaxId, CustomerSalesTaxName;
    // "yyyy-mm-dd"; empty: none.
    std::string TransactionDate;
    std::string ShipDate;
    std::string PONumber;
    // An address aggregate.
    std::string BillingAddress;
    std::string Memo;
    std::int64_t SubtotalCents = 0;
    std::int64_t SalesTaxTotalCents = 0;
    // Invoices: what payments applied (negative, as the package writes it)
    // and what is still owed.
    std::int64_t AppliedCents = 0;
    std::int64_t BalanceRemainingCents = 0;
    std::vector<TTransactionLine> Lines;
};

// An empty kit document of that kind.
std::unique_ptr<TibqSalesTxn> NewKitDocument(TTransactionKind kind);

// The kit's document of that kind as plain values.
TTransactionDocument TransactionDocumentOf(TibqSalesTxn& document, TTransactionKind kind);

// The document of that kind and id read from the package; kit errors reach
// the caller (702 when there is none).
TTransactionDocument ReadTransactionDocument(const std::string& connectionString, TTransactionKind kind,
                                             const std::string& txnId);

// A document of that kind from its Ret aggregate (601 for unreadable text).
TTransactionDocument TransactionDocumentOfAggregate(TTransactionKind kind, const std::string& aggregate);

// The first work order with that number; none when there is none or the
// search fails for any reason.
std::optional<TTransactionDocument> FindWorkOrderByNumber(const std::string& connectionString,
                                                          const std::string& number);

} // namespace torvane
