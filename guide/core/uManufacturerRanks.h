#pragma once
// The manufacturer ranking of the rank settings store (the "Rank\" key below
// the application's key): which manufacturers the program shows and in which
// order. Per manufacturer the store holds its position under its id as a
// decimal number (integer, 0 first, -1 or absent: unranked) and whether it is
// shown under the id followed by "chk" (Boolean, absent: shown); "Ranked"
// tells that the user set an order of his own (absent: the default order,
// alphabetical with every manufacturer shown). The product lists, categories
// and attribute views read this format.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane {

class ThvManufacturer;
class ThvManufacturerList;
class TkbxSettings;

struct TManufacturerRank {
    ThvManufacturer* Manufacturer = nullptr;
    bool Checked = true;
};

// The value names of one manufacturer.
std::string RankValueName(std::int32_t manufacturerId);
std::string RankCheckValueName(std::int32_t manufacturerId);

// The sort order of two manufacturers by position (-1: unranked) and name:
// ranked ones first in ascending position, then the unranked; equal positions
// by name, compared byte by byte with case. Negative when a goes first.
int CompareManufacturerRanks(std::int32_t rankA, const std::string& nameA, std::int32_t rankB,
                             const std::string& nameB);

// The manufacturers of the list in rank order, each with its check state.
std::vector<TManufacturerRank> RankManufacturers(const ThvManufacturerList& list, TkbxSettings& ranks);

// Whether the stored order is the user's own ("Ranked").
bool ManufacturersRanked(TkbxSettings& ranks);

// Deletes every value of the rank key (a key that cannot be opened is not
// cleared) and empties the store's cache without writing it back. rankKey:
// the key below HKEY_CURRENT_USER.
void ClearRanks(TkbxSettings& ranks, const std::string& rankKey);
// Writes each manufacturer's position (its index in order) and check state,
// and "Ranked" = !defaultOrder, into the store. After ClearRanks the key then
// holds exactly these values once the store is saved.
void WriteRanks(TkbxSettings& ranks, const std::vector<TManufacturerRank>& order, bool defaultOrder);

} // namespace torvane
