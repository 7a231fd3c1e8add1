#pragma once
// TProductCategoriesFrame: the product category tree of the "Products"
// navigation group. A category is shown when one of the manufacturers the
// user keeps (their check marks in the options) has products in it or in a
// category below it; with "UniversalProducts" on, products that fit every
// vehicle count too. Opening a category loads its products once and shows
// them on the products page.
#include "app/shell/fCategoriesBase.h"

namespace torvane {

class ThvProductCategory;
class ThvProductCategoryList;
class hvIntegerIntegerArrayArray;

class TProductCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 14;
    Q_INVOKABLE explicit TProductCategoriesFrame(QWidget* owner = nullptr);
    ~TProductCategoriesFrame() override;

    void Activate() override;
    // Rebuilds the tree for the changed check marks and selects the same
    // category again when it is still shown.
    void ApplySettings() override;
    std::string GetFavoritesKey() override { return "ProductCategories"; }
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenNode(QTreeWidgetItem* node) override;
    void RebuildTree() override;

    void AddCategories(QTreeWidgetItem* parent, ThvProductCategoryList& categories);
    // Loads the category's products when they are not loaded yet (keeping
    // the selected vehicle's marks) and shows them on the products page:
    // opening it when OpenPage, else only when it is open.
    void OpenProductCategory(QTreeWidgetItem* node, bool openPage);
    bool IsManufacturerChecked(std::int32_t manufacturerId);
    bool HasCheckedManufacturer(const ThvProductCategory& category);
    bool HasCheckedManufacturerAll(const ThvProductCategory& category);

private:
    bool HasChecked(const ThvProductCategory& category, hvIntegerIntegerArrayArray* map);
    bool IsCategoryShown(const ThvProductCategory& category);
    QTreeWidgetItem* CategoryNodeWithId(std::int32_t categoryId) const;
};

} // namespace torvane
