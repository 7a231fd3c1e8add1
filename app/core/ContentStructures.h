#pragma once
// The content model that the vehicle guide and the catalogue show: the
// attribute structure, the document and product category trees, the
// manufacturers and the document locator. The three trees are loaded once
// per run (cache files "Structure/<Name>.xml" or the server,
// StructureCache.h); each vehicle's answer is merged into them, marking the
// vehicle's products and documents. The application data module owns the
// one instance and merges the selected vehicle's content; the views reach it
// with AppContentStructures() (AppServices.h).
//
// Getters create their object on first use and return the same object on
// every later call; callers never free them.
#include <cstdint>
#include <memory>
#include <vector>

namespace torvane {

class ThvAttributeStructure;
class ThvDocumentCategoryList;
class ThvDocumentPaths;
class ThvManufacturerList;
class ThvProduct;
class ThvProductCategoryList;
class hvVehicleResult12;

class TContentStructures {
public:
    TContentStructures();
    ~TContentStructures();
    TContentStructures(const TContentStructures&) = delete;
    TContentStructures& operator=(const TContentStructures&) = delete;

    ThvAttributeStructure* GetAttributeStructure();
    ThvDocumentCategoryList* GetDocumentCategories();
    ThvProductCategoryList* GetProductCategories();
    ThvManufacturerList* GetManufacturers();
    ThvDocumentPaths* GetDocumentPaths();

    // Fills the three trees (cache or server) once per run, hands the
    // structure answer to the content listeners (VehicleContentListeners.h)
    // and drops the categories that hold nothing.
    void LoadStructure();
    bool StructureLoaded() const { return structureLoaded_; }

    // The marks of the last vehicle's products and documents go.
    void ClearVehicleMarks();
    // The vehicle's products into the product tree (marked with the
    // vehicle's id, copied to VehicleProducts) and the manufacturers the
    // list lacks, in one call of the product service.
    void MergeProducts(hvVehicleResult12& values, std::int32_t vehicleId);
    // The vehicle's attribute values (converted to metric units when the
    // setting asks), its local values and its documents (marked).
    void MergeAttributesAndDocuments(hvVehicleResult12& values, std::int32_t vehicleId);
    // Copies of the loaded vehicle's products, in the order received.
    const std::vector<std::unique_ptr<ThvProduct>>& VehicleProducts() const { return vehicleProducts_; }

private:
    void PruneStructures();
    void ConvertAttributeUnits(hvVehicleResult12& values);

    bool structureLoaded_ = false;
    // Freed in the reverse order: the locator first, the attributes last.
    std::shared_ptr<ThvAttributeStructure> attributeStructure_;
    std::shared_ptr<ThvDocumentCategoryList> documentCategories_;
    std::shared_ptr<ThvManufacturerList> manufacturers_;
    std::shared_ptr<ThvProductCategoryList> productCategories_;
    std::unique_ptr<ThvDocumentPaths> documentPaths_;
    std::vector<std::unique_ptr<ThvProduct>> vehicleProducts_;
};

} // namespace torvane
