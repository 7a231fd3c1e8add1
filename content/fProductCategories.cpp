/*
 * Fills a navigation tree with product categories, leaving out branches that hold nothing from a
 * checked manufacturer. The category structure supplies the nodes, two category-to-manufacturer
 * maps and the saved check marks decide which are shown, and the base class does the tree handling
 * through the callbacks given to it. Opening a node loads that category's products if needed and
 * hands the category to the products page.
 */
#include "fProductCategories.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "content/VehicleMarkedLoad.h"
#include "content/core/CatalogueManufacturers.h"
#include "content/core/ContentNodeKinds.h"
#include "content/fProducts.h"
#include "guide/core/hvProductStructure.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TProductCategoriesFrame::TProductCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("ProductCategoriesFrame");
    Initialize();
}

// Called here and not left to a base destructor, since virtual calls made during it can still
// reach this class's overrides.
TProductCategoriesFrame::~TProductCategoriesFrame() { Finalize(); }

void TProductCategoriesFrame::Activate() {
    ActivateCategoryTree([] { AppContentStructures()->LoadStructure(); });
}

// The id is read before the rebuild because the tree items are made anew; -1 stands for no
// selected category. A category that is now filtered out has no node to return to, so the
// selection is then left as the rebuild made it.
void TProductCategoriesFrame::ApplySettings() {
    TCategoriesBaseFrame::ApplySettings();
    const TLockUpdateScope lock;
    const auto* selected = NodeObjectAs<ThvProductCategory>(SelectedCategoryNode(), kProductCategoryNode);
    const std::int32_t selectedId = selected ? selected->CategoryId() : -1;
    RebuildTree();
    if (selectedId >= 0) {
        if (QTreeWidgetItem* again = CategoryNodeWithId(selectedId)) {
            CategoryTree()->setCurrentItem(again);
            again->setSelected(true);
        }
    }
    // Passing false updates a products page that is already open without opening one.
    if (QTreeWidgetItem* node = SelectedCategoryNode())
        OpenProductCategory(node, false);
}

void TProductCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        // IsCategoryShown uses ApplicationData without a test of its own, so nothing may be added
        // while it is null.
        if (!ApplicationData)
            return;
        ThvProductCategoryList* roots = AppContentStructures()->GetProductCategories();
        // The root category "Products" itself is not shown.
        if (roots && roots->GetCount() > 0)
            AddCategories(nullptr, roots->GetItem(0)->Categories());
    });
}

void TProductCategoriesFrame::AddCategories(QTreeWidgetItem* parent, ThvProductCategoryList& categories) {
    AddCategoryBranch(parent, categories, kProductCategoryNode,
                      [this](const ThvProductCategory& category) { return IsCategoryShown(category); });
}

// The map without universal products is tried first. A category whose checked manufacturers appear
// only in the full map is therefore shown only while the universal products setting is on.
bool TProductCategoriesFrame::IsCategoryShown(const ThvProductCategory& category) {
    return HasCheckedManufacturer(category) ||
           (ApplicationData->GetShowUniversalProducts() && HasCheckedManufacturerAll(category));
}

// Manufacturer 12 is looked up under the key "12chk". A missing key counts as checked, so a
// manufacturer without a saved choice is included.
bool TProductCategoriesFrame::IsManufacturerChecked(std::int32_t manufacturerId) {
    return ApplicationData->GetRankSettings()->ReadBool(std::to_string(manufacturerId) + "chk", true);
}

bool TProductCategoriesFrame::HasCheckedManufacturer(const ThvProductCategory& category) {
    return HasChecked(category, CatalogueManufacturers().GetProductCategoryNonUniversalManufacturers());
}

bool TProductCategoriesFrame::HasCheckedManufacturerAll(const ThvProductCategory& category) {
    return HasChecked(category, CatalogueManufacturers().GetProductCategoryManufacturers());
}

// Looks for the category's own row in the map, then tries its subcategories. One checked
// manufacturer deep in a branch thus keeps every category above it visible. A null map gives false
// for the whole branch.
bool TProductCategoriesFrame::HasChecked(const ThvProductCategory& category, hvIntegerIntegerArrayArray* map) {
    if (map) {
        for (int row = 0; row < map->GetCount(); ++row) {
            hvIntegerIntegerArray* entry = map->GetItems(row);
            if (!entry || entry->Id != category.CategoryId())
                continue;
            if (hvIntegerArray* manufacturers = entry->GetItems())
                for (int i = 0; i < manufacturers->GetCount(); ++i)
                    if (IsManufacturerChecked(manufacturers->GetItems(i)))
                        return true;
            // Only the first row with this id is used. This leaves the row loop alone; the
            // subcategories are still searched below.
            break;
        }
    }
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (HasChecked(*category.Categories().GetItem(i), map))
            return true;
    return false;
}

// Category 42 gives "P;42", and a node of another kind gives an empty string. FindFavoriteNode
// searches with the same "P", so the two must change together.
std::string TProductCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    if (auto* category = NodeObjectAs<ThvProductCategory>(node, kProductCategoryNode))
        return "P;" + std::to_string(category->CategoryId());
    return std::string();
}

QTreeWidgetItem* TProductCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    return FindFavoriteNodeOf<ThvProductCategory>(favorite, "P", kProductCategoryNode, &ThvProductCategory::CategoryId);
}

QTreeWidgetItem* TProductCategoriesFrame::CategoryNodeWithId(std::int32_t categoryId) const {
    return FindNodeOf<ThvProductCategory>(kProductCategoryNode, categoryId, &ThvProductCategory::CategoryId);
}

void TProductCategoriesFrame::OpenNode(QTreeWidgetItem* node) { OpenProductCategory(node, true); }

// Nodes that are not product categories are ignored. The product list belongs to the category and
// remembers that it is loaded, so opening the node again shows it without another fetch.
void TProductCategoriesFrame::OpenProductCategory(QTreeWidgetItem* node, bool openPage) {
    auto* category = NodeObjectAs<ThvProductCategory>(node, kProductCategoryNode);
    if (!category)
        return;
    ThvProductList& products = category->Products();
    if (!products.Loaded())
        LoadKeepingVehicleMarks(
            products, [](const ThvProduct& product) { return product.ProductID(); },
            [&products] { products.LoadProducts(); });
    // Without openPage the result is null when no products page exists, and the category is then
    // not shown anywhere.
    auto* page = openPage ? OpenShellPage<TProductsPage>()
                          : qobject_cast<TProductsPage*>(FindShellPage(PageClassOf<TProductsPage>()));
    if (page)
        page->ShowCategory(category, -1);
}

} // namespace torvane
