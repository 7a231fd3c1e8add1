/*
 * Shows the accounting session's inventory items as a tree and finds or returns the one in focus.
 * PrepareItemRows turns an item list into sorted rows without touching the widget, and FillItems
 * puts them in the tree, prices the item groups, opens the parents and fits the name column;
 * PopulateItems does both in turn. The rows are copies tied to the session's list by list id,
 * which is how selection and lookups get from one to the other. Without an accounting session the
 * filling methods leave the tree as it is.
 */
#include "fInventorySelect.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/kit/GridBands.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBGroupPrice.h"
#include "sales/core/uQBInventory.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The captions go by position and must stay in the order of TColumn, one for each of its 25 values
// before ColumnCount. "Description" appears twice on purpose: the first is the item's own, the
// second the purchase description.
const QStringList& InventoryCaptions() {
    static const QStringList captions = {
        "Inventory Item",   "Item Type",          "Account Id",      "Parent Id",           "Account Name",
        "Description",      "Parent Item",        "Item Id",         "Sales Tax Code Id",   "Price",
        "Price Percent",    "Sales Tax Code",     "On Hand",         "Reorder Point",       "Total Value",
        "Asset Account Id", "Asset Account",      "COGS Account Id", "COGS Account",        "Cost",
        "Description",      "Expense Account Id", "Expense Account", "Preferred Vendor Id", "Preferred Vendor"};
    return captions;
}

constexpr const char* kItemGroupType = "Item Group";

// By type, then A to Z within a type.
const std::vector<TGridSortKey>& ItemOrder() {
    static const std::vector<TGridSortKey> order = {{TInventorySelectPage::ItemTypeColumn, Qt::AscendingOrder},
                                                    {TInventorySelectPage::ItemNameColumn, Qt::AscendingOrder}};
    return order;
}

// A rate with one to four decimals ("10.0", "7.125").
QString RateText(double rate) {
    QString text = QString::number(rate, 'f', 4);
    // For 10 the text starts as 10.0000 and loses three zeros; at 10.0 the point's index 2 is no
    // longer below the size 4 less 2, so the last zero stays. 7.1250 loses one zero and stops at
    // the 5.
    while (text.endsWith('0') && text.indexOf('.') < text.size() - 2)
        text.chop(1);
    return text;
}

} // namespace

TInventorySelectPage::TInventorySelectPage(QWidget* owner)
    : TBasePage(owner), tree_(new TGridView(this)), model_(new TPickerModel(InventoryCaptions(), ItemIdColumn, this)) {
    setObjectName(QStringLiteral("InventorySelect"));
    tree_->setObjectName(QStringLiteral("InventoryTreeList"));
    SetUpPickerTree(tree_, model_);
    using C = TInventorySelectPage;
    BandHeader(tree_)->SetBands({
        {"Item Information",
         {C::ItemNameColumn, C::ItemTypeColumn, C::AccountIdColumn, C::ParentIdColumn, C::AccountNameColumn,
          C::DescriptionColumn, C::ParentNameColumn, C::ItemIdColumn, C::SalesTaxCodeIdColumn},
         true},
        {"Pricing", {C::PriceColumn, C::PricePercentColumn, C::SalesTaxCodeNameColumn}, true},
        {"Item Totals", {C::OnHandColumn, C::ReorderPointColumn, C::TotalValueColumn}, true},
        {"Purchase Information",
         {C::AssetAccountIdColumn, C::AssetAccountColumn, C::COGSAccountIdColumn, C::COGSAccountColumn, C::CostColumn,
          C::PurchaseDescriptionColumn, C::ExpenseAccountIdColumn, C::ExpenseAccountColumn, C::PreferredVendorIdColumn,
          C::PreferredVendorColumn},
         false},
    });
    // The ids stay in the rows while their columns are hidden; the model was given ItemIdColumn at
    // construction, and the lookups by list id depend on it.
    for (int column : {AccountIdColumn, ParentIdColumn, ItemIdColumn, SalesTaxCodeIdColumn})
        BandHeader(tree_)->SetColumnVisible(column, false);
    // The grid sorts by these keys; the rows come prepared in their order
    // and are shown as they come.
    tree_->SetSortKeys(ItemOrder());
    KeepPickerKeyOrder(tree_, ItemOrder());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
}

TInventorySelectPage::~TInventorySelectPage() = default;

