#pragma once
// What a transaction line may do with an item, decided by the item's kind
// (its kind name turned into its Ret element).
#include <string>

namespace torvane {

// Inventory parts take no percentage rate.
bool IsInventoryPartKind(const std::string& kindName);
// Sales tax items take no quantity.
bool IsQuantifiableKind(const std::string& kindName);
// Services, non-inventory parts, other charges and sales tax items have no
// stock to check.
bool IsStockKind(const std::string& kindName);
// Item groups expand into their lines.
bool IsGroupKind(const std::string& kindName);

} // namespace torvane
