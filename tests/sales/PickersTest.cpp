// The accounting pickers against the stand-in package: the class and item
// trees with children listed before their parents and orphans left out, the
// list select frames' pending id, and the item picker dropped down.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/kit/GridBands.h"
#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "sales/ListSelectFrame.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/fClassSelect.h"
#include "sales/fInventorySelect.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

class PickersTest : public SalesPackageTest {
protected:
    TAccountingSession& Door() { return AccountingSession(); }

    // The id of the row's parent in the model; empty at the top; "absent"
    // when the id has no row.
    static std::string ParentOf(const TPickerModel& model, const std::string& id) {
        const QModelIndex row = model.RowOfId(id);
        if (!row.isValid())
            return "absent";
        return model.IdOfRow(row.parent());
    }
    static TPickerModel& ModelOf(TGridView* grid) { return *static_cast<TPickerModel*>(grid->SourceModel()); }
};

TEST_F(PickersTest, ClassTreePlacesSubClassesListedFirstAndLeavesOrphansOut) {
    Door().PopulateClasses();
    TQBClassList& classes = *Door().GetClasses();
    ASSERT_GE(classes.GetCount(), 3);
    // The list as the package might give it: every sub-class before its
    // parent, and one whose parent is gone.
    std::vector<TQBClass> copies;
    for (std::int32_t at = classes.GetCount() - 1; at >= 0; --at)
        copies.push_back(*classes.GetItem(at));
    classes.Clear();
    TQBClass* orphan = classes.Add();
    orphan->Id = "ORPHAN-1";
    orphan->Name = "Lost";
    orphan->Parent.ListID = "GONE-1";
    for (const TQBClass& entry : copies)
        *classes.Add() = entry;

    TClassSelectPage page;
    page.Populate();
    TPickerModel& model = ModelOf(page.ClassTreeList());
    EXPECT_EQ(ParentOf(model, "800000A2-1250000702"), "800000A1-1250000701");
    EXPECT_EQ(ParentOf(model, "800000a3-1250000703"), "800000A1-1250000701");
    EXPECT_EQ(ParentOf(model, "ORPHAN-1"), "absent");

    page.SelectClass("800000A3-1250000703");
    EXPECT_EQ(page.GetSelectedFullName(), "Installation:Security");
    for (const std::string id : {"", "NO-SUCH-CLASS"}) {
        page.SelectClass(id);
        EXPECT_EQ(page.GetSelectedClassId(), "800000A3-1250000703") << id;
    }
}

TEST_F(PickersTest, EmptyClassListGivesEmptySelections) {
    Door().PopulateClasses();
    Door().GetClasses()->Clear();
    TClassSelectPage page;
    page.Populate();
    EXPECT_EQ(page.GetSelectedClassId(), "");
    EXPECT_EQ(page.GetSelectedFullName(), "");
}

TEST_F(PickersTest, ItemTreeBandsSubItemsAndUnknownIds) {
    Door().PopulateInventoryItems();
    TQBInventoryItemList& items = *Door().GetInventoryItems();
    TQBInventoryItem* orphan = items.AddItem();
    orphan->ListID = "ORPHAN-ITEM";
    orphan->Name = "Lost part";
    orphan->ParentId = "GONE-ITEM";

    TInventorySelectPage page;
    page.PopulateItems();
    TPickerModel& model = ModelOf(page.InventoryTreeList());
    // Listed before their parents by the package.
    EXPECT_EQ(ParentOf(model, "80000E41-1251000041"), "80000C05-1252000005");
    EXPECT_EQ(ParentOf(model, "80000E43-1251000043"), "80000E42-1251000042");
    EXPECT_EQ(ParentOf(model, "ORPHAN-ITEM"), "absent");

    TGridBandHeader* bands = BandHeader(page.InventoryTreeList());
    EXPECT_FALSE(bands->IsBandVisible(bands->IndexOfBand("Purchase Information")));
    EXPECT_TRUE(page.InventoryTreeList()->header()->isSectionHidden(TInventorySelectPage::ItemIdColumn));
    EXPECT_FALSE(page.InventoryTreeList()->header()->isSectionHidden(TInventorySelectPage::PriceColumn));

    page.SelectItem("80000e43-1251000043");
    ASSERT_NE(page.GetSelectedItem(), nullptr);
    EXPECT_EQ(page.GetSelectedItemName(), "Tint Film:Ceramic 35");
    page.SelectItem("NO-SUCH-ITEM");
    EXPECT_EQ(page.GetSelectedItem()->ListID, "80000E43-1251000043");

    // A group's price cell holds the price of its lines.
    const QModelIndex group = model.RowOfId("80000E33-1251000033");
    ASSERT_TRUE(group.isValid());
    EXPECT_EQ(S(group.siblingAtColumn(TInventorySelectPage::PriceColumn).data().toString()),
              S(PickerMoneyText(page.GetGroupPrice("80000E33-1251000033").ToDouble())));
    EXPECT_EQ(page.GetGroupPrice("NO-SUCH-GROUP").Value, 0);
}

