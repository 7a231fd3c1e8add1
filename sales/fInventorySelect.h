#pragma once
// TInventorySelectPage: the accounting package's items as a tree with the
// sub-items under their parents, prices (a group's from its lines), stock
// figures and tax codes in bands; the drop-down of the line items' item
// column, which populates it the first time it opens.
#include <string>

#include "app/shell/fBase.h"
#include "platform/remoting/ROTypes.h"
#include "sales/PickerLayout.h"

namespace torvane {

class TGridView;
class TPickerModel;
class TQBInventoryItem;
class TQBInventoryItemList;

class TInventorySelectPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInventorySelectPage(QWidget* owner = nullptr);
    ~TInventorySelectPage() override;

    enum TColumn {
        ItemNameColumn,
        ItemTypeColumn,
        AccountIdColumn,
        ParentIdColumn,
        AccountNameColumn,
        DescriptionColumn,
        ParentNameColumn,
        ItemIdColumn,
        SalesTaxCodeIdColumn,
        PriceColumn,
        PricePercentColumn,
        SalesTaxCodeNameColumn,
        OnHandColumn,
        ReorderPointColumn,
        TotalValueColumn,
        AssetAccountIdColumn,
        AssetAccountColumn,
        COGSAccountIdColumn,
        COGSAccountColumn,
        CostColumn,
        PurchaseDescriptionColumn,
        ExpenseAccountIdColumn,
        ExpenseAccountColumn,
        PreferredVendorIdColumn,
        PreferredVendorColumn,
        ColumnCount
    };

    TGridView* InventoryTreeList() const { return tree_; }
    // Builds the tree anew from the cached item list.
    void PopulateItems();
    // The picker's rows of the items in the order it shows them, made on any
    // thread from a list of the caller's own; an item group's price is added
    // by FillItems.
    static TPreparedPickerRows PrepareItemRows(const TQBInventoryItemList& items);
    // Builds the tree anew from rows prepared from the cached item list.
    void FillItems(TPreparedPickerRows rows);
    // Opens every item with sub-items.
    void ExpandItems();
    // Focuses the item of that list id; nothing when no node has it.
    void SelectItem(const std::string& itemId);
    // Focuses the first item, in the order shown, whose name or full name
    // starts with the text (without regard to case); false when none does.
    bool FocusItemStartingWith(const QString& text);
    // The focused node's item in the cached list; null when none or gone.
    TQBInventoryItem* GetSelectedItem() const;
    std::string GetSelectedItemName() const;
    // The price of the item group of that id; 0 when there is none.
    Currency GetGroupPrice(const std::string& itemId) const;

private:
    // The name column as wide as the widest names of the items.
    void FitNameColumn(const TQBInventoryItemList& items);

    TGridView* tree_;
    TPickerModel* model_;
};

} // namespace torvane
