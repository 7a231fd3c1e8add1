/*
 * Keeps a map from part id to factory, which registration fills and creation looks up.
 */
#include "VehicleSheets.h"

#include <map>

namespace torvane {

namespace {

// Built on first use, so registering during static initialisation works too.
std::map<std::string, TVehiclePartFactory>& SheetRegistry() {
    static std::map<std::string, TVehiclePartFactory> factories;
    return factories;
}

} // namespace

// An empty factory removes the part's entry.
void RegisterVehiclePart(const std::string& partId, TVehiclePartFactory factory) {
    if (factory)
        SheetRegistry()[partId] = std::move(factory);
    else
        SheetRegistry().erase(partId);
}

QWidget* CreateVehiclePart(const std::string& partId, QWidget* owner) {
    const auto found = SheetRegistry().find(partId);
    return found == SheetRegistry().end() ? nullptr : found->second(owner);
}

} // namespace torvane
