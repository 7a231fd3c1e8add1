#pragma once
// A shop's month of appointments on the stand-in server: 600 jobs of one to
// a few hours on four bays, spread over the month's first 28 days (about 21
// a day), for the demo account's company.
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::bench {

inline constexpr int kMonthAppointments = 600;

// monthStart: the month's first day, in days since 30 December 1899.
inline void InsertMonthAppointments(server::TServerDatabase& db, int monthStart) {
    const std::string start = std::to_string(monthStart);
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kMonthAppointments) +
                    " - 1) INSERT INTO scheduled_installs (company_id, bays, subject, start_time, end_time) "
                    "SELECT 1, CAST(1 + i % 4 AS TEXT), 'Job ' || i, " +
                    start + " + i % 28 + (8 + i % 8) / 24.0, " + start + " + i % 28 + (9 + i % 8) / 24.0 FROM n");
}

} // namespace torvane::bench
