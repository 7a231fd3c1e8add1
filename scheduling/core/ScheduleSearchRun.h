#pragma once
// TScheduleSearch: one search kind's state on the schedule page: its last
// search and the appointments the scheduling service found for it. The
// customer and work-order kinds first find the matching sales orders in the
// accounting package and ask the service only when there are some.
#include <functional>
#include <memory>
#include <string>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/ScheduleSearch.h"

namespace torvane {

class ThvSessionManager;

class TScheduleSearch {
public:
    // connectionString is asked only by the accounting kinds' searches.
    TScheduleSearch(TScheduleSearchKind kind, ThvSessionManager* sessions,
                    std::function<std::string()> connectionString);
    ~TScheduleSearch();

    TScheduleSearchKind Kind() const { return kind_; }

    // The trimmed text becomes the last search, then the kind's search runs:
    // the VIN and text kinds send the text as typed; the work-order kind the
    // orders whose number contains it; the customer kind the orders of
    // customerFullName, and without a customer it leaves the results alone.
    // Finding nothing clears the last search. A failure empties the results,
    // clears the last search and reaches the caller.
    void Search(const std::string& text, const std::string& customerFullName = {});
    // Forgets the last search (the results stay until the next search).
    void ResetSearch() { lastSearch_.clear(); }
    // A search that cannot be made (its customer is no customer): nothing
    // found, the last search forgotten.
    void FindNothing() {
        results_.reset();
        lastSearch_.clear();
    }

    const std::string& LastSearch() const { return lastSearch_; }
    bool HasLastSearch() const { return !lastSearch_.empty(); }
    int ResultCount() const { return results_ ? results_->Count() : 0; }
    // Result Index (0 to ResultCount() - 1).
    const hvScheduledInstall5& Result(int index) const { return *results_->GetItems(index); }
    hvScheduledInstall5& Result(int index) { return *results_->GetItems(index); }

private:
    void DoSearch(const std::string& text, const std::string& customerFullName);
    void SearchOrders(TSalesOrderMatch match, const std::string& value);
    void SearchService(hvSearchInstallsBy by, hvStringArray& terms);

    TScheduleSearchKind kind_;
    ThvSessionManager* sessions_;
    std::function<std::string()> connectionString_;
    std::string lastSearch_;
    std::unique_ptr<hvScheduledInstall5Array> results_;
};

} // namespace torvane
