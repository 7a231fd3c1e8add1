/*
 * Owns the vehicle favorites. Add appends a blank entry for the caller to fill; the pointer it
 * returns survives later additions, since the vector holds unique_ptrs and only those move when it
 * grows.
 */
#include "hvVehicleFavorites.h"

#include "platform/SysUtils.h"

namespace torvane {

ThvVehicleFavoriteList::ThvVehicleFavoriteList() : keyPath_("Software\\Torvane\\Favorites\\") {}

ThvVehicleFavoriteList::~ThvVehicleFavoriteList() = default;

void ThvVehicleFavoriteList::Load() {}

void ThvVehicleFavoriteList::Save() {}

ThvVehicleFavorite* ThvVehicleFavoriteList::Add() {
    items_.push_back(std::make_unique<ThvVehicleFavorite>());
    return items_.back().get();
}

ThvVehicleFavorite* ThvVehicleFavoriteList::GetItem(std::int32_t index) const {
    if (index < 0 || index >= Count())
        throw Exception(Format("List index out of bounds (%d)", index));
    return items_[static_cast<size_t>(index)].get();
}

// Gives the first match when an id occurs twice, and -1 for none; GetItem raises on -1.
std::int32_t ThvVehicleFavoriteList::IndexOfVehicleId(std::int32_t vehicleId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->VehicleId() == vehicleId)
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace torvane
