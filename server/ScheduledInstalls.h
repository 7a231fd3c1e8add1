#pragma once
// The appointments ("scheduled installs") of one company in the stand-in
// server's database (data/70-scheduling.sql), with their vehicle, installers
// and linked transactions. Nothing here sees or changes another company's
// rows: an appointment of another company is simply not found.
//
// Accounting ids (work orders, customers, transactions) and VINs are compared
// without regard to ASCII letter case.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

class TScheduledInstalls {
public:
    TScheduledInstalls(TServerDatabase& database, int32_t companyId);

    // The appointment of that id; null when the company has none.
    std::unique_ptr<hvScheduledInstall5> Find(int32_t installId);
    // The appointments whose start lies from start to end, both included, by
    // start time.
    std::unique_ptr<hvScheduledInstall5Array> StartingBetween(TDateTime start, TDateTime end);
    // The first appointment (by start time) whose work order or one of whose
    // linked transactions is transactionId; null when none is (always for an
    // empty id).
    std::unique_ptr<hvScheduledInstall5> ForTransaction(const std::string& transactionId);
    // The appointments matching any of the terms, by start time: work-order
    // ids and VINs equal to a term, or an appointment text (subject,
    // description or notes) holding one. Empty terms match nothing. Bounded as
    // the server's searches are (ServerDatabase.h: a text search's terms as the
    // forum's, ids as terms looked up), and by what it may read and answer
    // (SchedulingBounds.h): past the bounds it raises Exception, which tells
    // the caller to narrow the search.
    std::unique_ptr<hvScheduledInstall5Array> Search(hvSearchInstallsBy by, const hvStringArray& terms);
    // The vehicle of the customer's latest appointment that names a make;
    // null when there is none.
    std::unique_ptr<hvScheduledVehicle3> CustomerVehicle(const std::string& customerId);

    // Stores a new appointment for the company and returns its id (the
    // record's InstallId and CompanyId are not used); raises past the day's
    // caps (DailyAdditions.h).
    int32_t Add(hvScheduledInstall5& install);
    // Replaces the appointment of install.InstallId; raises when the company
    // has none of that id, or past the day's allowance of bytes written.
    void Replace(hvScheduledInstall5& install);
    // Deletes the appointment; raises when the company has none of that id.
    void Delete(int32_t installId);

    // Notes that the transaction `linked` is linked to `transaction` (a link
    // noted before is kept once); raises when the rows it adds pass the
    // day's cap.
    void Link(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked);

private:
    std::unique_ptr<hvScheduledInstall5Array> LoadAll(TSqlStatement& ids);
    // The ids, by start time, of the appointments whose texts hold any term.
    std::vector<int32_t> IdsHoldingAnyText(const std::vector<std::string>& terms);
    // Whether the company's appointment texts (subject, description and
    // notes, as a text search reads them) pass most bytes; reads their sizes
    // only.
    bool TextBytesPast(std::size_t most);
    void WriteDetails(int32_t installId, hvScheduledInstall5& install);
    [[noreturn]] static void NotFound(int32_t installId);

    TServerDatabase& database_;
    int32_t companyId_;
};

} // namespace torvane::server
