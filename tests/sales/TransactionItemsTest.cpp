// The line-item frame against the stand-in package: new rows, picks, groups,
// percentage lines, rate and amount entries, tax codes, the stock warning,
// scans, and the lines loaded from and saved into the kit's documents
// through the plain line values.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "sales/InventoryItemLoading.h"
#include "sales/LineItemModel.h"
#include "sales/ListSelectFrame.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/TransactionLines.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/fClassSelect.h"
#include "sales/fInventorySelect.h"
#include "sales/fTransactionItems.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

using M = TLineItemModel;

constexpr const char* kDiscount = "80000E24-1251000024";      // 10 % of the line above
constexpr const char* kRemoteStart = "80000104-1263104404";   // inventory part, 5 on hand, 1 on orders
constexpr const char* kHeadUnitGroup = "80000E32-1251000032"; // four lines, labor twice

class TransactionItemsTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        // The remote start as the stock cases tell it: 5 on hand, 1 on
        // other work orders.
        books::OpenCompanyFile(companyFile_)
            ->ExecuteFixed("UPDATE items SET quantity_on_hand = 5, quantity_on_sales_order = 1 WHERE list_id = '" +
                           std::string(kRemoteStart) + "'");
        PrepareFrame();
    }
    void PrepareFrame() {
        Door().PopulateInventoryItems();
        frame_ = std::make_unique<TTransactionItemsFrame>();
        frame_->resize(900, 320);
    }
    void TearDown() override {
        frame_.reset();
        SalesPackageTest::TearDown();
    }

    TAccountingSession& Door() { return AccountingSession(); }
    TQBInventoryItem& Item(const std::string& id) {
        TQBInventoryItemList& items = *Door().GetInventoryItems();
        return *items.GetItem(items.IndexOfListID(id));
    }
    TLineItemModel& Model() { return *frame_->Model(); }
    // Picks the item into the row as the picker does.
    void PickAt(int row, const std::string& id) {
        frame_->FocusCell(row, M::ItemNameColumn);
        frame_->ChooseItem(Item(id));
    }
    std::string Rate(int row) { return Model().Text(row, M::DisplayRateColumn); }
    // The document's lines shown, and the frame's lines written into it, as
    // the header loads and saves them.
    void LoadFrom(const TibqSalesTxn& document, TTransactionKind kind) {
        frame_->LoadLines(ReadTransactionLines(document, kind), kind);
    }
    void SaveInto(TibqSalesTxn& document, TTransactionKind kind) {
        WriteTransactionLines(document, kind, frame_->Lines(), Door().GetQBConnection().SupportsQBXML41());
    }
    double Amount(int row) { return Model().Money(row, M::AmountColumn).ToDouble(); }

    std::unique_ptr<TTransactionItemsFrame> frame_;
};

TEST_F(TransactionItemsTest, NewFrameHasEightEmptyRowsAndTheClassColumnOnlyWithClasses) {
    EXPECT_EQ(Model().rowCount(), TTransactionItemsFrame::kEmptyRows);
    EXPECT_EQ(frame_->GetItemCount(), 0);
    EXPECT_FALSE(frame_->ItemView()->header()->isSectionHidden(M::ClassNameColumn));

    Door().GetClasses()->Clear();
    TTransactionItemsFrame withoutClasses;
    EXPECT_TRUE(withoutClasses.ItemView()->header()->isSectionHidden(M::ClassNameColumn));
    EXPECT_EQ(withoutClasses.Model()->rowCount(), TTransactionItemsFrame::kEmptyRows);
}

TEST_F(TransactionItemsTest, PickingAnItemFillsTheRowAndAddsARowBelow) {
    PickAt(0, kLabor);
    EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kLabor);
    EXPECT_EQ(Model().Text(0, M::ItemNameColumn), "Labor");
    EXPECT_EQ(Model().Number(0, M::QuantityColumn), 1);
    EXPECT_EQ(Rate(0), "85.00");
    EXPECT_EQ(Amount(0), 85.0);
    EXPECT_EQ(Model().Text(0, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().rowCount(), TTransactionItemsFrame::kEmptyRows + 1);
    EXPECT_EQ(frame_->GetItemCount(), 1);
    EXPECT_EQ(frame_->GetSubtotal().ToDouble(), 85.0);
}

// A name typed into the Item cell fills the line as a pick would: the full
// name or an item's own name, in any case; a name of no item stays text.
TEST_F(TransactionItemsTest, ATypedItemNameFillsTheLine) {
    struct TCase {
        const char* Typed;
        const char* ItemId; // empty: no item
        const char* Shown;
    };
    for (const TCase& c :
         {TCase{"labor", kLabor, "Labor"}, TCase{"  head units:ddx-7700 ", kHeadUnit, "Head Units:DDX-7700"},
          TCase{"DDX-7700", kHeadUnit, "Head Units:DDX-7700"}, TCase{"No such item", "", "No such item"}}) {
        PrepareFrame();
        ASSERT_FALSE(frame_->EnterCell(0, M::ItemNameColumn, QString::fromUtf8(c.Typed))) << c.Typed;
        EXPECT_EQ(Model().Text(0, M::ItemIdColumn), c.ItemId) << c.Typed;
        EXPECT_EQ(Model().Text(0, M::ItemNameColumn), c.Shown) << c.Typed;
        if (*c.ItemId) {
            EXPECT_EQ(Model().Number(0, M::QuantityColumn), 1) << c.Typed;
            EXPECT_GT(Amount(0), 0) << c.Typed;
        }
    }
}

