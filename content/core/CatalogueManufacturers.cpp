/*
 * Holds four category-to-manufacturer maps and registers the listener that fills them. The
 * structure load fills the two product category maps and a vehicle load the two vehicle category
 * maps. Both write through the same getters that readers use, so reading before a load gives an
 * empty map.
 */
#include "CatalogueManufacturers.h"

#include "app/core/VehicleContentListeners.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"

namespace torvane {

namespace {

hvIntegerIntegerArrayArray* Map(std::unique_ptr<hvIntegerIntegerArrayArray>& map) {
    if (!map)
        map = std::make_unique<hvIntegerIntegerArrayArray>();
    return map.get();
}

} // namespace

// The constructor and destructor are defined here because the unique_ptr members need the complete
// map type, which the header only declares.
TCatalogueManufacturers::TCatalogueManufacturers() = default;

TCatalogueManufacturers::~TCatalogueManufacturers() = default;

hvIntegerIntegerArrayArray* TCatalogueManufacturers::GetProductCategoryManufacturers() {
    return Map(FProductCategoryManufacturers);
}

hvIntegerIntegerArrayArray* TCatalogueManufacturers::GetProductCategoryNonUniversalManufacturers() {
    return Map(FProductCategoryNonUniversalManufacturers);
}

hvIntegerIntegerArrayArray* TCatalogueManufacturers::GetVehicleCategoryManufacturers() {
    return Map(FVehicleCategoryManufacturers);
}

hvIntegerIntegerArrayArray* TCatalogueManufacturers::GetVehicleCategoryNonUniversalManufacturers() {
    return Map(FVehicleCategoryNonUniversalManufacturers);
}

TCatalogueManufacturers& CatalogueManufacturers() { return ApplicationData->FeatureState<TCatalogueManufacturers>(); }

void RegisterCatalogueManufacturers() {
    TVehicleContentListener listener;
    listener.Name = "CatalogueManufacturers";
    // As the server sent them.
    listener.StructuresReceived = [](hvStructureResult4& structures) {
        // Assign fills the existing map objects instead of replacing them, so pointers handed out
        // earlier stay valid across loads.
        TCatalogueManufacturers& maps = CatalogueManufacturers();
        maps.GetProductCategoryManufacturers()->Assign(structures.GetProductCategoryManufacturers());
        maps.GetProductCategoryNonUniversalManufacturers()->Assign(
            structures.GetProductCategoryNonUniversalManufacturers());
    };
    // The vehicle result names its getters like the structure result does, but its values belong
    // in the vehicle maps; the catalogue-wide ones stay untouched.
    listener.ContentReceived = [](hvVehicle2& /*vehicle*/, hvVehicleResult12& values) {
        TCatalogueManufacturers& maps = CatalogueManufacturers();
        maps.GetVehicleCategoryManufacturers()->Assign(values.GetProductCategoryManufacturers());
        maps.GetVehicleCategoryNonUniversalManufacturers()->Assign(
            values.GetProductCategoryNonUniversalManufacturers());
    };
    ContributeVehicleContentListener(std::move(listener));
}

} // namespace torvane
