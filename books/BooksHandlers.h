#pragma once
// The answers kept beside the queries, one list per file: a request element
// name and its handler each.
#include <vector>

#include "books/BooksQueries.h"

namespace torvane::books {

struct TKeyedHandler;

struct TBooksHandlerEntry {
    const char* Request;
    TBooksHandler Handler;
    // The query's keyed form (BooksKeyedQueries.h), which an iterator pages
    // through; nullptr for a request that cannot be iterated.
    const TKeyedHandler* Keyed = nullptr;
};

// CustomerAddRq, CustomerModRq (BooksCustomers.cpp).
std::vector<TBooksHandlerEntry> BooksCustomerHandlers();
// Adds and changes of estimates, sales orders and invoices, and the
// TransactionQueryRq over them (BooksDocuments.cpp).
std::vector<TBooksHandlerEntry> BooksDocumentHandlers();
// ReceivePaymentAddRq, ReceivePaymentQueryRq (BooksPayments.cpp).
std::vector<TBooksHandlerEntry> BooksPaymentHandlers();
// GeneralSummaryReportQueryRq: the sales-by-item summary of last week
// (BooksReports.cpp).
std::vector<TBooksHandlerEntry> BooksReportHandlers();

} // namespace torvane::books
