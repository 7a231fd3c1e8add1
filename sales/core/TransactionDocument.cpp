/*
 * Turns the kit's sales documents into plain values. NewKitDocument picks the kit class for a
 * kind; the document is then filled from the package by id or from a Ret aggregate, and
 * TransactionDocumentOf copies it field by field. FindWorkOrderByNumber takes the aggregate route
 * with the first result of a search.
 */
#include "TransactionDocument.h"

#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"

namespace torvane {

namespace {

// The kit's sales-order search.
constexpr int kSalesOrderQuery = 14;

} // namespace

std::unique_ptr<TibqSalesTxn> NewKitDocument(TTransactionKind kind) {
    switch (kind) {
    case TTransactionKind::WorkOrder:
        return std::make_unique<TibqSalesOrder>();
    case TTransactionKind::Invoice:
        return std::make_unique<TibqInvoice>();
    case TTransactionKind::Estimate:
        break;
    }
    // Estimate leaves the switch and ends here, so a value outside the enum also gets an estimate
    // document rather than a null pointer.
    return std::make_unique<TibqEstimate>();
}

TTransactionDocument TransactionDocumentOf(TibqSalesTxn& document, TTransactionKind kind) {
    TTransactionDocument plain;
    plain.Kind = kind;
    plain.TxnId = document.TxnId();
    plain.RefNumber = document.RefNumber;
    plain.CustomerId = document.CustomerId;
    plain.CustomerName = document.CustomerName;
    plain.TermsId = document.TermsId;
    plain.TermsName = document.TermsName;
    plain.SalesRepId = document.SalesRepId;
    plain.SalesRepName = document.SalesRepName;
    plain.CustomerMessageId = document.CustomerMessageId;
    plain.CustomerMessageName = document.CustomerMessageName;
    plain.TaxItemId = document.TaxItemId;
    plain.TaxItemName = document.TaxItemName;
    // The class and the customer's sales tax code are read by name through Config, so these
    // strings must stay as the kit spells them.
    plain.ClassId = document.Config("ClassId");
    plain.ClassName = document.Config("ClassName");
    plain.CustomerSalesTaxId = document.Config("CustomerSalesTaxId");
    plain.CustomerSalesTaxName = document.Config("CustomerSalesTaxName");
    plain.TransactionDate = document.TransactionDate;
    plain.ShipDate = document.ShipDate;
    plain.PONumber = document.PONumber;
    plain.BillingAddress = document.BillingAddress;
    plain.Memo = document.Memo;
    plain.SubtotalCents = document.Subtotal;
    plain.SalesTaxTotalCents = document.SalesTaxTotal;
    // Applied and remaining amounts exist on the invoice class, hence the cast; for the other
    // kinds both stay 0.
    if (const auto* invoice = dynamic_cast<const TibqInvoice*>(&document)) {
        plain.AppliedCents = invoice->AppliedAmount;
        plain.BalanceRemainingCents = invoice->BalanceRemaining;
    }
    plain.Lines = ReadTransactionLines(document, kind);
    return plain;
}

TTransactionDocument ReadTransactionDocument(const std::string& connectionString, TTransactionKind kind,
                                             const std::string& txnId) {
    std::unique_ptr<TibqSalesTxn> document = NewKitDocument(kind);
    // The connection has to be set before GetByTxnId, which reads through it. If that throws, the
    // unique_ptr frees the document.
    document->QBConnectionString = connectionString;
    document->GetByTxnId(txnId);
    return TransactionDocumentOf(*document, kind);
}

TTransactionDocument TransactionDocumentOfAggregate(TTransactionKind kind, const std::string& aggregate) {
    std::unique_ptr<TibqSalesTxn> document = NewKitDocument(kind);
    // No connection string is needed here, since the values come from the text handed in.
    document->SetQBResponseAggregate(aggregate);
    return TransactionDocumentOf(*document, kind);
}

std::optional<TTransactionDocument> FindWorkOrderByNumber(const std::string& connectionString,
                                                          const std::string& number) {
    try {
        TibqObjSearch search;
        search.QBConnectionString = connectionString;
        search.QueryType = kSalesOrderQuery;
        search.QBXMLVersion = "2.1";
        search.RefNumber = number;
        search.Search();
        // Checked before result 0 is read; any further results with the same number are ignored.
        if (search.ResultCount() == 0)
            return std::nullopt;
        return TransactionDocumentOfAggregate(TTransactionKind::WorkOrder, search.ResultAggregate(0));
    } catch (const std::exception&) {
        // Covers an aggregate that cannot be read as well as a failed search, so an empty result
        // does not prove that the number is free.
        return std::nullopt;
    }
}

} // namespace torvane
