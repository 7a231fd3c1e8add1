/*
 * Reads manufacturer ranks from the settings store into a sorted list and writes such a list back
 * as positions. To replace an order, ClearRanks has to run before WriteRanks, since WriteRanks
 * touches only the ids in its list and values of other ids would remain.
 */
#include "guide/core/uManufacturerRanks.h"

#include <algorithm>

#include "guide/core/hvProductStructure.h"
#include "platform/Registry.h"
#include "utils/kbxRegFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

std::string RankValueName(std::int32_t manufacturerId) { return std::to_string(manufacturerId); }

std::string RankCheckValueName(std::int32_t manufacturerId) { return std::to_string(manufacturerId) + "chk"; }

int CompareManufacturerRanks(std::int32_t rankA, const std::string& nameA, std::int32_t rankB,
                             const std::string& nameB) {
    if (rankA == rankB)
        return nameA.compare(nameB);
    // Unranked is handled apart because -1 would otherwise sort before position 0. Two unranked
    // manufacturers have already been ordered by name above.
    if (rankB == -1)
        return -1;
    if (rankA == -1)
        return 1;
    return rankA < rankB ? -1 : 1;
}

std::vector<TManufacturerRank> RankManufacturers(const ThvManufacturerList& list, TkbxSettings& ranks) {
    struct Entry {
        int Index;
        std::int32_t Rank;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back({i, ranks.ReadInteger(RankValueName(list.GetItem(i)->ManufacturerID), -1)});
    // Ranks were read once beforehand, so comparisons do not go to the store. Entries equal in
    // rank and name keep their list order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return CompareManufacturerRanks(a.Rank, list.GetItem(a.Index)->Manufacturer, b.Rank,
                                        list.GetItem(b.Index)->Manufacturer) < 0;
    });
    std::vector<TManufacturerRank> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) {
        // The result holds the pointers the list hands out, so it is usable only while those
        // objects exist.
        ThvManufacturer* manufacturer = list.GetItem(e.Index);
        order.push_back({manufacturer, ranks.ReadBool(RankCheckValueName(manufacturer->ManufacturerID), true)});
    }
    return order;
}

bool ManufacturersRanked(TkbxSettings& ranks) { return ranks.ReadBool("Ranked", false); }

void ClearRanks(TkbxSettings& ranks, const std::string& rankKey) {
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (registry.OpenKey(rankKey, true)) {
            DeleteAllValues(registry);
            registry.CloseKey();
        }
    }
    ranks.Clear(false);
}

void WriteRanks(TkbxSettings& ranks, const std::vector<TManufacturerRank>& order, bool defaultOrder) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int32_t id = order[i].Manufacturer->ManufacturerID;
        // For ids 12 and 7 in that order, "12" gets 0 and "7" gets 1. Unchecked manufacturers take
        // a position too.
        ranks.WriteInteger(RankValueName(id), static_cast<std::int32_t>(i));
        ranks.WriteBool(RankCheckValueName(id), order[i].Checked);
    }
    ranks.WriteBool("Ranked", !defaultOrder);
}

} // namespace torvane
