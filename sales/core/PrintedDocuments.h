#pragma once
// Reading what the transaction print forms print: a work order, invoice or
// estimate with its customer and the company, made into the pages' plain
// contents. The print windows fill their pages from these values and never
// touch the kit.
#include <string>
#include <vector>

#include "sales/core/PrintAccounting.h"
#include "sales/core/PrintedPageContent.h"

namespace torvane {

class TibqCompany;
class TibqCustomer;
class TibqSalesTxn;
class TQBReceivedPayment;

// How an invoice prints: its line prices or not, and the payment taken in
// the editor that was applied to it (null: none).
struct TInvoicePrinting {
    bool PrintPrices = true;
    const TQBReceivedPayment* Payment = nullptr;
};

// A document read for print.
struct TPrintedDocument {
    // One per page of lines, every part filled but the appointment's.
    std::vector<TPrintedPage> Pages;
    // The document's sales rep, which the appointment block names.
    std::string SalesRepName;
};

// The pages of a document already read (an invoice's amounts when kind is
// Invoice and txn one). linesPerPage counts the pages; logoFile is a usable
// logo or empty.
TPrintedDocument PrintedDocumentOf(TPrintPageKind kind, const TibqSalesTxn& txn, const TibqCustomer& customer,
                                   const TibqCompany& company, int linesPerPage, const std::string& logoFile,
                                   const TInvoicePrinting& invoice = {});
// Reads the document of that kind by its id (with its linked transactions),
// then its customer and the company, and makes its pages; the kit's errors
// reach the caller.
TPrintedDocument ReadPrintedDocument(IPrintAccounting& accounting, TPrintPageKind kind, const std::string& txnId,
                                     int linesPerPage, const std::string& logoFile,
                                     const TInvoicePrinting& invoice = {});

} // namespace torvane
