#include "ContentTableRules.h"

#include "content/tables/AccessoryProductsServer_Intf.h"
#include "content/tables/CommonInstallAttributesClient_Intf.h"
#include "content/tables/CommonInstallCategoriesClient_Intf.h"
#include "content/tables/Documents2Server_Intf.h"
#include "content/tables/HorizontalCategoriesClient_Intf.h"
#include "content/tables/HorizontalCellsClient_Intf.h"
#include "content/tables/HorizontalColumnsClient_Intf.h"
#include "content/tables/HorizontalGroupsClient_Intf.h"
#include "content/tables/HorizontalRowsClient_Intf.h"
#include "content/tables/ProductAccessoriesServer_Intf.h"
#include "content/tables/ProductDocumentsServer_Intf.h"
#include "content/tables/ProductFeatureValuesServer_Intf.h"
#include "content/tables/ProductFeaturesServer_Intf.h"
#include "content/tables/ProductVehicleNotesServer_Intf.h"
#include "content/tables/uClientBusinessLogic.h"

namespace torvane {

void RegisterContentTableRules() {
    // The typed units of the structure tables, then of the product tables.
    CommonInstallCategoriesClient_Intf::Register();
    CommonInstallAttributesClient_Intf::Register();
    HorizontalCategoriesClient_Intf::Register();
    HorizontalCellsClient_Intf::Register();
    HorizontalColumnsClient_Intf::Register();
    HorizontalGroupsClient_Intf::Register();
    HorizontalRowsClient_Intf::Register();
    ProductFeatureValuesClient_Intf::Register();
    ProductAccessoriesClient_Intf::Register();
    AccessoryProductsClient_Intf::Register();
    ProductVehicleNotesClient_Intf::Register();
    Documents2Client_Intf::Register();
    ProductDocumentsClient_Intf::Register();

    // The classes the content data module's tables run with.
    uClientBusinessLogic::Register();

    // Registered for completeness: no table selects ProductFeatures' typed
    // rules, and no business processor runs in this program.
    ProductFeaturesClient_Intf::Register();
    ProductFeaturesServer_Intf::Register();
    ProductFeatureValuesServer_Intf::Register();
    ProductDocumentsServer_Intf::Register();
    Documents2Server_Intf::Register();
    AccessoryProductsServer_Intf::Register();
    ProductAccessoriesServer_Intf::Register();
    ProductVehicleNotesServer_Intf::Register();
}

} // namespace torvane
