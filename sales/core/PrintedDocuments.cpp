/*
 * Reads a transaction and its customer through the accounting interface and lays them out as
 * printed pages. ReadPrintedDocument does the loading and passes the results to PrintedDocumentOf,
 * which works only on objects already loaded and fills the pages one by one.
 */
#include "PrintedDocuments.h"

#include <memory>

#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

namespace {

// The transaction kind whose kit document a printed page of that kind shows.
TTransactionKind TransactionKindOfPrint(TPrintPageKind kind) {
    switch (kind) {
    case TPrintPageKind::Invoice:
        return TTransactionKind::Invoice;
    case TPrintPageKind::Estimate:
        return TTransactionKind::Estimate;
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enum.
    case TPrintPageKind::WorkOrder:
        break;
    }
    return TTransactionKind::WorkOrder;
}

} // namespace

TPrintedDocument ReadPrintedDocument(IPrintAccounting& accounting, TPrintPageKind kind, const std::string& txnId,
                                     int linesPerPage, const std::string& logoFile, const TInvoicePrinting& invoice) {
    const std::unique_ptr<TibqSalesTxn> txn = NewKitDocument(TransactionKindOfPrint(kind));
    txn->IncludeLinkedTxns = true;
    txn->QBConnectionString = accounting.ConnectionString();
    // The connection and the linked-transactions flag must be set before this call, and CustomerId
    // is read only after it has filled the document.
    txn->GetByTxnId(txnId);
    TibqCustomer customer;
    accounting.LoadCustomer(txn->CustomerId, customer);
    return PrintedDocumentOf(kind, *txn, customer, accounting.Company(), linesPerPage, logoFile, invoice);
}

TPrintedDocument PrintedDocumentOf(TPrintPageKind kind, const TibqSalesTxn& txn, const TibqCustomer& customer,
                                   const TibqCompany& company, int linesPerPage, const std::string& logoFile,
                                   const TInvoicePrinting& invoice) {
    // Stays null for estimates and work orders, and also when the transaction is not really an
    // invoice; the amounts are then left out.
    const auto* asInvoice = kind == TPrintPageKind::Invoice ? dynamic_cast<const TibqInvoice*>(&txn) : nullptr;
    TPrintedDocument document;
    document.SalesRepName = txn.SalesRepName;
    const int count = PrintPageCount(txn.ItemCount(), linesPerPage);
    for (int index = 0; index < count; ++index) {
        // The reference is good only until the next emplace_back, which may move the pages, so
        // each page is filled completely within its own pass.
        TPrintedPage& page = document.Pages.emplace_back();
        page.Kind = kind;
        FillCompanyBlock(page, company, logoFile);
        // The index counts from 0, so a document of three pages asks for parts 0, 1 and 2.
        FillDocumentPart(page, index, txn, customer);
        if (asInvoice)
            FillInvoiceAmounts(page, *asInvoice, invoice.Payment, invoice.PrintPrices);
    }
    return document;
}

} // namespace torvane
