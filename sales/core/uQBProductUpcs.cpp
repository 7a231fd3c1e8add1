/*
 * Pairs each item's UPC with its list id and keeps the pairs in a map keyed by lower-cased UPC.
 * Only the items' UPCs are trimmed; Find and Put take theirs as given apart from case, so blanks
 * around a scanned UPC prevent a match.
 */
#include "uQBProductUpcs.h"

#include "platform/SysUtils.h"
#include "sales/core/uQBInventory.h"

namespace torvane {

std::vector<std::pair<std::string, std::string>> ItemUpcPairs(const TQBInventoryItemList& items) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::int32_t i = 0; i < items.GetCount(); ++i) {
        const TQBInventoryItem& item = *items.GetItem(i);
        std::string upc = Trim(item.GetCustomField(kUpcCustomField));
        if (!upc.empty())
            pairs.emplace_back(item.ListID, std::move(upc));
    }
    return pairs;
}

std::string TQBProductUpcMap::Find(const std::string& upc) const {
    const auto found = ids_.find(LowerCaseAscii(upc));
    return found == ids_.end() ? std::string() : Trim(found->second);
}

// Putting "AB1" and then "ab1" leaves one entry, with the second id.
void TQBProductUpcMap::Put(const std::string& upc, const std::string& listId) { ids_[LowerCaseAscii(upc)] = listId; }

void TQBProductUpcMap::AddItems(const TQBInventoryItemList& items) {
    for (auto& [listId, upc] : ItemUpcPairs(items))
        Put(upc, listId);
}

} // namespace torvane
