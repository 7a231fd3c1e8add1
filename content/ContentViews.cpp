#include "ContentViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "content/fDocuments.h"
#include "content/fForums.h"
#include "content/fManufacturers.h"
#include "content/fProducts.h"

namespace torvane {

void RegisterContentViews() {
    RegisterPageClass(PageClassOf<TDocumentsPage>());
    RegisterPageClass(PageClassOf<TProductsPage>());
    RegisterPageClass(PageClassOf<TForumsPage>());
    RegisterPageClass(PageClassOf<TManufacturersPage>());
    ContributeContentToShell();
    ContributeCommunityToShell();
}

} // namespace torvane
