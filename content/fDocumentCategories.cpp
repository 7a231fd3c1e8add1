/*
 * Fills a navigator tree from the nested document categories and turns a chosen node into a page
 * of its documents. Activation passes the base class a loader for the structure, a rebuild walks
 * down from the root's children, and opening a node loads its list if needed before the page shows
 * it. Node codes and the favorites lookup both use the prefix D and the category id, so the two
 * must change together.
 */
#include "fDocumentCategories.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "content/VehicleMarkedLoad.h"
#include "content/core/ContentNodeKinds.h"
#include "content/fDocuments.h"
#include "guide/core/hvDocumentStructure.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TDocumentCategoriesFrame::TDocumentCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("DocumentCategoriesFrame");
    Initialize();
}

// Finalize runs while this class's overrides still apply; in the base destructor virtual calls
// would no longer reach them.
TDocumentCategoriesFrame::~TDocumentCategoriesFrame() { Finalize(); }

void TDocumentCategoriesFrame::Activate() {
    ActivateCategoryTree([] { AppContentStructures()->LoadStructure(); });
}

void TDocumentCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        if (!ApplicationData)
            return;
        ThvDocumentCategoryList* roots = AppContentStructures()->GetDocumentCategories();
        // The root category "Documents" itself is not shown.
        if (roots && roots->GetCount() > 0)
            AddCategories(nullptr, roots->GetItem(0)->Categories());
    });
}

// Searches depth first and stops at the first category with documents of its own, so an empty
// parent counts when a grandchild holds one; an empty leaf gives false.
bool TDocumentCategoriesFrame::HasDocuments(const ThvDocumentCategory& category) {
    if (category.HasDocuments())
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (HasDocuments(*category.Categories().GetItem(i)))
            return true;
    return false;
}

void TDocumentCategoriesFrame::AddCategories(QTreeWidgetItem* parent, ThvDocumentCategoryList& categories) {
    AddCategoryBranch(parent, categories, kDocumentCategoryNode, &HasDocuments);
}

std::string TDocumentCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    // Category 42 gives "D;42"; a node that yields no document category gives an empty code.
    if (auto* category = NodeObjectAs<ThvDocumentCategory>(node, kDocumentCategoryNode))
        return "D;" + std::to_string(category->CategoryId());
    return std::string();
}

QTreeWidgetItem* TDocumentCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    return FindFavoriteNodeOf<ThvDocumentCategory>(favorite, "D", kDocumentCategoryNode,
                                                   &ThvDocumentCategory::CategoryId);
}

void TDocumentCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    auto* category = NodeObjectAs<ThvDocumentCategory>(node, kDocumentCategoryNode);
    if (!category)
        return;
    ThvDocumentList& documents = category->Documents();
    // A list already loaded is shown as it is. An unloaded one is loaded through the helper, which
    // gets the document id as the key of an entry.
    if (!documents.Loaded())
        LoadKeepingVehicleMarks(
            documents, [](const ThvDocument& document) { return document.DocumentID(); },
            [&documents] { documents.LoadDocuments(false, false); });
    if (auto* page = OpenShellPage<TDocumentsPage>())
        page->ShowCategory(category, -1);
}

} // namespace torvane