// A line that holds an item never shows another name over it: a typed name
// of no item is refused there with the reason (the cell stays in edit), the
// line keeping its item; a name of an item takes that item.
TEST_F(TransactionItemsTest, ATypedNameOfNoItemIsRefusedOnALineThatHoldsAnItem) {
    PickAt(0, kLabor);
    for (const char* typed : {"No such item", "Lab", "Labor Extra"}) {
        SCOPED_TRACE(typed);
        const std::string refusal = "No item is named \"" + std::string(typed) + "\": choose one from the list.";
        EXPECT_EQ(frame_->ValidateEntry(0, M::ItemNameColumn, QString::fromUtf8(typed)), refusal);
        EXPECT_EQ(frame_->EnterCell(0, M::ItemNameColumn, QString::fromUtf8(typed)), refusal);
        EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kLabor);
        EXPECT_EQ(Model().Text(0, M::ItemNameColumn), "Labor");
    }
    EXPECT_FALSE(frame_->ValidateEntry(0, M::ItemNameColumn, QStringLiteral("Labor")));
    ASSERT_FALSE(frame_->EnterCell(0, M::ItemNameColumn, QStringLiteral("ddx-7700")));
    EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kHeadUnit);
    EXPECT_EQ(Model().Text(0, M::ItemNameColumn), "Head Units:DDX-7700");
}

// A name typed before the item list was ever shown (a new session) finds
// its item all the same: the list is filled first, as the drop-down does.
TEST_F(TransactionItemsTest, ATypedItemNameFillsTheLineBeforeTheListWasShown) {
    Door().GetInventoryItems()->Clear();
    Door().GetInventoryItems()->SetFresh(false);
    ASSERT_FALSE(frame_->EnterCell(0, M::ItemNameColumn, QStringLiteral("Labor")));
    EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kLabor);
    EXPECT_GT(Amount(0), 0);
}

// The picker lists the items of a type from A to Z and jumps to typed text.
TEST_F(TransactionItemsTest, ThePickerSortsEachTypeFromAToZAndFollowsTypedText) {
    TInventorySelectPage picker;
    picker.PopulateItems();
    const QAbstractItemModel* shown = picker.InventoryTreeList()->model();
    std::vector<std::pair<QString, QString>> rows; // type, name
    for (int row = 0; row < shown->rowCount(); ++row)
        rows.emplace_back(shown->index(row, TInventorySelectPage::ItemTypeColumn).data().toString(),
                          shown->index(row, TInventorySelectPage::ItemNameColumn).data().toString());
    ASSERT_GT(rows.size(), 3u);
    // Typing moves the list to the first item the text begins, by its own
    // name or its full name.
    for (const char* typed : {"ddx", "DDX-77", "head units:d"}) {
        ASSERT_TRUE(picker.FocusItemStartingWith(QString::fromUtf8(typed))) << typed;
        ASSERT_NE(picker.GetSelectedItem(), nullptr) << typed;
        EXPECT_EQ(picker.GetSelectedItem()->ListID, kHeadUnit) << typed;
    }
    EXPECT_FALSE(picker.FocusItemStartingWith("no item begins so"));
    EXPECT_EQ(picker.GetSelectedItem()->ListID, kHeadUnit) << "nothing found: the list stays";
    for (std::size_t at = 1; at < rows.size(); ++at) {
        if (rows[at].first == rows[at - 1].first) {
            EXPECT_LE(rows[at - 1].second.compare(rows[at].second, Qt::CaseInsensitive), 0)
                << rows[at - 1].second.toStdString() << " before " << rows[at].second.toStdString();
        }
    }
}

