/*
 * Keeps a running total per company and kind of addition and refuses a write that takes it past
 * the day's cap. KindOf ties each kind to its column, cap and wording, and CountDailyAdditions
 * resets, adds and then checks.
 */
#include "DailyAdditions.h"

#include <string>

#include "platform/SysUtils.h"

namespace torvane::server {

namespace {

struct TKind {
    const char* Column; // of companies
    std::size_t Cap;
    const char* What;
};

TKind KindOf(TDailyAddition kind) {
    switch (kind) {
    case TDailyAddition::Appointments:
        return {"appointments_added", kMaxAppointmentsAddedPerDay, "new appointments"};
    case TDailyAddition::TransactionLinks:
        return {"links_added", kMaxLinkRowsAddedPerDay, "transaction links"};
    case TDailyAddition::MappedIds:
        return {"ids_mapped", kMaxIdsMappedPerDay, "new report identifiers"};
    case TDailyAddition::ReportSubmissions:
        return {"reports_noted", kMaxReportsNotedPerDay, "report submissions"};
    case TDailyAddition::AppointmentBytes:
        return {"appointment_bytes", kMaxAppointmentBytesPerDay, "bytes of appointments"};
    }
    throw Exception(Format("Unknown kind of addition %d.", static_cast<int>(kind)));
}

} // namespace

std::size_t DailyAdditionCap(TDailyAddition kind) { return KindOf(kind).Cap; }

void CountDailyAdditions(TServerDatabase& db, int32_t companyId, TDailyAddition kind, std::size_t rows) {
    // Looked up before the test for zero rows, so an unknown kind raises an exception even then.
    const TKind counted = KindOf(kind);
    if (rows == 0)
        return;
    // The counters share one date, so all five go back to 0 together on the first write of a day.
    db.Prepare("UPDATE companies SET additions_day = date('now'), appointments_added = 0, links_added = 0, "
               "ids_mapped = 0, reports_noted = 0, appointment_bytes = 0 WHERE company_id = ?1 AND additions_day <> "
               "date('now')")
        .Bind(1, companyId)
        .Execute();
    // SQL cannot bind a column name, so it is joined in from KindOf's fixed texts.
    const std::string column = counted.Column;
    db.Prepare("UPDATE companies SET " + column + " = " + column + " + ?2 WHERE company_id = ?1")
        .Bind(1, companyId)
        .Bind(2, static_cast<int64_t>(rows))
        .Execute();
    auto total = db.Prepare("SELECT " + column + " FROM companies WHERE company_id = ?1");
    total.Bind(1, companyId);
    // The new total is already written here; the exception relies on the caller's rollback. With a
    // cap of 300, 298 plus 2 passes and 298 plus 3 is refused.
    if (total.Step() && static_cast<std::size_t>(total.Int64(0)) > counted.Cap)
        throw Exception(
            Format("A company writes at most %zu %s a day; this write would pass that.", counted.Cap, counted.What));
}

} // namespace torvane::server
