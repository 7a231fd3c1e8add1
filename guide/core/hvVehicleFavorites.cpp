/*
 * Keeps named vehicle ids in memory and stores them under a registry key, one integer value per
 * favorite with its name as the value name. Load replaces the list from the key; Save rewrites the
 * key from the list, so edits in memory reach the registry only through Save. The list owns its
 * favorites, so pointers from Add and GetItem end with Remove, Clear or the next Load.
 */
#include "hvVehicleFavorites.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "utils/OwnedItems.h"
#include "utils/kbxRegFuncs.h"

namespace torvane {

ThvVehicleFavoriteList::ThvVehicleFavoriteList() : keyPath_("Software\\Torvane\\Favorites\\") {}

ThvVehicleFavoriteList::~ThvVehicleFavoriteList() = default;

namespace {

// The key as the registry opens it from the root: one leading backslash and
// one trailing backslash.
std::string VehicleRootedKey(const std::string& path) {
    std::size_t start = 0;
    while (start < path.size() && path[start] == '\\')
        ++start;
    // An empty path gives a single backslash, which already counts as the trailing one.
    std::string key = "\\" + path.substr(start);
    if (key.back() != '\\')
        key += '\\';
    return key;
}

} // namespace

void ThvVehicleFavoriteList::Load() {
    // Cleared before the key is opened, so a key that can't be opened leaves an empty list.
    Clear();
    TRegistry registry(rootKey_);
    if (!registry.OpenKey(VehicleRootedKey(keyPath_), false))
        return;
    for (const std::string& name : registry.GetValueNames()) {
        // The default 0 falls under the check below, so a value that yields it is skipped like a
        // stored id of 0 or less.
        const std::int32_t vehicleId = ReadIntegerDef(registry, name, 0);
        if (vehicleId <= 0)
            continue;
        ThvVehicleFavorite* favorite = Add();
        favorite->SetName(name);
        favorite->SetVehicleId(vehicleId);
    }
}

void ThvVehicleFavoriteList::Save() {
    // Written whenever the list changes: all of it or none, so a program
    // ended meanwhile leaves the list before or after the change.
    registry_store::TTransaction transaction;
    TRegistry registry(rootKey_);
    if (!registry.OpenKey(VehicleRootedKey(keyPath_), true))
        return;
    // Old values go first, or removed and renamed favorites would come back at the next Load.
    DeleteAllValues(registry);
    for (const auto& favorite : items_)
        registry.WriteInteger(favorite->Name(), favorite->VehicleId());
    transaction.Commit();
}

ThvVehicleFavorite* ThvVehicleFavoriteList::Add() {
    items_.push_back(std::make_unique<ThvVehicleFavorite>());
    return items_.back().get();
}

ThvVehicleFavorite* ThvVehicleFavoriteList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

// Matches by address and frees the favorite; a pointer that isn't in the list changes nothing.
void ThvVehicleFavoriteList::Remove(ThvVehicleFavorite* favorite) {
    auto found =
        std::find_if(items_.begin(), items_.end(),
                     [favorite](const std::unique_ptr<ThvVehicleFavorite>& item) { return item.get() == favorite; });
    if (found != items_.end())
        items_.erase(found);
}

void ThvVehicleFavoriteList::Clear() { items_.clear(); }

// Walks in list order, so the first of several equal ids wins; -1 when absent.
std::int32_t ThvVehicleFavoriteList::IndexOfVehicleId(std::int32_t vehicleId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->VehicleId() == vehicleId)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t ThvVehicleFavoriteList::IndexOfName(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameTextAscii(items_[i]->Name(), name))
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace torvane
