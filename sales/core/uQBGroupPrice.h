#pragma once
// The price of an item group from its lines, as the item picker shows it.
#include "platform/remoting/ROTypes.h"

namespace torvane {

class TQBInventoryGroup;
class TQBInventoryItemList;

// Walks the lines in order, each matched (without case) with the first item
// of that id: an item with a rate above 0 adds that percentage of the latest
// fixed-price line (0 before the first), to a hundredth of a cent, halves
// away from zero; any other item adds quantity x price and becomes the
// latest fixed-price line. Lines of unknown items add nothing.
Currency GroupPrice(const TQBInventoryGroup& group, const TQBInventoryItemList& items);

} // namespace torvane
