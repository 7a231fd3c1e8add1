// The product UPC map of the scheduling data module: scanned UPCs answered
// from the map, the scheduling service, or the accounting items read again.
#include "platform/SysUtils.h"
#include "sales/core/uQBProductUpcs.h"
#include "scheduling/SchedulingAccounting.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

std::string TSchedulingData::GetUpcQBProduct(const std::string& upc) {
    const TWaitScope wait;
    std::unique_ptr<TQBProductUpcMap>& map = accounting_->ProductUpcs;
    if (map) {
        std::string known = map->Find(upc);
        if (!known.empty())
            return known;
    }
    const std::string productId =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            std::string id;
            service.GetUpcQBProduct(session, upc, id);
            return id;
        });
    if (!map)
        map = std::make_unique<TQBProductUpcMap>();
    if (!productId.empty()) {
        map->Put(upc, productId);
        return productId;
    }
    SynchronizeProductUpcs();
    return map->Find(upc);
}

void TSchedulingData::SynchronizeProductUpcs() {
    const TWaitScope wait;
    ShowUpcSynchDialog();
    struct TCloseOnExit {
        TSchedulingData& module;
        ~TCloseOnExit() { module.CloseUpcSynchDialog(); }
    } close{*this};
    TQBInventoryItemList& items = *GetInventoryItems();
    items.Populate(true);
    if (!accounting_->ProductUpcs)
        accounting_->ProductUpcs = std::make_unique<TQBProductUpcMap>();
    accounting_->ProductUpcs->AddItems(items);
    UploadProductUpcs();
}

void TSchedulingData::UploadProductUpcs() {
    const TWaitScope wait;
    hvQBProductUpcArray pairs;
    for (auto& [listId, upc] : ItemUpcPairs(*GetInventoryItems())) {
        hvQBProductUpc* pair = pairs.AddNew();
        pair->ProductId = listId;
        pair->UPC = upc;
    }
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        service.SetQBProductUpcs(session, &pairs);
    });
}

} // namespace torvane
