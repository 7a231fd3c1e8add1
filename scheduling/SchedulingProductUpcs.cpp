// Scanned UPCs answered from the accounting session's product UPC map, the
// scheduling service, or the accounting items read again.
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBProductUpcs.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// Asks the nearest source first: the session's map, then the scheduling service, then a fresh read
// of the accounting items. An answer from the service is put in the map, so the next scan of the
// same code ends at the first step. An empty result means that no source knew the UPC.
std::string TSchedulingData::GetUpcQBProduct(const std::string& upc) {
    const TWaitScope wait;
    TQBProductUpcMap& map = AccountingSession().GetProductUpcs();
    std::string known = map.Find(upc);
    if (!known.empty())
        return known;
    const std::string productId =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            std::string id;
            service.GetUpcQBProduct(session, upc, id);
            return id;
        });
    if (!productId.empty()) {
        map.Put(upc, productId);
        return productId;
    }
    SynchronizeProductUpcs();
    return map.Find(upc);
}

void TSchedulingData::SynchronizeProductUpcs() {
    const TWaitScope wait;
    ShowUpcSynchDialog();
    // The destructor closes the dialog on each way out, also when the reading or the upload
    // throws.
    struct TCloseOnExit {
        TSchedulingData& module;
        ~TCloseOnExit() { module.CloseUpcSynchDialog(); }
    } close{*this};
    TQBInventoryItemList& items = *AccountingSession().GetInventoryItems();
    // The order counts: the items are read first, since both the map and the upload take their
    // pairs from them.
    items.Populate(true);
    AccountingSession().GetProductUpcs().AddItems(items);
    UploadProductUpcs();
}

void TSchedulingData::UploadProductUpcs() {
    const TWaitScope wait;
    // The array stays on this stack frame until the call returns; the service is given its address
    // only.
    hvQBProductUpcArray pairs;
    for (auto& [listId, upc] : ItemUpcPairs(*AccountingSession().GetInventoryItems())) {
        hvQBProductUpc* pair = pairs.AddNew();
        pair->ProductId = listId;
        pair->UPC = upc;
    }
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        service.SetQBProductUpcs(session, &pairs);
    });
}

} // namespace torvane
