#pragma once
// The schedule page's search kinds: which kind a saved choice opens, each
// kind's texts, and the sales-order lookup the customer and work-order
// kinds make in the accounting package before asking the scheduling
// service.
#include <string>
#include <vector>

namespace torvane {

// The values are those saved as "ScheduleSearch".
enum class TScheduleSearchKind { Customer = 0, WorkOrder = 1, Vin = 2, Text = 3 };

// The kind a saved "ScheduleSearch" value opens. The accounting kinds need a
// configured package; anything else falls back to the customer kind with a
// package and to the VIN kind without one.
TScheduleSearchKind ScheduleSearchKindFromSetting(int value, bool accountingConfigured);

// The grey prompt the edit shows after every reset.
const char* ScheduleSearchPrompt(TScheduleSearchKind kind);
// The edit's text when the frame is made (the work-order kind's is shorter
// than its prompt).
const char* ScheduleSearchStartText(TScheduleSearchKind kind);

// What the sales-order lookup matches: the order number containing the text,
// or the customer's full name.
enum class TSalesOrderMatch { RefNumberContains, CustomerFullName };

// The transaction ids of the package's sales orders that match, in the
// package's order; empty when it has none (its "nothing found", 702,
// included). The value is sent as a value only. Other kit errors propagate.
std::vector<std::string> FindSalesOrderTxnIds(const std::string& connectionString, TSalesOrderMatch match,
                                              const std::string& value);

} // namespace torvane
