#pragma once
// The scheduling service's lookups for the sales desk, per company, in the
// stand-in server's database (data/70-scheduling.sql): accounting items by UPC
// code, stable numbers for the weekly market-research report's identifiers,
// and the report's submission marks.
#include <cstdint>
#include <memory>
#include <string>

#include "remote/common/hvCommon_Intf.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

// The item id of the first pair whose UPC is upc; empty when none is.
std::string FindUpcProduct(TServerDatabase& db, int32_t companyId, const std::string& upc);
// Replaces the company's pairs (nil elements are left out), in order.
void StoreProductUpcs(TServerDatabase& db, int32_t companyId, const hvQBProductUpcArray& pairs);

// One number per identifier, in the order of ids: the number the identifier
// was given before, or the next one after the company's highest. Identifiers
// compare exactly. Raises when the new ones pass the day's cap
// (DailyAdditions.h).
std::unique_ptr<hvIntegerArray> MapIdsToNumbers(TServerDatabase& db, int32_t companyId, const hvStringArray& ids);

// Notes that the company submitted its weekly report now (local time): kept
// in the list of submissions and as the company's last submission, which the
// next login result carries. Raises past the day's cap.
void NoteNPDSubmission(TServerDatabase& db, int32_t companyId);

} // namespace torvane::server
