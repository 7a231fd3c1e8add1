// The content module's registration with the application core, apart from
// the data module itself so that the data module links without the views.
#include "ContentModule.h"

#include "content/ContentViews.h"
#include "content/core/CatalogueManufacturers.h"
#include "content/core/dmDataAbstract.h"

namespace torvane {

void RegisterContentModule() {
    RegisterContentData();
    RegisterCatalogueManufacturers();
    RegisterContentViews();
}

} // namespace torvane
