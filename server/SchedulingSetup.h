#pragma once
// A company's scheduling set-up in the stand-in server's database
// (data/70-scheduling.sql): its install bays, each bay's default installers
// and its scheduling options. Every store replaces what the company had.
#include <cstdint>
#include <memory>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

// The bays in the order last stored.
std::unique_ptr<hvInstallBayArray> LoadInstallBays(TServerDatabase& db, int32_t companyId);
// Replaces the bays (nil elements are left out); a bay id listed twice is
// refused and nothing is stored.
void StoreInstallBays(TServerDatabase& db, int32_t companyId, const hvInstallBayArray& bays);

// The default installers of every bay, bays and installers in the order last
// stored; a bay without installers comes with an empty list.
std::unique_ptr<hvBayInstallersArray> LoadBayInstallers(TServerDatabase& db, int32_t companyId);
void StoreBayInstallers(TServerDatabase& db, int32_t companyId, const hvBayInstallersArray& bays);

// The options with their label and state captions; empty options when the
// company never stored any.
std::unique_ptr<hvSchedulingOptions3> LoadSchedulingOptions(TServerDatabase& db, int32_t companyId);
void StoreSchedulingOptions(TServerDatabase& db, int32_t companyId, hvSchedulingOptions3& options);

} // namespace torvane::server
