/*
 * Runs one kit search per wanted kind, turns each result's aggregate back into a kit document and
 * from there into a list row. The kit is given only the lower amount bound, so both bounds are
 * checked again on each finished row before it is handed on. Rows leave through the callback at
 * once, so those delivered before an error remain with the caller.
 */
#include "TransactionSearch.h"

#include <cmath>

#include "platform/SysUtils.h"
#include "sales/core/QBValues.h"
#include "sales/core/TransactionTypes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"

namespace torvane {

namespace {

constexpr int kNoResultsError = 702;
// The kit's query type of a kind: estimates 13, sales orders 14, invoices 4.
constexpr int kKitQueryTypes[] = {13, 14, 4};

// The document type picks the matching TransactionRowOf overload, so each kind fills the fields it
// has.
template <class Document> TTransactionRow RowOfAggregate(const std::string& aggregate) {
    Document document;
    document.SetQBResponseAggregate(aggregate);
    return TransactionRowOf(document);
}

} // namespace

void SearchTransactionsWithKit(const std::string& connectionString, int typeIndex, const TListCriteria& criteria,
                               const std::function<void(TTransactionRow)>& addRow) {
    // Index 0 runs all three kinds in turn, 1 to 3 run just their own, and any other index
    // searches nothing.
    for (int kind = kEstimateType; kind <= kInvoiceType; ++kind) {
        if (typeIndex != kAnyTransactionType && typeIndex != kind)
            continue;
        TibqObjSearch search;
        search.Reset();
        search.EntityName = criteria.CustomerFullName;
        if (criteria.FromDate > 0)
            search.TransactionDateStart = QBDateText(criteria.FromDate);
        if (criteria.ToDate > 0)
            search.TransactionDateEnd = QBDateText(criteria.ToDate);
        search.RefNumber = criteria.RefNumber;
        // Rounding matters: 19.99 * 100 can land just below 1999 in floating point, and truncation
        // would then send 1998.
        if (criteria.LowerAmount)
            search.TotalBalanceMinimum = std::llround(*criteria.LowerAmount * 100);
        search.QBConnectionString = connectionString;
        search.QBXMLVersion = "2.1";
        // Kinds count from 1 and the table from 0: work orders, kind 2, read entry 1 and get 14.
        search.QueryType = kKitQueryTypes[kind - 1];
        try {
            search.Search();
        } catch (const EibqObjSearch& error) {
            // An empty kind must not end the loop, or a search for any type would miss the kinds
            // after it.
            if (error.Code() == kNoResultsError)
                continue;
            throw;
        }
        for (int at = 0; at < search.ResultCount(); ++at) {
            TTransactionRow row;
            // The type each result reports decides how it is read, not the kind that was asked
            // for.
            switch (search.ResultType(at)) {
            case 4:
                row = RowOfAggregate<TibqInvoice>(search.ResultAggregate(at));
                break;
            case 13:
                row = RowOfAggregate<TibqEstimate>(search.ResultAggregate(at));
                break;
            case 14:
                row = RowOfAggregate<TibqSalesOrder>(search.ResultAggregate(at));
                break;
            default:
                // This continues the result loop, not the switch; a break would pass on an empty
                // row.
                continue;
            }
            // The bounds are compared with the total including tax, in currency units: 10825 cents
            // is tested as 108.25.
            if (WithinAmountBounds(criteria, static_cast<double>(row.TotalCents) / 100.0))
                addRow(std::move(row));
        }
    }
}

} // namespace torvane
