#pragma once
// How much a company's scheduling writes may add in one day (the server's UTC
// date), however many calls they take: each call is bounded
// (SchedulingBounds.h), and without a total an editor's login could grow the
// database without end. The caps are far above what a shop does in a day.
//
// The day's counts live in the company's row (companies.additions_day and the
// *_added columns) and are counted inside the write's transaction: a refused
// write stores nothing and uses none of the day's allowance.
#include <cstddef>
#include <cstdint>

#include "server/ServerDatabase.h"

namespace torvane::server {

enum class TDailyAddition {
    Appointments,      // appointments added (with their installers and links)
    TransactionLinks,  // rows a transaction link adds (the link, the appointments' links)
    MappedIds,         // report identifiers numbered for the first time
    ReportSubmissions, // weekly report submissions noted
    AppointmentBytes   // bytes of appointment texts stored, by adds and updates alike
};

inline constexpr std::size_t kMaxAppointmentsAddedPerDay = 300;
inline constexpr std::size_t kMaxLinkRowsAddedPerDay = 1000;
inline constexpr std::size_t kMaxIdsMappedPerDay = 20000;
inline constexpr std::size_t kMaxReportsNotedPerDay = 50;
// A day's adds at their largest fit in it; updates share it, so rewriting the
// same appointments over and over cannot grow the database's writes without end.
inline constexpr std::size_t kMaxAppointmentBytesPerDay = 64 * 1024 * 1024;

// The cap of a kind.
std::size_t DailyAdditionCap(TDailyAddition kind);

// Counts `rows` more of `kind` for the company today (a new day starts every
// count at 0); raises Exception when the day's total passes the kind's cap.
// Call it inside the write's transaction, before the commit.
void CountDailyAdditions(TServerDatabase& db, int32_t companyId, TDailyAddition kind, std::size_t rows);

} // namespace torvane::server