namespace {

// An item's cells in the picker; price is the item's own or its group's.
QList<QVariant> ItemCells(const TQBInventoryItem& item, double price) {
    using C = TInventorySelectPage;
    const bool group = item.Kind == kItemGroupType;
    QList<QVariant> cells(C::ColumnCount);
    cells[C::ItemNameColumn] = Q(item.Name);
    cells[C::ItemTypeColumn] = Q(item.Kind);
    cells[C::ParentIdColumn] = Q(item.ParentId);
    cells[C::DescriptionColumn] = Q(item.Description);
    cells[C::ParentNameColumn] = Q(item.ParentFullName);
    cells[C::ItemIdColumn] = Q(item.ListID);
    cells[C::SalesTaxCodeIdColumn] = Q(item.SalesTaxCodeId);
    cells[C::PriceColumn] = PickerMoneyText(price);
    // A group shows no rate, so its cell stays an invalid variant, as do the other cells not
    // assigned here.
    if (!group)
        cells[C::PricePercentColumn] = RateText(item.Rate);
    cells[C::SalesTaxCodeNameColumn] = Q(item.SalesTaxCodeFullName);
    cells[C::OnHandColumn] = item.QuantityOnHand;
    cells[C::ReorderPointColumn] = item.ReorderPoint;
    // item.Price is in hundredths: with 4 on hand and a Price of 1250 the value is 4 * 12.5 = 50.
    cells[C::TotalValueColumn] = PickerMoneyText(item.QuantityOnHand * (item.Price / 100.0));
    return cells;
}

} // namespace

// Reads nothing but the list passed in, which must stay unchanged during the call. The explicit
// return types of the two id lambdas hand out the list's own strings; deduced ones would copy a
// string on each call. A group's row carries the item's own price until FillItems replaces its
// cells.
TPreparedPickerRows TInventorySelectPage::PrepareItemRows(const TQBInventoryItemList& items) {
    return PrepareMadeRows(
        items.GetCount(), [&](int at) -> const std::string& { return items.GetItem(at)->ListID; },
        [&](int at) -> const std::string& { return items.GetItem(at)->ParentId; },
        [&](int at) { return ItemCells(*items.GetItem(at), items.GetItem(at)->Price / 100.0); },
        PickerKeyOrder(ItemOrder()));
}

void TInventorySelectPage::PopulateItems() {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    // The wait scope covers both the preparing and the filling, since both run on the calling
    // thread here.
    TWaitScope wait;
    FillItems(PrepareItemRows(*accounting->GetInventoryItems()));
}

// The rows must come from the same items as the session's cached list: the groups and the name
// widths are taken from that list and matched to the rows by list id.
void TInventorySelectPage::FillItems(TPreparedPickerRows rows) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    TQBInventoryItemList* items = accounting->GetInventoryItems();
    {
        TUpdatesOffScope updatesOff(tree_);
        KeepPickerKeyOrder(tree_, ItemOrder());
        // No row is laid out until every item with sub-items is open: each
        // open then only remembers its row, and the rows are laid out once.
        tree_->HoldRowLayout();
        model_->Fill(std::move(rows));
        // A group's price is the sum of its lines, read from the session's
        // lists on this thread.
        for (std::int32_t at = 0; at < items->GetCount(); ++at) {
            const TQBInventoryItem& item = *items->GetItem(at);
            // The group's cells are all made again, with the summed price in place of its own.
            // GetGroupPrice already gives whole currency units, so there is no division by 100 as
            // in PrepareItemRows.
            if (item.Kind == kItemGroupType)
                model_->SetRowCells(model_->RowOfId(item.ListID),
                                    ItemCells(item, GetGroupPrice(item.ListID).ToDouble()));
        }
        ExpandItems();
        tree_->ReleaseRowLayout();
    }
    FitNameColumn(*items);
    // A fill makes the first row current, so a caller that wants another item in focus must call
    // SelectItem afterwards. An empty tree has no row to focus.
    const QModelIndex first = tree_->Proxy()->index(0, 0);
    if (first.isValid()) {
        tree_->setCurrentIndex(first);
        tree_->scrollToTop();
    }
}

