#pragma once
// The full load of a catalogue list that the selected vehicle's items were
// merged into beforehand: those items carry the vehicle's id, and the full
// list keeps that mark on the same items (found by their own id).
#include <cstdint>
#include <map>

#include "utils/kbxMiscFuncs.h"

namespace torvane {

// Loads List once under the wait cursor (Load) and marks it loaded; ItemId
// answers an item's own id.
template <class TList, class TItemId, class TLoad>
void LoadKeepingVehicleMarks(TList& list, TItemId itemId, TLoad load) {
    std::map<std::int32_t, std::int32_t> marks;
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* item = list.GetItem(i); item->VehicleId() != 0)
            marks.emplace(itemId(*item), item->VehicleId());
    {
        const TWaitScope wait;
        load();
    }
    list.SetLoaded(1);
    for (int i = 0; i < list.Count(); ++i) {
        auto* item = list.GetItem(i);
        if (auto mark = marks.find(itemId(*item)); mark != marks.end())
            item->SetVehicleId(mark->second);
    }
}

} // namespace torvane