TEST_F(TransactionItemsTest, PercentageRowsTakeTheNearestMoneyRowAbove) {
    // A discount at the top has no base.
    PickAt(0, kDiscount);
    EXPECT_EQ(Rate(0), "10.0%");
    EXPECT_EQ(Amount(0), 0.0);

    PickAt(1, kLabor);
    ASSERT_FALSE(frame_->EnterCell(1, M::AmountColumn, "200"));
    PickAt(2, kDiscount);
    PickAt(3, kDiscount);
    EXPECT_EQ(Rate(2), "10.0%");
    EXPECT_EQ(Amount(2), 20.0);
    EXPECT_EQ(Amount(3), 20.0);
    // The percentage row's quantity is grey and not editable.
    EXPECT_FALSE(Model().flags(Model().index(2, M::QuantityColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(Model().flags(Model().index(1, M::QuantityColumn)) & Qt::ItemIsEditable);

    // The money line's quantity recomputes the rows below.
    ASSERT_FALSE(frame_->EnterCell(1, M::QuantityColumn, "2"));
    EXPECT_EQ(Amount(1), 400.0);
    EXPECT_EQ(Amount(2), 40.0);
    EXPECT_EQ(Amount(3), 40.0);
}

TEST_F(TransactionItemsTest, RateAndAmountEntries) {
    PickAt(0, kLabor);
    PickAt(1, kRemoteStart);
    struct TCase {
        int Row;
        int Column;
        const char* Text;
        const char* Refusal; // empty: accepted
    };
    const TCase refused[] = {
        {1, M::DisplayRateColumn, "5%", "You cannot use a percentage with inventory items."},
        {0, M::DisplayRateColumn, "abc", "\"abc\" is not a valid rate."},
        {0, M::DisplayRateColumn, "x%", "\"x%\" is not a valid rate."},
        {0, M::AmountColumn, "12a", "\"12a\" is not a valid number."},
        {0, M::QuantityColumn, "two", "\"two\" is not a valid number."},
    };
    for (const TCase& entry : refused) {
        const std::string before = Rate(entry.Row);
        const auto refusal = frame_->EnterCell(entry.Row, entry.Column, entry.Text);
        ASSERT_TRUE(refusal) << entry.Text;
        EXPECT_EQ(*refusal, entry.Refusal);
        EXPECT_EQ(Rate(entry.Row), before) << entry.Text;
    }

    // 5% on a service line makes it a percentage line of the line above.
    ASSERT_FALSE(frame_->EnterCell(0, M::DisplayRateColumn, "5%"));
    EXPECT_TRUE(Model().IsPercentRow(0));
    EXPECT_EQ(Rate(0), "5.0%");
    EXPECT_FALSE(Model().flags(Model().index(0, M::QuantityColumn)) & Qt::ItemIsEditable);
    // A blank rate is a money rate of 0.
    ASSERT_FALSE(frame_->EnterCell(0, M::DisplayRateColumn, " "));
    EXPECT_EQ(Rate(0), "0.00");
    EXPECT_EQ(Amount(0), 0.0);

    // An amount sets the rate from the quantity (the amount itself at 0).
    ASSERT_FALSE(frame_->EnterCell(0, M::QuantityColumn, "3"));
    ASSERT_FALSE(frame_->EnterCell(0, M::AmountColumn, "150"));
    EXPECT_EQ(Rate(0), "50.00");
    ASSERT_FALSE(frame_->EnterCell(0, M::QuantityColumn, "0"));
    ASSERT_FALSE(frame_->EnterCell(0, M::AmountColumn, "150"));
    EXPECT_EQ(Rate(0), "150.00");
    // A blank quantity shows blank.
    EXPECT_EQ(Model().data(Model().index(0, M::QuantityColumn), Qt::DisplayRole).toString(), "");

    // An emptied item cell clears the row.
    ASSERT_FALSE(frame_->EnterCell(1, M::ItemNameColumn, ""));
    EXPECT_FALSE(Model().HasItem(1));
    EXPECT_TRUE(Model().IsNull(1, M::AmountColumn));
}

TEST_F(TransactionItemsTest, CustomerTaxCodesAndTheirNotice) {
    TTaskDialogRecorder dialogs;
    PickAt(0, kLabor);       // non-taxable
    PickAt(1, kRemoteStart); // taxable
    frame_->SetCustomerTaxCode(kTaxable);
    EXPECT_EQ(Model().Text(0, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().Text(1, M::TaxCodeIdColumn), kTaxable);
    EXPECT_EQ(frame_->GetTaxableSubtotal().ToDouble(), 329.0);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.MainInstruction, "Changing Customer Tax Codes");

    // The same code again: no notice. A non-taxable code goes to every line.
    frame_->SetCustomerTaxCode("80000001-1250000001");
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    dialogs.Answer(mrOk, true);
    frame_->SetCustomerTaxCode(kNotTaxable);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(Model().Text(0, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().Text(1, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().Text(1, M::TaxCodeNameColumn), "Non");
    EXPECT_EQ(frame_->GetTaxableSubtotal().ToDouble(), 0.0);
    EXPECT_EQ(Settings().ReadInteger("ShowTaxCodeChangedDialog", -1), 1);

    // Ticked once: never again.
    frame_->SetCustomerTaxCode(kTaxable);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

TEST_F(TransactionItemsTest, NoNoticeWhileNoLineHasAnItem) {
    TTaskDialogRecorder dialogs;
    frame_->SetCustomerTaxCode(kTaxable);
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(TransactionItemsTest, GroupsExpandIntoTheirLinesAddingRowsWhenShort) {
    TTaskDialogRecorder dialogs;
    // Row 7 of 8: the group's four lines need more rows than are below it.
    PickAt(7, kHeadUnitGroup);
    const std::vector<std::pair<std::string, double>> expected = {
        {"80000101-1263104401", 1}, {"80000102-1263104402", 1}, {"80000E13-1251000013", 1}, {kLabor, 2}};
    for (std::size_t at = 0; at < expected.size(); ++at) {
        const int row = 7 + static_cast<int>(at);
        EXPECT_EQ(Model().Text(row, M::ItemIdColumn), expected[at].first) << row;
        EXPECT_EQ(Model().Number(row, M::QuantityColumn), expected[at].second) << row;
    }
    // The labor line's amount follows its quantity of 2.
    EXPECT_EQ(Amount(10), 170.0);
    EXPECT_EQ(frame_->GetItemCount(), 4);
    EXPECT_FALSE(Model().HasItem(11));
}

TEST_F(TransactionItemsTest, GroupsPickedAboveLinesKeepThoseLines) {
    TTaskDialogRecorder dialogs;
    PickAt(1, kLabor);
    ASSERT_FALSE(frame_->EnterCell(2, M::DescriptionColumn, "Note for the customer"));
    PickAt(3, kDiscount);
    PickAt(0, kHeadUnitGroup);
    const std::vector<std::string> expected = {
        "80000101-1263104401", "80000102-1263104402", "80000E13-1251000013", kLabor, kLabor, "", kDiscount};
    for (std::size_t at = 0; at < expected.size(); ++at)
        EXPECT_EQ(Model().Text(static_cast<int>(at), M::ItemIdColumn), expected[at]) << at;
    EXPECT_EQ(Model().Text(5, M::DescriptionColumn), "Note for the customer");
    EXPECT_EQ(Rate(6), "10.0%");
}

TEST_F(TransactionItemsTest, StockWarningCountsEveryLineOfTheItem) {
    TTaskDialogRecorder dialogs;
    Settings().WriteBool("OnHandWarning", true);
    PickAt(0, kRemoteStart);
    PickAt(1, kRemoteStart);
    EXPECT_TRUE(dialogs.Shown().empty()); // 2 of 4 available
    ASSERT_FALSE(frame_->EnterCell(0, M::QuantityColumn, "3"));
    EXPECT_TRUE(dialogs.Shown().empty()); // 3 + 1
    ASSERT_FALSE(frame_->EnterCell(1, M::QuantityColumn, "4"));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const TTaskDialogOptions& shown = dialogs.Shown()[0].Options;
    EXPECT_EQ(shown.MainInstruction, "Insufficient Inventory");
    EXPECT_EQ(shown.Content,
              "You don't have sufficient quantity available to sell 7 of the item:\r\nRemote Starts:RS-2W");
    EXPECT_EQ(shown.ExpandedText, "Quantity on hand: 5\r\nQuantity on other Work Orders: 1\r\nQuantity available: 4");
    EXPECT_TRUE(Settings().ReadBool("OnHandWarning", false));

    // The item was read once for the frame's life.
    ClearRequests();
    dialogs.Answer(mrOk, true);
    ASSERT_FALSE(frame_->EnterCell(1, M::QuantityColumn, "5"));
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_TRUE(RequestTexts("ItemQueryRq").empty());
    // Ticked: no more warnings.
    EXPECT_FALSE(Settings().ReadBool("OnHandWarning", true));
    ASSERT_FALSE(frame_->EnterCell(1, M::QuantityColumn, "6"));
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

TEST_F(TransactionItemsTest, NoStockWarningForEstimates) {
    TTaskDialogRecorder dialogs;
    frame_->SetSuppressStockWarning(true);
    PickAt(0, kRemoteStart);
    ASSERT_FALSE(frame_->EnterCell(0, M::QuantityColumn, "9"));
    EXPECT_TRUE(dialogs.Shown().empty());
}

// A package that refuses qbXML 4.1 cannot be asked for the live item: no
// stock check, and no failing request on every line.
class TransactionItemsOlderPackageTest : public TransactionItemsTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        books_->Package().SetHighestVersion("4.0");
        PrepareFrame();
    }
};

TEST_F(TransactionItemsOlderPackageTest, SkipsTheStockCheck) {
    TTaskDialogRecorder dialogs;
    ClearRequests();
    PickAt(0, kRemoteStart);
    ASSERT_FALSE(frame_->EnterCell(0, M::QuantityColumn, "9"));
    EXPECT_TRUE(dialogs.Shown().empty());
    for (const std::string& text : RequestTexts("ItemQueryRq"))
        EXPECT_EQ(text.find(kRemoteStart), std::string::npos);
    EXPECT_EQ(frame_->GetItemCount(), 1);
}

TEST_F(TransactionItemsTest, ScansAreToldFromTypingByTheirPace) {
    std::uint64_t now = 1000;
    frame_->SetScannerTickSource([&] { return now; });
    // Feeds the keys `apart` ms apart, then Enter; answers whether it scanned.
    auto type = [&](const std::string& keys, std::uint64_t apart) {
        for (char key : keys) {
            EXPECT_FALSE(frame_->TrackScannerKey(key));
            now += apart;
        }
        return frame_->TrackScannerKey(TScannerBurst::kEnterKey);
    };
    frame_->FocusCell(0, M::ItemNameColumn);
    // "RS-2W" is the item's name; nine keys plus padding would be a UPC.
    EXPECT_FALSE(type("RS-2W", 100));
    EXPECT_FALSE(Model().HasItem(0));
    now += 1000;
    EXPECT_FALSE(type("RS-", 10));
    EXPECT_FALSE(Model().HasItem(0));
    now += 1000;
    TTaskDialogRecorder dialogs;
    EXPECT_TRUE(type("RS-2W", 10));
    EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kRemoteStart);
    EXPECT_EQ(frame_->FocusedRow(), 1);

    // The same item again adds 1 to its line; the new row stays empty.
    now += 1000;
    EXPECT_TRUE(type("rs-2w", 10));
    EXPECT_EQ(Model().Number(0, M::QuantityColumn), 2);
    EXPECT_EQ(Amount(0), 658.0);
    EXPECT_FALSE(Model().HasItem(1));
    EXPECT_EQ(frame_->GetItemCount(), 1);
}

TEST_F(TransactionItemsTest, ScannedLineOfItsOwnIsNeverCleared) {
    TTaskDialogRecorder dialogs;
    PickAt(0, kRemoteStart);
    PickAt(1, kLabor);
    frame_->FocusCell(1, M::ItemNameColumn);
    frame_->ScanUpc("RS-2W");
    EXPECT_EQ(Model().Number(0, M::QuantityColumn), 2);
    EXPECT_EQ(Model().Text(1, M::ItemIdColumn), kLabor);
}

TEST_F(TransactionItemsTest, UnknownUpcWarnsAndChangesNothing) {
    TTaskDialogRecorder dialogs;
    PickAt(0, kLabor);
    frame_->FocusCell(1, M::ItemNameColumn);
    frame_->ScanUpc("000000000017");
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().Options.Content, "The scanned UPC was not found in QuickBooks. Please select the "
                                                      "item manually from the drop down.");
    EXPECT_EQ(frame_->GetItemCount(), 1);
    EXPECT_FALSE(Model().HasItem(1));
}

TEST_F(TransactionItemsTest, SavingWritesTheRowsWithItemsWithoutGaps) {
    TTaskDialogRecorder dialogs;
    PickAt(2, kLabor);
    PickAt(4, kRemoteStart);
    ASSERT_FALSE(frame_->EnterCell(2, M::QuantityColumn, "3"));
    ASSERT_FALSE(frame_->EnterCell(2, M::AmountColumn, "100"));
    // Typed, never chosen: no item, not written.
    ASSERT_FALSE(frame_->EnterCell(5, M::ItemNameColumn, "Something typed"));
    EXPECT_EQ(Rate(2), "33.33");

    TibqSalesOrder order;
    // A line that held the place before leaves nothing behind.
    order.SetItemCount(3);
    order.Item(1).ItemRatePercent = 25;
    order.Item(1).ItemClassName = "Old";
    SaveInto(order, TTransactionKind::WorkOrder);
    ASSERT_EQ(order.ItemCount(), 2);
    EXPECT_EQ(order.Item(0).ItemId, kLabor);
    EXPECT_EQ(order.Item(0).ItemRate, 3333);
    EXPECT_EQ(order.Item(0).ItemAmount, 10000);
    EXPECT_EQ(order.Config("Items[0].Quantity"), "3.00");
    EXPECT_EQ(order.Item(1).ItemId, kRemoteStart);
    EXPECT_EQ(order.Item(1).ItemRatePercent, 0);
    EXPECT_EQ(order.Item(1).ItemClassName, "");
    EXPECT_EQ(order.Item(1).ItemAmount, 32900);
    EXPECT_EQ(order.Item(1).ItemTaxCodeId, kTaxable);
}

TEST_F(TransactionItemsTest, LoadingLinesLeavesEightEmptyRowsAndWarnsOfNothing) {
    TTaskDialogRecorder dialogs;
    TibqEstimate estimate;
    estimate.SetItemCount(3);
    const char* ids[] = {kRemoteStart, kLabor, kDiscount};
    for (int at = 0; at < 3; ++at) {
        estimate.Item(at).ItemId = ids[at];
        estimate.Item(at).ItemName = Item(ids[at]).GetDisplayName();
        estimate.Item(at).ItemRate = at == 2 ? 0 : 10000;
        estimate.Item(at).ItemRatePercent = at == 2 ? 10 : 0;
        estimate.Item(at).ItemAmount = at == 2 ? 2000 : 20000;
        estimate.Item(at).ItemMarkupRate = 7;
    }
    estimate.Config("Items[0].Quantity=40");
    estimate.Config("Items[1].Quantity=2");
    LoadFrom(estimate, TTransactionKind::Estimate);
    EXPECT_EQ(Model().rowCount(), 11);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Model().Number(0, M::QuantityColumn), 40);
    EXPECT_EQ(Rate(2), "10.0%");
    EXPECT_EQ(Model().Number(1, M::MarkupColumn), 7);
    EXPECT_EQ(frame_->FocusedRow(), 0);
    EXPECT_EQ(frame_->GetSubtotal().ToDouble(), 420.0);

    TibqEstimate saved;
    SaveInto(saved, TTransactionKind::Estimate);
    ASSERT_EQ(saved.ItemCount(), 3);
    EXPECT_EQ(saved.Item(2).ItemRatePercent, 10);
    EXPECT_EQ(saved.Item(1).ItemMarkupRate, 7);
    EXPECT_EQ(saved.Config("Items[0].Quantity"), "40.00");
}

// What the model told of its cells: one entry per dataChanged, as
// (first row, last row, first column, last column).
struct TChangesHeard {
    std::vector<std::array<int, 4>> Ranges;
    explicit TChangesHeard(TLineItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             Ranges.push_back({from.row(), to.row(), from.column(), to.column()});
                         });
    }
};

TEST_F(TransactionItemsTest, ManyLinesLoadedOrRetaxedAreToldAsOneChange) {
    // Each change makes the header walk every line for its totals, so a
    // change per cell made loading grow with the square of the lines.
    TTaskDialogRecorder dialogs;
    constexpr int kLines = 40;
    TibqSalesOrder order;
    order.SetItemCount(kLines);
    for (int at = 0; at < kLines; ++at) {
        order.Item(at).ItemId = kLabor;
        order.Item(at).ItemRate = 1000 + at;
        order.Item(at).ItemAmount = 1000 + at;
        order.Item(at).ItemTaxCodeId = kNotTaxable;
    }
    TChangesHeard heard(Model());
    LoadFrom(order, TTransactionKind::WorkOrder);
    ASSERT_EQ(heard.Ranges.size(), 1u);
    EXPECT_EQ(heard.Ranges[0], (std::array<int, 4>{0, kLines - 1, 0, M::ColumnCount - 1}));
    // What listeners read once told is every line as loaded.
    EXPECT_EQ(frame_->GetItemCount(), kLines);
    EXPECT_EQ(frame_->GetSubtotal().ToDouble(), (1000.0 * kLines + kLines * (kLines - 1) / 2.0) / 100);
    EXPECT_EQ(Model().rowCount(), kLines + 8);

    heard.Ranges.clear();
    dialogs.Answer(mrOk, true);
    frame_->SetCustomerTaxCode(kTaxable);
    ASSERT_EQ(heard.Ranges.size(), 1u);
    EXPECT_EQ(heard.Ranges[0], (std::array<int, 4>{0, kLines - 1, 0, M::ColumnCount - 1}));
    EXPECT_EQ(Model().Text(kLines - 1, M::TaxCodeIdColumn), kNotTaxable);
}

TEST(LineItemModelHoldTest, HeldChangesAreToldOnceWhenTheOutermostHoldEnds) {
    TLineItemModel model;
    model.SetRowCount(6);
    TChangesHeard heard(model);
    {
        const TLineItemChangesScope outer(model);
        model.SetText(4, M::ItemIdColumn, "a");
        {
            const TLineItemChangesScope inner(model);
            model.SetText(2, M::DescriptionColumn, "b");
        }
        EXPECT_TRUE(heard.Ranges.empty());
        // Read back at once, before anyone is told.
        EXPECT_EQ(model.Text(4, M::ItemIdColumn), "a");
        model.ClearRow(3);
    }
    ASSERT_EQ(heard.Ranges.size(), 1u);
    EXPECT_EQ(heard.Ranges[0], (std::array<int, 4>{2, 4, 0, M::ColumnCount - 1}));

    struct TCase {
        const char* Name;
        std::function<void()> Body;
        std::vector<std::array<int, 4>> Told;
    };
    const std::vector<TCase> cases = {
        // Nothing that differs: nothing told.
        {"unchanged", [&] { model.SetText(4, M::ItemIdColumn, "a"); }, {}},
        // Rows cut off while held are not told about.
        {"rows removed",
         [&] {
             model.SetText(1, M::ItemIdColumn, "c");
             model.SetText(5, M::ItemIdColumn, "d");
             model.SetRowCount(3);
         },
         {{1, 2, 0, M::ColumnCount - 1}}},
        // A row put in above a held one moves it: told from there down.
        {"row inserted above",
         [&] {
             model.SetText(2, M::ItemIdColumn, "h");
             model.InsertEmptyRow(1);
             model.SetText(0, M::DescriptionColumn, "i");
         },
         {{0, 3, 0, M::ColumnCount - 1}}},
        // Rows taken out below the held ones move nothing.
        {"row removed below",
         [&] {
             model.SetText(0, M::ItemIdColumn, "j");
             model.RemoveRow(2);
         },
         {{0, 0, 0, M::ColumnCount - 1}}},
        {"all rows removed",
         [&] {
             model.SetText(2, M::ItemIdColumn, "e");
             model.SetRowCount(0);
         },
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        heard.Ranges.clear();
        {
            const TLineItemChangesScope hold(model);
            c.Body();
        }
        EXPECT_EQ(heard.Ranges, c.Told);
    }

    // A scope left by an exception still tells, and holds no more after.
    model.SetRowCount(2);
    heard.Ranges.clear();
    try {
        const TLineItemChangesScope hold(model);
        model.SetText(1, M::ItemIdColumn, "f");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(heard.Ranges.size(), 1u);
    model.SetText(0, M::ItemIdColumn, "g");
    ASSERT_EQ(heard.Ranges.size(), 2u);
    EXPECT_EQ(heard.Ranges[1], (std::array<int, 4>{0, 0, M::ItemIdColumn, M::ItemIdColumn}));
}

TEST_F(TransactionItemsTest, ReadOnlyFrameEditsNothing) {
    PickAt(0, kLabor);
    frame_->SetReadOnly(true);
    EXPECT_FALSE(Model().flags(Model().index(0, M::AmountColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(frame_->EnterCell(0, M::AmountColumn, "1"));
    EXPECT_EQ(Amount(0), 85.0);
    EXPECT_FALSE(Model().removeRows(0, 1));
}

TEST_F(TransactionItemsTest, AFailedFillGivesBackTheCursorAndTheWindow) {
    std::vector<std::string> reported;
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    QWidget window;
    frame_->setParent(&window);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    Door().GetInventoryItems()->SetFresh(false);
    books_->Package().InjectError("ItemQueryRq", 3100, "refused");
    frame_->PrepareItemDropDown(0);
    WaitForBackgroundWork();
    SetExceptionReporter(previous);
    EXPECT_EQ(reported.size(), 1u) << "the refused read is reported once";
    EXPECT_FALSE(frame_->ItemsReading()) << "the picker no longer says it reads";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.isEnabled());
    frame_->setParent(nullptr);
}

// A stale item list is read on a worker while the picker says so; every item
// arrives into the session's list and the picker, and the row whose drop-down
// opened last has its item selected.
TEST_F(TransactionItemsTest, TheItemListIsReadOnAWorkerAndTheLastDropDownWins) {
    std::vector<std::string> ids;
    for (std::int32_t at = 0; at < Door().GetInventoryItems()->GetCount(); ++at)
        ids.push_back(Door().GetInventoryItems()->GetItem(at)->ListID);
    ASSERT_GT(ids.size(), 3u);
    PickAt(0, kLabor);
    PickAt(1, kRemoteStart);
    Door().GetInventoryItems()->Clear();
    Door().GetInventoryItems()->SetFresh(false);
    TInventoryItemLoader& loader = TInventoryItemLoader::Instance();
    const auto readsBefore = loader.ReadsByThread();

    frame_->PrepareItemDropDown(0);
    EXPECT_TRUE(frame_->ItemsReading()) << "the drop-down opened before the package was read";
    frame_->PrepareItemDropDown(1);
    WaitForBackgroundWork();
    EXPECT_FALSE(frame_->ItemsReading());

    std::map<std::thread::id, int> reads = loader.ReadsByThread();
    for (const auto& [thread, count] : readsBefore)
        reads[thread] -= count;
    EXPECT_EQ(reads[std::this_thread::get_id()], 0) << "never read on the window's thread";
    int total = 0;
    for (const auto& entry : reads)
        total += entry.second;
    EXPECT_EQ(total, 1) << "two drop-downs, one read";

    const TQBInventoryItemList& items = *Door().GetInventoryItems();
    EXPECT_TRUE(items.IsFresh());
    std::vector<std::string> arrived;
    for (std::int32_t at = 0; at < items.GetCount(); ++at)
        arrived.push_back(items.GetItem(at)->ListID);
    EXPECT_EQ(arrived, ids);
    ASSERT_NE(frame_->InventorySelect()->GetSelectedItem(), nullptr);
    EXPECT_EQ(frame_->InventorySelect()->GetSelectedItem()->ListID, kRemoteStart) << "the newer drop-down's row";
}

// Another frame's first drop-down fills from the rows the worker prepared
// while the list holds what that read gave; once the list was read again,
// from the list as read then.
TEST_F(TransactionItemsTest, AnotherFramesPickerShowsTheListAsLastRead) {
    const auto description = [](const TTransactionItemsFrame& frame) {
        const auto& model =
            *static_cast<const TPickerModel*>(frame.InventorySelect()->InventoryTreeList()->SourceModel());
        return S(
            model.RowOfId(kRemoteStart).siblingAtColumn(TInventorySelectPage::DescriptionColumn).data().toString());
    };
    const auto rows = [](const TTransactionItemsFrame& frame) {
        return frame.InventorySelect()->InventoryTreeList()->SourceModel()->rowCount();
    };
    Door().GetInventoryItems()->SetFresh(false);
    frame_->PrepareItemDropDown(0);
    WaitForBackgroundWork();
    ASSERT_FALSE(frame_->ItemsReading());
    const std::string asRead = Item(kRemoteStart).Description;
    ASSERT_FALSE(asRead.empty());

    TTransactionItemsFrame other;
    other.PrepareItemDropDown(0);
    EXPECT_EQ(description(other), asRead);
    EXPECT_EQ(rows(other), rows(*frame_));

    books::OpenCompanyFile(companyFile_)
        ->ExecuteFixed("UPDATE items SET sales_desc = 'Described anew' WHERE list_id = '" + std::string(kRemoteStart) +
                       "'");
    Door().PopulateInventoryItems();
    TTransactionItemsFrame third;
    third.PrepareItemDropDown(0);
    EXPECT_EQ(description(third), "Described anew");
    EXPECT_EQ(rows(third), rows(*frame_));
}

// A frame closed while its items are read takes them in nowhere and leaves
// the session's list filled.
TEST_F(TransactionItemsTest, AFrameClosedDuringTheReadIsSafe) {
    Door().GetInventoryItems()->SetFresh(false);
    frame_->PrepareItemDropDown(0);
    frame_.reset();
    WaitForBackgroundWork();
    EXPECT_TRUE(Door().GetInventoryItems()->IsFresh());
    EXPECT_GT(Door().GetInventoryItems()->GetCount(), 0);
}

TEST_F(TransactionItemsTest, RefusedRateKeepsTheCellInEdit) {
    TTaskDialogRecorder dialogs;
    frame_->show();
    PickAt(0, kRemoteStart);
    TGridView* view = frame_->ItemView();
    const QModelIndex cell = view->MapFromSource(Model().index(0, M::DisplayRateColumn));
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText("5%");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content, "You cannot use a percentage with inventory items.");
    EXPECT_EQ(view->indexWidget(cell), editor);
    EXPECT_EQ(Rate(0), "329.00");

    editor->setText("300");
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(Rate(0), "300.00");
    EXPECT_EQ(Amount(0), 300.0);
}

TEST_F(TransactionItemsTest, ChosenTaxCodeAndTheDefaultClass) {
    frame_->SetDefaultClassId("800000A3-1250000703");
    PickAt(0, kRemoteStart);
    EXPECT_EQ(Model().Text(0, M::ClassNameColumn), "Installation:Security");
    frame_->PrepareTaxCodeDropDown(0);
    frame_->ChooseTaxCode(0, kNotTaxable);
    EXPECT_EQ(Model().Text(0, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().Text(0, M::TaxCodeNameColumn), "Non");
    frame_->PrepareClassDropDown(0);
    frame_->ChooseClass(0, "800000A4-1250000704");
    EXPECT_EQ(Model().Text(0, M::ClassNameColumn), "Retail Sales");

    TibqSalesOrder order;
    SaveInto(order, TTransactionKind::WorkOrder);
    EXPECT_EQ(order.Item(0).ItemClassId, "800000A4-1250000704");
    EXPECT_EQ(order.Item(0).ItemTaxCodeId, kNotTaxable);
}

TEST_F(TransactionItemsTest, ScanIntoTheOpenItemPicker) {
    TTaskDialogRecorder dialogs;
    std::uint64_t now = 5000;
    frame_->SetScannerTickSource([&] { return now; });
    frame_->show();
    TGridView* view = frame_->ItemView();
    const QModelIndex cell = view->MapFromSource(Model().index(0, M::ItemNameColumn));
    view->setCurrentIndex(cell);
    view->edit(cell);
    QPointer<TPopupEdit> editor = qobject_cast<TPopupEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->DropDown();
    TGridView* tree = frame_->InventorySelect()->InventoryTreeList();
    for (const Qt::Key key : {Qt::Key_R, Qt::Key_S, Qt::Key_Minus, Qt::Key_2, Qt::Key_W, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(tree, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(tree, &release);
        now += 10;
    }
    QApplication::processEvents();
    EXPECT_TRUE(!editor || !editor->IsPoppedUp());
    EXPECT_EQ(Model().Text(0, M::ItemIdColumn), kRemoteStart);
    EXPECT_EQ(frame_->FocusedRow(), 1);
}

TEST_F(TransactionItemsTest, TaxCodeAndClassCellsDropDownTheirPickers) {
    frame_->show();
    PickAt(0, kRemoteStart);
    TGridView* view = frame_->ItemView();
    // Opens the cell's drop-down and chooses the entry of that id with Enter.
    auto choose = [&](int column, const std::function<void()>& select, const std::string& shot) {
        const QModelIndex cell = view->MapFromSource(Model().index(0, column));
        view->setCurrentIndex(cell);
        view->edit(cell);
        QPointer<TPopupEdit> editor = qobject_cast<TPopupEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->DropDown();
        ASSERT_TRUE(editor->IsPoppedUp());
        select();
        SaveWidgetShot(*editor->Popup(), shot);
        auto* grid = editor->Popup()->findChild<TGridView*>();
        ASSERT_NE(grid, nullptr);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        QApplication::processEvents();
        EXPECT_TRUE(!editor || !editor->IsPoppedUp());
    };
    choose(
        M::TaxCodeNameColumn, [&] { frame_->TaxCodeSelect()->SelectById(kNotTaxable); }, "line-items-tax-codes");
    EXPECT_EQ(Model().Text(0, M::TaxCodeIdColumn), kNotTaxable);
    EXPECT_EQ(Model().Text(0, M::TaxCodeNameColumn), "Non");
    choose(
        M::ClassNameColumn, [&] { frame_->ClassSelect()->SelectClass("800000A2-1250000702"); }, "line-items-classes");
    EXPECT_EQ(Model().Text(0, M::ClassIdColumn), "800000A2-1250000702");
    EXPECT_EQ(Model().Text(0, M::ClassNameColumn), "Installation:Audio");
    EXPECT_EQ(frame_->TaxCodeSelect()->parentWidget(), frame_.get());
    EXPECT_EQ(frame_->ClassSelect()->parentWidget(), frame_.get());
}

TEST_F(TransactionItemsTest, TabWrapsToTheNextRow) {
    frame_->show();
    TGridView* view = frame_->ItemView();
    const int last = view->header()->logicalIndex(view->header()->count() - 1);
    ASSERT_EQ(last, M::ItemTaxCodeIdColumn);
    frame_->FocusCell(0, M::TaxCodeNameColumn);
    view->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(view, &tab);
    // Closes the editor the move opened, then looks where the cursor went.
    const QModelIndex current = view->MapToSource(view->currentIndex());
    EXPECT_EQ(current.row(), 1);
    EXPECT_EQ(current.column(), M::QuantityColumn);
}

TEST_F(TransactionItemsTest, AKeyOnASelectedCellStartsItsEditWithThatCharacter) {
    frame_->show();
    // The editor makes the frame editable when it loads a document, which
    // switches the grid's editing off and on again.
    frame_->SetReadOnly(true);
    frame_->SetReadOnly(false);
    TGridView* view = frame_->ItemView();
    view->setFocus();
    for (const int column : {int(M::QuantityColumn), int(M::DescriptionColumn), int(M::ItemNameColumn)}) {
        SCOPED_TRACE(column);
        const QModelIndex cell = view->MapFromSource(Model().index(0, column));
        view->setCurrentIndex(cell);
        // The cell selected, its edit (if the move opened one) left.
        if (QWidget* opened = view->indexWidget(cell)) {
            emit view->itemDelegate()->closeEditor(opened, QAbstractItemDelegate::RevertModelCache);
        }
        QApplication::processEvents();
        ASSERT_EQ(view->indexWidget(cell), nullptr);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QApplication::sendEvent(view, &key);
        QWidget* editor = view->indexWidget(cell);
        ASSERT_NE(editor, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(editor->focusProxy() ? editor->focusProxy() : editor);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("7"));
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        QApplication::processEvents();
    }
}

TEST_F(TransactionItemsTest, ItemCellDropsDownThePickerAndEnterChooses) {
    TTaskDialogRecorder dialogs;
    frame_->show();
    PickAt(0, kLabor);
    ASSERT_FALSE(frame_->EnterCell(0, M::AmountColumn, "200"));
    PickAt(1, kDiscount);
    PickAt(2, kHeadUnitGroup);
    TGridView* view = frame_->ItemView();
    const QModelIndex cell = view->MapFromSource(Model().index(6, M::ItemNameColumn));
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<TPopupEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    // A stale item list is read again, on a worker while the picker is open
    // and says so, and the picker filled the first time.
    Door().GetInventoryItems()->SetFresh(false);
    logged_.clear();
    editor->DropDown();
    ASSERT_TRUE(editor->IsPoppedUp());
    EXPECT_TRUE(frame_->ItemsReading());
    WaitForBackgroundWork();
    EXPECT_FALSE(frame_->ItemsReading());
    ASSERT_TRUE(editor->IsPoppedUp());
    std::vector<std::string> operations;
    for (const std::string& name : logged_)
        operations.push_back(name.substr(name.find(':') + 1));
    EXPECT_EQ(operations,
              (std::vector<std::string>{"SchedulingData.PopulateInventoryItems", "InventorySelect.PopulateItems"}));
    frame_->InventorySelect()->SelectItem("80000E41-1251000041");
    SaveWidgetShot(*editor->Popup(), "line-items-item-picker");
    TGridView* tree = frame_->InventorySelect()->InventoryTreeList();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    EXPECT_TRUE(editor->IsPoppedUp()); // the key-up chooses
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &release);
    QApplication::processEvents();
    EXPECT_EQ(Model().Text(6, M::ItemNameColumn), "Remote Starts:Programming");
    EXPECT_EQ(Amount(6), 49.0);
    // The picker went back to the frame with the edit.
    EXPECT_EQ(frame_->InventorySelect()->parentWidget(), frame_.get());
    SaveWidgetShot(*frame_, "line-items-frame");
}

} // namespace
} // namespace torvane::test