// The rows as the grid shows them, every level, as "type/name" with the
// depth in front.
std::vector<std::string> ShownItems(const TGridView& grid) {
    std::vector<std::string> shown;
    const QAbstractItemModel& model = *grid.model();
    const std::function<void(const QModelIndex&, int)> visit = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex name = model.index(row, TInventorySelectPage::ItemNameColumn, parent);
            shown.push_back(std::to_string(depth) + " " +
                            S(name.siblingAtColumn(TInventorySelectPage::ItemTypeColumn).data().toString()) + "/" +
                            S(name.data().toString()));
            visit(name.siblingAtColumn(0), depth + 1);
        }
    };
    visit({}, 0);
    return shown;
}

// The items come in the picker's order (by type, then by name) at every
// level, as the grid's own sort by those keys orders them; a header click
// sorts as before, and a refill keeps the user's sort. The name column
// takes the widest name, however deep.
TEST_F(PickersTest, TheItemTreeComesInItsSortOrderAndItsHeaderStillSorts) {
    Door().PopulateInventoryItems();
    TQBInventoryItemList& items = *Door().GetInventoryItems();
    // The widest name, a sub-item; and two top-level names apart only by
    // case, which the locale orders.
    std::string parentId;
    for (std::int32_t at = items.GetCount() - 1; at >= 0 && parentId.empty(); --at)
        if (items.GetItem(at)->ParentId.empty())
            parentId = items.GetItem(at)->ListID;
    TQBInventoryItem* wide = items.AddItem();
    wide->ListID = "WIDE-ITEM";
    wide->Name = std::string(60, 'W');
    wide->Kind = "Service";
    wide->ParentId = parentId;
    for (const char* name : {"labor b", "Labor B"}) {
        TQBInventoryItem* item = items.AddItem();
        item->ListID = std::string("CASE-") + name;
        item->Name = name;
        item->Kind = "Service";
    }

    TInventorySelectPage page;
    page.PopulateItems();
    TGridView& grid = *page.InventoryTreeList();
    EXPECT_EQ(grid.header()->sortIndicatorSection(), TInventorySelectPage::ItemTypeColumn);
    EXPECT_EQ(grid.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    const std::vector<std::string> prepared = ShownItems(grid);
    ASSERT_GT(prepared.size(), 5u);

    // The same order from the grid's sort by its keys.
    grid.sortByColumn(TInventorySelectPage::ItemTypeColumn, Qt::AscendingOrder);
    EXPECT_EQ(ShownItems(grid), prepared);

    // Descending by type: a refill keeps it.
    grid.sortByColumn(TInventorySelectPage::ItemTypeColumn, Qt::DescendingOrder);
    const std::vector<std::string> descending = ShownItems(grid);
    EXPECT_NE(descending, prepared);
    page.PopulateItems();
    EXPECT_EQ(ShownItems(grid), descending);
    // Back to the picker's order, then a refill.
    grid.sortByColumn(TInventorySelectPage::ItemTypeColumn, Qt::AscendingOrder);
    page.PopulateItems();
    EXPECT_EQ(ShownItems(grid), prepared);

    const QModelIndex wideRow = grid.MapFromSource(ModelOf(&grid).RowOfId("WIDE-ITEM"));
    ASSERT_TRUE(wideRow.isValid());
    ASSERT_TRUE(wideRow.parent().isValid());
    EXPECT_GE(grid.columnWidth(TInventorySelectPage::ItemNameColumn),
              grid.sizeHintForIndex(wideRow.siblingAtColumn(TInventorySelectPage::ItemNameColumn)).width() +
                  2 * grid.indentation());
}

TEST_F(PickersTest, ItemPickerDroppedDown) {
    Door().PopulateInventoryItems();
    QWidget window;
    window.resize(420, 60);
    auto* edit = new TPopupEdit(&window);
    edit->setGeometry(10, 10, 300, 24);
    auto* page = new TInventorySelectPage;
    edit->SetPopupControl(page);
    edit->SetPopupSizeable(true);
    edit->SetPopupSize({760, 320});
    QObject::connect(edit, &TPopupEdit::AboutToPopup, page, [page] { page->PopulateItems(); });
    edit->SetPickGrid(page->InventoryTreeList(), [page]() -> std::optional<QString> {
        if (page->GetSelectedItem() == nullptr)
            return std::nullopt;
        return Q(page->GetSelectedItemName());
    });
    window.show();
    edit->DropDown();
    ASSERT_TRUE(edit->IsPoppedUp());
    page->SelectItem("80000E41-1251000041");
    SaveWidgetShot(*edit->Popup(), "item-picker-dropped-down");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page->InventoryTreeList(), &enter);
    EXPECT_EQ(S(edit->Text()), "Remote Starts:Programming");
    EXPECT_FALSE(edit->IsPoppedUp());
}