void TInventorySelectPage::FitNameColumn(const TQBInventoryItemList& items) {
    // The names longest in characters, a sub-item's indent counted as two,
    // are measured as the grid measures a cell: the widest of a catalogue
    // wherever it is listed, without measuring thousands of rows.
    constexpr std::size_t kMeasured = 64;
    constexpr std::size_t kIndentCharacters = 2;
    std::vector<std::pair<std::size_t, const TQBInventoryItem*>> longest;
    // With "greater" as its order the heap keeps the shortest of the chosen names at the front,
    // where it can be dropped cheaply.
    const auto longer = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (std::int32_t at = 0; at < items.GetCount(); ++at) {
        const TQBInventoryItem& item = *items.GetItem(at);
        // A top-level name of 10 counts as 10, and a sub-item's name of 9 as 11, so the sub-item
        // ranks as longer.
        longest.emplace_back(item.Name.size() + (item.ParentId.empty() ? 0 : kIndentCharacters), &item);
        std::push_heap(longest.begin(), longest.end(), longer);
        // The 65th entry pushes out the shortest, which leaves the 64 longest without sorting the
        // whole catalogue.
        if (longest.size() > kMeasured) {
            std::pop_heap(longest.begin(), longest.end(), longer);
            longest.pop_back();
        }
    }
    QHeaderView* header = tree_->header();
    // The caption's own width is the lower limit, so short names or an empty list cannot cut it
    // off; a hidden header needs no room.
    int width = header->isHidden() ? 0 : header->sectionSizeHint(ItemNameColumn);
    for (const auto& [length, item] : longest) {
        const QModelIndex shown = tree_->MapFromSource(model_->RowOfId(item->ListID).siblingAtColumn(ItemNameColumn));
        if (!shown.isValid())
            continue;
        // The size hint leaves out the tree's indentation, so it is added by depth. With a
        // decorated root and an indentation of 20, a top-level item adds 20 and its sub-item 40.
        int levels = tree_->rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = shown.parent(); parent.isValid(); parent = parent.parent())
            ++levels;
        width = std::max(width, tree_->sizeHintForIndex(shown).width() + tree_->indentation() * levels);
    }
    header->resizeSection(ItemNameColumn, width);
}

void TInventorySelectPage::ExpandItems() {
    // Only the rows with sub-items: expandAll would also remember every
    // other row as open.
    const std::function<void(const QModelIndex&)> expand = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex item = model_->index(row, 0, parent);
            if (!model_->hasChildren(item))
                continue;
            tree_->expand(tree_->MapFromSource(item));
            expand(item);
        }
    };
    expand({});
}

void TInventorySelectPage::SelectItem(const std::string& itemId) {
    const QModelIndex row = model_->RowOfId(itemId);
    if (row.isValid())
        FocusPickerRow(tree_, row);
}

bool TInventorySelectPage::FocusItemStartingWith(const QString& text) {
    const QString typed = text.trimmed();
    // Blank text has to stop here: every name starts with an empty string, so the search would
    // focus the first row.
    if (typed.isEmpty())
        return false;
    const QAbstractItemModel* shown = tree_->model();
    // Searches depth first, an item before its sub-items and those before its next sibling, which
    // is the order on screen with all rows open. Closed branches are searched too.
    const std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < shown->rowCount(parent); ++row) {
            const QModelIndex index = shown->index(row, ItemNameColumn, parent);
            const QString name = index.data().toString();
            const QString parentName = shown->index(row, ParentNameColumn, parent).data().toString();
            // A sub-item Elbow under Pipe is found by "el" as well as by "pipe:e". Plain "pipe"
            // stops at the parent, which comes first.
            const QString fullName = parentName.isEmpty() ? name : parentName + QLatin1Char(':') + name;
            if (name.startsWith(typed, Qt::CaseInsensitive) || fullName.startsWith(typed, Qt::CaseInsensitive))
                return index;
            if (const QModelIndex below = find(index.siblingAtColumn(0)); below.isValid())
                return below;
        }
        return {};
    };
    const QModelIndex found = find({});
    if (!found.isValid())
        return false;
    // The search ran on the tree's own model, while FocusPickerRow is given a source row here as
    // in SelectItem.
    FocusPickerRow(tree_, tree_->MapToSource(found));
    return true;
}

TQBInventoryItem* TInventorySelectPage::GetSelectedItem() const {
    TAccountingSession* accounting = DeskAccounting();
    const QModelIndex current = tree_->currentIndex();
    if (!accounting || !current.isValid())
        return nullptr;
    TQBInventoryItemList* items = accounting->GetInventoryItems();
    // The item is looked up by id at each call, so one that has left the cached list since the
    // fill gives null. The result is the list's own item, not a copy.
    const std::int32_t at = items->IndexOfListID(model_->IdOfRow(tree_->MapToSource(current)));
    return at < 0 ? nullptr : items->GetItem(at);
}

std::string TInventorySelectPage::GetSelectedItemName() const {
    const TQBInventoryItem* item = GetSelectedItem();
    return item ? item->GetDisplayName() : std::string();
}

Currency TInventorySelectPage::GetGroupPrice(const std::string& itemId) const {
    TAccountingSession* accounting = DeskAccounting();
    // Without a session the group stays null too, so the next line never reaches through a null
    // session.
    const TQBInventoryGroup* group = accounting ? accounting->FindInventoryGroup(itemId) : nullptr;
    return group ? GroupPrice(*group, *accounting->GetInventoryItems()) : Currency();
}

} // namespace torvane
