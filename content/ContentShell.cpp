// What the catalogue adds to the shell: its pages, navigation groups,
// commands and their places.
#include "ContentViews.h"

#include <QAction>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "content/fDocuments.h"
#include "content/fManufacturers.h"
#include "content/fProducts.h"

namespace torvane {

// Group and action names are plain strings that tie these contributions together: the commands
// open groups by name, and the ribbon items, task links and rights hook refer to actions by name.
// The compiler will not notice a mismatch, so rename them everywhere at once.
void ContributeContentToShell() {
    ContributePage({PageClassOf<TDocumentsPage>(), "Document Browse", 23, 50});
    ContributePage({PageClassOf<TProductsPage>(), "Product Browse", 45, 60});
    ContributePage({PageClassOf<TManufacturersPage>(), "Manufacturers", 133, 110});
    // The role is bound to the page class by its name as text, so a renamed class must be followed
    // here.
    ContributePageRole(kProductListingPageRole, "TProductsPage");

    ContributeNavigationGroup(
        {"DocumentsGroup", "Documents", 39, "TDocumentCategoriesFrame", "DocumentCategoriesFrame", 50});
    ContributeNavigationGroup(
        {"ProductsGroup", "Products", 45, "TProductCategoriesFrame", "ProductCategoriesFrame", 60});

    // Ignores the form's state and keeps the command enabled; the ContentRights hook below decides
    // visibility separately.
    const auto always = [](TMainForm&, QAction& action) { action.setEnabled(true); };
    ContributeCommand(
        WebPageCommand({"ViewDocumentsAction", "&Documents", "Ctrl+D", 23, "View", false, false, 230, "Documents",
                        [](TMainForm& form) { form.ShowNavigationGroup("DocumentsGroup"); }, always}));
    ContributeCommand(WebPageCommand({"ViewProductsAction", "&Products", "Ctrl+R", 45, "View", false, false, 240, "",
                                      [](TMainForm& form) { form.ShowNavigationGroup("ProductsGroup"); }, always}));
    ContributeCommand(WebPageCommand(
        {"ViewManufacturersAction", "Manufacturers", "", 133, "View", false, false, 250, "Manufacturers",
         [](TMainForm& form) {
             // The cast yields null when no page was opened or it is of another class, and then
             // nothing is filled in. The manufacturers are fetched when the command runs, not when
             // it is registered.
             if (auto* page = dynamic_cast<TManufacturersPage*>(form.OpenPage(PageClassOf<TManufacturersPage>())))
                 page->ShowManufacturers(AppContentStructures()->GetManufacturers());
         },
         always}));

    ContributeRibbonItem({"Areas", {"ViewDocumentsAction"}, TRibbonButtonSize::Small, 30});
    ContributeRibbonItem({"Areas", {"ViewProductsAction"}, TRibbonButtonSize::Small, 40});
    ContributeTaskLink({"ViewDocumentsAction", "Documents", 40});
    ContributeTaskLink({"ViewProductsAction", "Browse Products", 50});
    ContributeTaskLink({"ViewManufacturersAction", "Manufacturers", 60});
    // Runs at the RightsApplied step and sets visibility without consulting any right: documents
    // and products are shown, manufacturers hidden. Each FindAction result is used directly, so
    // all three actions must be registered under these names.
    ContributeShellHook({"ContentRights", TShellStep::RightsApplied, 0, [](TMainForm& form) {
                             form.FindAction("ViewDocumentsAction")->setVisible(true);
                             form.FindAction("ViewProductsAction")->setVisible(true);
                             form.FindAction("ViewManufacturersAction")->setVisible(false);
                         }});
}

} // namespace torvane
