/*
 * Decides which search kind opens, supplies its texts and looks up sales orders in the accounting
 * package. The kind and text functions depend on their arguments alone. FindSalesOrderTxnIds runs
 * one query through TibqObjSearch and reduces each returned order to its transaction id.
 */
#include "scheduling/core/ScheduleSearch.h"

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"

namespace torvane {

namespace {
constexpr int kSalesOrderQuery = 14;
} // namespace

TScheduleSearchKind ScheduleSearchKindFromSetting(int value, bool accountingConfigured) {
    switch (value) {
    case 0:
        // Without a configured package the saved choice is not honoured but leaves the switch for
        // the fallback: a saved 1 then opens Vin, while an unknown 9 with a package opens
        // Customer.
        if (accountingConfigured)
            return TScheduleSearchKind::Customer;
        break;
    case 1:
        if (accountingConfigured)
            return TScheduleSearchKind::WorkOrder;
        break;
    case 2:
        return TScheduleSearchKind::Vin;
    case 3:
        return TScheduleSearchKind::Text;
    default:
        break;
    }
    return accountingConfigured ? TScheduleSearchKind::Customer : TScheduleSearchKind::Vin;
}

const char* ScheduleSearchPrompt(TScheduleSearchKind kind) {
    switch (kind) {
    case TScheduleSearchKind::Customer:
        return "Select Customer to Search";
    case TScheduleSearchKind::WorkOrder:
        return "Enter Work Order Number to Search";
    case TScheduleSearchKind::Vin:
        return "Enter VIN# to Search";
    case TScheduleSearchKind::Text:
        // Leaves the switch for the final return, which also serves as the answer for a value
        // outside the enum.
        break;
    }
    return "Enter Appointment Text to Search";
}

const char* ScheduleSearchStartText(TScheduleSearchKind kind) {
    return kind == TScheduleSearchKind::WorkOrder ? "Enter Work Order Number" : ScheduleSearchPrompt(kind);
}

std::vector<std::string> FindSalesOrderTxnIds(const std::string& connectionString, TSalesOrderMatch match,
                                              const std::string& value) {
    TibqObjSearch search;
    search.QBConnectionString = connectionString;
    search.QBXMLVersion = "2.1";
    search.QueryType = kSalesOrderQuery;
    // Exactly one of the two filters is set; the other keeps its initial state.
    if (match == TSalesOrderMatch::RefNumberContains)
        search.RefNumberContains = value;
    else
        search.EntityName = value;
    try {
        search.Search();
    } catch (const EibqObjSearch& error) {
        // Finding nothing is an ordinary result here and becomes an empty list. The bare throw
        // passes any other error on unchanged, code included.
        if (error.Code() != qb_codes::kNotFound)
            throw;
        return {};
    }
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(search.ResultCount()));
    for (int i = 0; i < search.ResultCount(); ++i) {
        TibqSalesOrder order;
        // The order object parses the raw response aggregate; its id can be read only after this
        // call.
        order.SetQBResponseAggregate(search.ResultAggregate(i));
        ids.push_back(order.TxnId());
    }
    return ids;
}

} // namespace torvane
