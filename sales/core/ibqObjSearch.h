#pragma once
// The kit's object search: one qbXML query of a kind chosen by number, with
// the filters set, whose results are the Ret aggregates of the response.
//
// Query types: 2 employees, 4 invoices, 12 customers, 13 estimates, 14 sales
// orders, 18 items, 22 price levels, 24 customer types, 26 payment methods,
// 29 ship methods, 101 the list that SpecialQueryType names ("SalesRep",
// "Class", ...). A search that finds nothing has no results and raises
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/Cents.h"
#include "sales/core/ibqComponent.h"

namespace torvane {

enum TibqActiveStatus { asActiveOnly, asInactiveOnly, asAll };
enum TibqPaidStatus { psAll, psPaidOnly, psUnpaid };

class TibqObjSearch : public TibqComponent {
public:
    static constexpr int kSpecialQuery = 101;

    int QueryType = 12;
    std::string SpecialQueryType;
    // Lists.
    TibqActiveStatus ActiveStatus = asActiveOnly;
    std::string NameStartsWith;
    std::string NameRangeStart;
    std::string NameRangeEnd;
    // Transactions (4, 13, 14); dates "yyyy-mm-dd".
    std::string TransactionDateStart;
    std::string TransactionDateEnd;
    std::string RefNumber;
    std::string RefNumberContains;
    std::string EntityName;
    TibqPaidStatus PaidStatus = psAll;
    // Customers and transactions: a total of at least this many cents.
    std::optional<TCents> TotalBalanceMinimum;

    // Clears the filters, the query type's own settings and the results;
    // the connection string and version stay.
    void Reset();
    // The query aggregate the filters make ("<CustomerQueryRq>...").
    std::string QueryAggregate() const;
    // Runs the search; raises EibqObjSearch.
    void Search();

    int ResultCount() const { return static_cast<int>(results_.size()); }
    // Result Index as the text of its Ret aggregate; raises EibqObjSearch
    // (601) outside 0 to ResultCount() - 1.
    const std::string& ResultAggregate(int Index) const;
    // The query type of result Index: 4, 13 or 14 by the transaction's kind,
    // otherwise the search's query type.
    int ResultType(int Index) const;

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqObjSearch(code, text, answerLost);
    }

private:
    struct TResult {
        std::string Aggregate;
        int Type = 0;
    };
    std::string QueryName() const;
    std::vector<TResult> results_;
};

} // namespace torvane
