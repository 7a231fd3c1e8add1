/*
 * Registers the content module's page classes, navigator frames and vehicle parts with the main
 * window, then adds the pages, groups and commands that lead to them. No view is created here.
 */
#include "ContentViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/VehicleSheets.h"
#include "app/shell/fBase.h"
#include "content/fDocumentCategories.h"
#include "content/fDocuments.h"
#include "content/fDocumentsInfo.h"
#include "content/fManufacturers.h"
#include "content/fProductCategories.h"
#include "content/fProductDetails.h"
#include "content/fProducts.h"
#include "content/fProductsInfo.h"

namespace torvane {

void RegisterContentViews() {
    RegisterPageClass(PageClassOf<TDocumentsPage>());
    RegisterPageClass(PageClassOf<TProductsPage>());
    RegisterPageClass(PageClassOf<TManufacturersPage>());
    RegisterNavigatorFrameClass(&TDocumentCategoriesFrame::staticMetaObject);
    RegisterNavigatorFrameClass(&TProductCategoriesFrame::staticMetaObject);
    // Each vehicle part is registered as a factory, which builds a new frame for the owner it is
    // given when it is called.
    RegisterVehiclePart(kVehicleDocumentsSheet, [](QWidget* owner) { return new TDocumentsInfoFrame(owner); });
    RegisterVehiclePart(kVehicleProductsSheet, [](QWidget* owner) { return new TProductsInfoFrame(owner); });
    RegisterVehiclePart(kProductDetailsPanel, [](QWidget* owner) { return new TProductDetailsFrame(owner); });
    ContributeContentToShell();
}

} // namespace torvane