TEST_F(PickersTest, TheTaxPickerListsTheGroupsWithTheirCombinedRateBesideTheItems) {
    Door().PopulateItemSalesTaxes();
    TSalesTaxSelectFrame tax;
    tax.Fill();
    // Every row as shown: the items with their rates, then the group.
    const QAbstractItemModel& model = *tax.Model();
    int nameColumn = -1;
    int rateColumn = -1;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString caption = model.headerData(column, Qt::Horizontal).toString();
        if (caption == QStringLiteral("Name"))
            nameColumn = column;
        else if (caption == QStringLiteral("Tax Rate"))
            rateColumn = column;
    }
    ASSERT_GE(nameColumn, 0);
    ASSERT_GE(rateColumn, 0);
    std::map<QString, double> rates;
    for (int row = 0; row < model.rowCount(); ++row)
        rates[model.index(row, nameColumn).data().toString()] = model.index(row, rateColumn).data().toDouble();
    EXPECT_EQ(rates.size(), 4u);
    EXPECT_DOUBLE_EQ(rates[QStringLiteral("IL State")], 6.25);
    EXPECT_DOUBLE_EQ(rates[QStringLiteral("Springfield")], 7.25);

    // The group can be chosen, as an item can.
    tax.SelectById(kSpringfieldTax);
    ASSERT_NE(tax.GetSelected(), nullptr);
    EXPECT_TRUE(tax.GetSelected()->IsGroup);
    EXPECT_EQ(tax.GetSelectedName(), "Springfield");
    EXPECT_EQ(tax.GetSelectedListId(), kSpringfieldTax);
}

TEST_F(PickersTest, ListSelectFramesKeepTheIdAskedForBeforeTheFirstFill) {
    Door().PopulateSalesReps();
    Door().PopulateSalesTaxCodes();
    Door().PopulateItemSalesTaxes();
    ASSERT_GE(Door().GetItemSalesTaxes()->GetCount(), 2);
    ASSERT_GE(Door().GetSalesTaxCodes()->GetCount(), 2);
    const std::string taxId = Door().GetItemSalesTaxes()->GetItem(1)->ListID;
    const std::string codeId = Door().GetSalesTaxCodes()->GetItem(1)->ListID;
    const std::string repId = "80000042-1262001302";

    TSalesTaxSelectFrame tax;
    TTaxCodeSelectFrame code;
    TSalesRepSelectFrame rep;
    tax.SelectById(taxId);
    code.SelectById(codeId);
    rep.SelectById(repId);
    // Before the fill only the sales-tax frame tells the pending id.
    EXPECT_EQ(tax.GetSelectedListId(), taxId);
    EXPECT_EQ(tax.GetSelected(), nullptr);
    EXPECT_EQ(code.GetSelected(), nullptr);
    EXPECT_EQ(rep.GetSelectedName(), "");

    tax.Fill();
    code.Fill();
    rep.Fill();
    EXPECT_EQ(tax.GetSelectedListId(), taxId);
    EXPECT_EQ(tax.GetSelectedName(), Door().GetItemSalesTaxes()->GetItem(1)->Name);
    EXPECT_EQ(code.GetSelected()->ListID, codeId);
    EXPECT_EQ(rep.GetSelectedName(), "RD");
    EXPECT_EQ(tax.PendingId(), "");

    // An id no row has leaves the first row focused.
    TTaxCodeSelectFrame fresh;
    fresh.SelectById("NO-SUCH-CODE");
    fresh.Fill();
    EXPECT_EQ(fresh.GetSelected(), Door().GetSalesTaxCodes()->GetItem(0));
    fresh.SelectById("NO-SUCH-CODE");
    EXPECT_EQ(fresh.GetSelected(), Door().GetSalesTaxCodes()->GetItem(0));
}

} // namespace
} // namespace torvane::test
