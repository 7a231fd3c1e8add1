#include "VehicleSheets.h"

#include <map>

namespace torvane {

namespace {

std::map<std::string, TVehiclePartFactory>& Registry() {
    static std::map<std::string, TVehiclePartFactory> factories;
    return factories;
}

} // namespace

void RegisterVehiclePart(const std::string& partId, TVehiclePartFactory factory) {
    if (factory)
        Registry()[partId] = std::move(factory);
    else
        Registry().erase(partId);
}

QWidget* CreateVehiclePart(const std::string& partId, QWidget* owner) {
    const auto found = Registry().find(partId);
    return found == Registry().end() ? nullptr : found->second(owner);
}

} // namespace torvane
