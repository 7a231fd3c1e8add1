/*
 * Gathers the application's services and product tables into one context of plain pointers and
 * callbacks, and gives its users two small helpers over it.
 */
#include "content/ProductDetailsContext.h"

#include <QDesktopServices>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/ContentStructures.h"
#include "content/core/dmDataAbstract.h"
#include "platform/data/DAMemDataTable.h"

namespace torvane {

TProductDetailsContext ApplicationProductDetailsContext() {
    TProductDetailsContext context;
    TContentStructures* structures = AppContentStructures();
    // Without the content structures the context goes back with its pointers null and its
    // functions empty, so users must test them before use.
    if (!structures)
        return context;
    context.SessionManager = AppSessionManager();
    context.Manufacturers = structures->GetManufacturers();
    context.DocumentPaths = structures->GetDocumentPaths();
    context.AppDataFolder = AppDataFolder();
    context.ShowInPreview = [](const std::string& fileOrUrl) { ShowInAppPreview(fileOrUrl); };
    // The table pointers and the LoadProduct callback refer to the data module itself, so the
    // context must not be used after that module is gone.
    if (TDataAbstractData* module = ContentData()) {
        TProductDataSources& tables = context.Tables;
        tables.ProductAccessories = module->ProductAccessoriesSource.DataSet();
        tables.AccessoryProducts = module->AccessoryProductsSource.DataSet();
        tables.ProductVehicleNotes = module->ProductVehicleNotesSource.DataSet();
        tables.ProductFeatureValues = module->ProductFeatureValuesSource.DataSet();
        tables.ProductDocuments = &module->ProductDocumentsTable;
        tables.Documents2 = &module->ProductDocumentDetailsTable;
        tables.LoadProduct = [module](std::int32_t productId) { module->LoadProduct(productId); };
    }
    return context;
}

bool TableIsEmpty(const TDAMemDataTable* table) { return !table || !table->Active() || table->IsEmpty(); }

bool OpenDesktopUrl(const TProductDetailsContext& context, const QUrl& url) {
    // ApplicationProductDetailsContext leaves OpenUrl empty, so its contexts take the
    // QDesktopServices branch; a caller that sets OpenUrl replaces it.
    return context.OpenUrl ? context.OpenUrl(url) : QDesktopServices::openUrl(url);
}

} // namespace torvane
