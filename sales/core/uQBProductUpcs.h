#pragma once
// The product UPC map: a scanned UPC to the accounting inventory item that
// carries it in its custom field "UPC". UPCs match without case; the UPCs of
// the items are taken without the blanks around them.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace torvane {

class TQBInventoryItemList;

inline constexpr const char* kUpcCustomField = "UPC";

// (item list id, trimmed UPC) of every item whose UPC is not blank, in item
// order.
std::vector<std::pair<std::string, std::string>> ItemUpcPairs(const TQBInventoryItemList& items);

class TQBProductUpcMap {
public:
    // The item list id stored for the UPC, trimmed; empty when none.
    std::string Find(const std::string& upc) const;
    void Put(const std::string& upc, const std::string& listId);
    // Every pair of the items (a later item with the same UPC wins); what
    // the map held stays unless replaced.
    void AddItems(const TQBInventoryItemList& items);
    std::size_t Size() const { return ids_.size(); }

private:
    std::unordered_map<std::string, std::string> ids_; // by lower-cased UPC
};

} // namespace torvane
