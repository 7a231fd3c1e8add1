/*
 * Queries the package for a customer's unpaid invoices, turns those with a balance into rows of
 * the payment application and returns the summed balance. Rows are cleared before the query, so a
 * failed search cannot leave another customer's invoices behind.
 */
#include "sales/core/OpenInvoices.h"

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/uPaymentApplication.h"

namespace torvane {

namespace {
constexpr int kInvoiceQuery = 4;
} // namespace

std::int64_t LoadOpenInvoices(const std::string& connectionString, const std::string& customerFullName,
                              TPaymentApplication& application) {
    application.ClearInvoices();
    TibqObjSearch search;
    search.EntityName = customerFullName;
    search.QBConnectionString = connectionString;
    search.QBXMLVersion = "2.1";
    search.PaidStatus = psUnpaid;
    search.QueryType = kInvoiceQuery;
    try {
        search.Search();
    } catch (const EibqObjSearch& error) {
        // Finding nothing is an ordinary answer here: no rows and a balance of 0.
        if (error.Code() == qb_codes::kNotFound)
            return 0;
        throw;
    }
    std::int64_t balance = 0;
    TibqInvoice invoice;
    for (int i = 0; i < search.ResultCount(); ++i) {
        invoice.SetQBResponseAggregate(search.ResultAggregate(i));
        if (invoice.BalanceRemaining > 0)
            application.AddInvoice({invoice.TxnId(), invoice.RefNumber, invoice.TransactionDate,
                                    invoice.Subtotal + invoice.SalesTaxTotal, invoice.BalanceRemaining});
        // Sums outside the row test: balances of 5000 and -1000 cents give one row but a total of
        // 4000.
        balance += invoice.BalanceRemaining;
    }
    return balance;
}

} // namespace torvane
