#pragma once
// The catalogue's manufacturer maps, the content feature's state kept with
// the application data module (CatalogueManufacturers()): for each product
// category, the manufacturers with products in it, all of them and those of
// non-universal products, over the whole catalogue (from the structure load,
// once per run) and for the current vehicle (from each vehicle load).
//
// Getters create their map on first use (empty until a load fills it) and
// return the same object on every later call; callers never free them.
#include <memory>

#include "app/core/dmApplication.h"

namespace torvane {

class hvIntegerIntegerArrayArray;

class TCatalogueManufacturers : public TFeatureState {
public:
    TCatalogueManufacturers();
    ~TCatalogueManufacturers() override;

    hvIntegerIntegerArrayArray* GetProductCategoryManufacturers();
    hvIntegerIntegerArrayArray* GetProductCategoryNonUniversalManufacturers();
    hvIntegerIntegerArrayArray* GetVehicleCategoryManufacturers();
    hvIntegerIntegerArrayArray* GetVehicleCategoryNonUniversalManufacturers();

private:
    std::unique_ptr<hvIntegerIntegerArrayArray> FProductCategoryManufacturers;
    std::unique_ptr<hvIntegerIntegerArrayArray> FProductCategoryNonUniversalManufacturers;
    std::unique_ptr<hvIntegerIntegerArrayArray> FVehicleCategoryManufacturers;
    std::unique_ptr<hvIntegerIntegerArrayArray> FVehicleCategoryNonUniversalManufacturers;
};

// The maps of the application data module (which must exist).
TCatalogueManufacturers& CatalogueManufacturers();

// Contributes the content listener that fills the maps from the structure
// and vehicle loads; the content feature's registration calls it at start.
void RegisterCatalogueManufacturers();

} // namespace torvane
