/*
 * Fills a tree with the product categories that have at least one checked manufacturer, and shows
 * a category's products when its node is opened. Activate loads the structure and RebuildTree
 * turns it into nodes through AddCategories, with IsCategoryShown as the filter. Each node carries
 * its ThvProductCategory, which the other methods read back with NodeObjectAs. Opening a node goes
 * through OpenProductCategory, which loads the product list on first use and passes the category
 * to the products page. The structure and the manufacturer settings come from the shared
 * ApplicationData.
 */
#include "fProductCategories.h"

#include <map>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "content/fProducts.h"
#include "navigation/NavigatorNodes.h"
#include "navigation/NavigatorWidgets.h"
#include "navigation/client/hvCategoryFavorites.h"
#include "navigation/structures/hvProductStructure.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TProductCategoriesFrame::TProductCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    setObjectName("ProductCategoriesFrame");
    // Called from this constructor, so any virtual call it makes reaches the overrides of this
    // class; from the base constructor it would not.
    Initialize();
}

TProductCategoriesFrame::~TProductCategoriesFrame() { Finalize(); }

// Loads the structure only while the tree has no nodes; later activations keep the tree and just
// open the selected node again.
void TProductCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    if (CategoryTree()->topLevelItemCount() == 0 && ApplicationData) {
        ApplicationData->LoadStructure();
        RebuildTree();
    }
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
}

// Rebuilds the tree because changed settings can show or hide categories. The selection is
// remembered by category id, as the rebuilt tree has new nodes; -1 means nothing was selected. If
// the category is now hidden, no node is selected again here.
void TProductCategoriesFrame::ApplySettings() {
    TCategoriesBaseFrame::ApplySettings();
    const TLockUpdateScope lock;
    const auto* selected = NodeObjectAs<ThvProductCategory>(SelectedCategoryNode(), TNodeKind::ProductCategory);
    const std::int32_t selectedId = selected ? selected->CategoryId() : -1;
    RebuildTree();
    if (selectedId >= 0) {
        QTreeWidgetItem* again = nullptr;
        CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
            auto* category = NodeObjectAs<ThvProductCategory>(node, TNodeKind::ProductCategory);
            if (!again && category && category->CategoryId() == selectedId)
                again = node;
        });
        if (again) {
            CategoryTree()->setCurrentItem(again);
            again->setSelected(true);
        }
    }
    // Passing false updates a products page that is already there without opening one.
    if (QTreeWidgetItem* node = SelectedCategoryNode())
        OpenProductCategory(node, false);
}

void TProductCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        if (!ApplicationData)
            return;
        ThvProductCategoryList* roots = ApplicationData->GetProductCategories();
        // The root category "Products" itself is not shown.
        if (roots && roots->GetCount() > 0)
            AddCategories(nullptr, roots->GetItem(0)->Categories());
    });
}

// Adds the shown categories under parent, or at the top level when parent is null, and recurses
// into each. Skipping a hidden category loses nothing below it: HasChecked also searches the
// descendants, so a hidden category has no child that would be shown.
void TProductCategoriesFrame::AddCategories(QTreeWidgetItem* parent, ThvProductCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvProductCategory* category = categories.GetItem(i);
        if (!IsCategoryShown(*category))
            continue;
        QTreeWidgetItem* node = NewCategoryNode(Q(category->Category()), 37, 38);
        SetNodeObject(node, TNodeKind::ProductCategory, category);
        if (parent)
            parent->addChild(node);
        else
            CategoryTree()->addTopLevelItem(node);
        AddCategories(node, category->Categories());
    }
}

// Universal manufacturers count only while the setting for universal products is on.
// ApplicationData must exist here; RebuildTree checks it before adding categories.
bool TProductCategoriesFrame::IsCategoryShown(const ThvProductCategory& category) {
    return HasCheckedManufacturer(category) ||
           (ApplicationData->GetShowUniversalProducts() && HasCheckedManufacturerAll(category));
}

// Manufacturer 7 is stored under "7chk". A manufacturer without an entry counts as checked.
bool TProductCategoriesFrame::IsManufacturerChecked(std::int32_t manufacturerId) {
    return ApplicationData->GetRankSettings()->ReadBool(std::to_string(manufacturerId) + "chk", true);
}

bool TProductCategoriesFrame::HasCheckedManufacturer(const ThvProductCategory& category) {
    return HasChecked(category, ApplicationData->GetProductCategoryNonUniversalManufacturers());
}

bool TProductCategoriesFrame::HasCheckedManufacturerAll(const ThvProductCategory& category) {
    return HasChecked(category, ApplicationData->GetProductCategoryManufacturers());
}

// True if the category or any descendant has a checked manufacturer in the map. With a row for
// category 5 listing manufacturers 3 and 9, "3chk" off and "9chk" on, the answer is true at 9. A
// null map gives false.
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
            // Only the first row with this id is used; the search then goes on to the child
            // categories.
            break;
        }
    }
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (HasChecked(*category.Categories().GetItem(i), map))
            return true;
    return false;
}

// Category 42 gives "P;42", the form FindFavoriteNode takes apart again, so both must change
// together. Other nodes give an empty code.
std::string TProductCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    if (auto* category = NodeObjectAs<ThvProductCategory>(node, TNodeKind::ProductCategory))
        return "P;" + std::to_string(category->CategoryId());
    return std::string();
}

// Gives null for a favorite of another kind, for an id that does not parse, and for a category the
// manufacturer filter keeps out of the tree.
QTreeWidgetItem* TProductCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    SplitCode(favorite->Code, kind, id);
    std::int32_t wanted = 0;
    if (!SameTextAscii(kind, "P") || !ParseNodeId(id, wanted))
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
        auto* category = NodeObjectAs<ThvProductCategory>(node, TNodeKind::ProductCategory);
        if (!found && category && category->CategoryId() == wanted)
            found = node;
    });
    return found;
}

void TProductCategoriesFrame::OpenNode(QTreeWidgetItem* node) { OpenProductCategory(node, true); }

void TProductCategoriesFrame::OpenProductCategory(QTreeWidgetItem* node, bool openPage) {
    auto* category = NodeObjectAs<ThvProductCategory>(node, TNodeKind::ProductCategory);
    if (!category)
        return;
    ThvProductList& products = category->Products();
    if (!products.Loaded()) {
        // The selected vehicle's products were merged in beforehand and
        // carry its id; the full list keeps those marks.
        std::map<std::int32_t, std::int32_t> marks;
        // Keyed by product id so that the marks can be matched after the load. If product 12
        // carries vehicle 5, the map holds 12 -> 5 and product 12 is given 5 again below.
        for (int i = 0; i < products.Count(); ++i)
            if (const ThvProduct* product = products.GetItem(i); product->VehicleId() != 0)
                marks.emplace(product->ProductID(), product->VehicleId());
        {
            // The inner block ends the wait scope as soon as the load is done.
            const TWaitScope wait;
            products.LoadProducts();
        }
        products.SetLoaded(1);
        for (int i = 0; i < products.Count(); ++i) {
            ThvProduct* product = products.GetItem(i);
            if (auto mark = marks.find(product->ProductID()); mark != marks.end())
                product->SetVehicleId(mark->second);
        }
    }
    if (!MainForm)
        return;
    // The second branch only looks for an existing page and gives null when there is none.
    auto* page = openPage ? MainForm->OpenPage<TProductsPage>()
                          : qobject_cast<TProductsPage*>(MainForm->FindPage(PageClassOf<TProductsPage>()));
    if (page)
        page->ShowCategory(category, -1);
}

} // namespace torvane
