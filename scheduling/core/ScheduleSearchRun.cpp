/*
 * Runs one schedule search and keeps its results together with the text that produced them. Search
 * calls DoSearch, which goes straight to the scheduling service for VIN and text searches, while
 * customer and work-order searches first fetch order ids from the accounting package. Both routes
 * end in SearchService, which fills results_.
 */
#include "scheduling/core/ScheduleSearchRun.h"

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulingCall.h"

namespace torvane {

TScheduleSearch::TScheduleSearch(TScheduleSearchKind kind, ThvSessionManager* sessions,
                                 std::function<std::string()> connectionString)
    : kind_(kind), sessions_(sessions), connectionString_(std::move(connectionString)) {}

TScheduleSearch::~TScheduleSearch() = default;

void TScheduleSearch::Search(const std::string& text, const std::string& customerFullName) {
    // Set before the search and cleared again when it raises or ends with no results, so a text
    // left here goes with results that can be shown.
    lastSearch_ = Trim(text);
    try {
        DoSearch(text, customerFullName);
    } catch (...) {
        // A failed search must not read as a shown result (the page would
        // offer to cancel it).
        results_.reset();
        lastSearch_.clear();
        throw;
    }
    if (ResultCount() == 0)
        lastSearch_.clear();
}

void TScheduleSearch::DoSearch(const std::string& text, const std::string& customerFullName) {
    switch (kind_) {
    case TScheduleSearchKind::Customer:
        // This kind searches by the full name; the typed text serves only as lastSearch_.
        if (!customerFullName.empty())
            SearchOrders(TSalesOrderMatch::CustomerFullName, customerFullName);
        return;
    case TScheduleSearchKind::WorkOrder:
        SearchOrders(TSalesOrderMatch::RefNumberContains, text);
        return;
    case TScheduleSearchKind::Vin:
    case TScheduleSearchKind::Text: {
        results_.reset();
        hvStringArray terms;
        terms.Add(text);
        SearchService(kind_ == TScheduleSearchKind::Vin ? sbVINNumber : sbAppointmentText, terms);
        return;
    }
    }
}

void TScheduleSearch::SearchOrders(TSalesOrderMatch match, const std::string& value) {
    // Cleared before the lookup, so that an order search matching nothing does not leave the
    // previous rows standing.
    results_.reset();
    const std::vector<std::string> ids =
        FindSalesOrderTxnIds(connectionString_ ? connectionString_() : std::string(), match, value);
    // With no orders there is nothing to ask the service; two matching orders would give two terms
    // in a single request.
    if (ids.empty())
        return;
    hvStringArray terms;
    for (const std::string& id : ids)
        terms.Add(id);
    SearchService(sbWorkOrderId, terms);
}

void TScheduleSearch::SearchService(hvSearchInstallsBy by, hvStringArray& terms) {
    // The service hands its array back through found, whose ownership then passes to results_. If
    // the call raises, the assignment does not happen and Search does the clearing.
    results_ = CallSchedulingService(sessions_, [&](IhvSchedulingServices& service, const std::string& session) {
        std::unique_ptr<hvScheduledInstall5Array> found;
        service.SearchForScheduledInstalls5(session, by, &terms, found);
        return found;
    });
}

} // namespace torvane
