// Items and item groups against the package: the raw fill under qbXML 4.1
// with and without the custom fields, the kit fill without it, one item
// refreshed by its id, and the groups' lines.
#include <gtest/gtest.h>

#include <set>

#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Fills the item and group lists from the sample company behind the fixture and checks two things:
// the text of the request that went out and the fields read from the answer. Set-up binds both
// lists to one connection, after which a test fills a list with Populate and looks entries up by
// id. The request text is taken from the newest entry of the package's log, so it has to be
// checked before another call sends something. Tests of the older version lower the package's
// highest version before the connection they use has filled a list.
class BooksInventory : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        items_.SetConnection(&connection_);
        groups_.SetConnection(&connection_);
    }
    // A missing id fails the test but still yields the first item instead of indexing with -1, so
    // the remaining checks can run. The list must hold at least one item. The reference leads into
    // the list, so take it again after a refill.
    const TQBInventoryItem& Item(const std::string& id) {
        const std::int32_t index = items_.IndexOfListID(id);
        EXPECT_GE(index, 0) << id;
        return *items_.GetItem(index < 0 ? 0 : index);
    }
    // Returns a copy, so the text stays as it was when later requests are logged. At least one
    // request must have been logged.
    std::string LastRequestText() const { return local_->Package().RequestLog().back().Text; }

    // Declared before the lists and so destroyed after them: they are given its address, and their
    // items carry it too.
    TQBConnection connection_;
    TQBInventoryItemList items_;
    TQBInventoryGroupList groups_;
};

constexpr const char* kNavReceiver = "80000101-1263104401";
constexpr const char* kLoyaltyDiscount = "80000E24-1251000024";

TEST_F(BooksInventory, TheRawFillAsksForCustomFieldsOnlyWhenTold) {
    // Filled without the fields first and then with them on the same list, so the second fill has
    // to bring in what the first left out.
    items_.Populate(false);
    EXPECT_TRUE(items_.IsFresh());
    EXPECT_EQ(LastRequestText(), TQBInventoryItemList::RequestText(false));
    EXPECT_EQ(LastRequestText().find("OwnerID"), std::string::npos);
    EXPECT_TRUE(Item(kNavReceiver).CustomFields.empty());

    items_.Populate(true);
    // The closing tag is part of the searched text, which pins OwnerID as the last element of the
    // query, directly after the element list.
    EXPECT_NE(LastRequestText().find("<IncludeRetElement>TaxRate</IncludeRetElement><OwnerID>0</OwnerID>"
                                     "</ItemQueryRq>"),
              std::string::npos);
    const TQBInventoryItem& receiver = Item(kNavReceiver);
    // Asked for in lower case although the field is called UPC elsewhere: field names match in
    // either case.
    EXPECT_EQ(receiver.GetCustomField("upc"), "012345678905");
    EXPECT_EQ(receiver.GetCustomField("SyncState"), "") << "another owner's extension";
    EXPECT_EQ(receiver.Kind, "Inventory Part");
    EXPECT_EQ(receiver.GetDisplayName(), "Head Units:DDX-7700");
    EXPECT_EQ(receiver.ParentFullName, "Head Units");
    EXPECT_EQ(receiver.Price, 54900);
    EXPECT_EQ(receiver.PurchaseCost, 33800);
    EXPECT_EQ(receiver.QuantityOnHand, 6);
    EXPECT_EQ(receiver.SalesTaxCodeId, "80000001-1250000001");
    EXPECT_EQ(receiver.Connection, &connection_);
    EXPECT_TRUE(Item("80000C01-1252000001").GetCustomField("UPC").empty()) << "a category has no UPC";

    const TQBInventoryItem& discount = Item(kLoyaltyDiscount);
    EXPECT_EQ(discount.Kind, "Discount");
    // A discount's percentage is read into Rate and its Price stays 0, so a price of 0 alone does
    // not mean that the item is free.
    EXPECT_DOUBLE_EQ(discount.Rate, 10);
    EXPECT_EQ(discount.Price, 0);
    EXPECT_DOUBLE_EQ(Item("80000E01-1251000001").Rate, 6.25) << "a tax item's rate";
    EXPECT_EQ(items_.IndexOfListID("80000E16-1251000016"), -1) << "inactive items are not asked for";
    // An empty id finds nothing, rather than matching an entry that has no id.
    EXPECT_EQ(items_.IndexOfListID(""), -1);
}

TEST_F(BooksInventory, EveryKindIsReadAndSubItemsMayComeFirst) {
    items_.Populate(true);
    std::set<std::string> kinds;
    for (std::int32_t i = 0; i < items_.GetCount(); ++i)
        kinds.insert(items_.GetItem(i)->Kind);
    // The set drops repeats, so this counts distinct kinds. Twelve could still include Unknown,
    // which is why its absence is checked separately.
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_EQ(kinds.count("Unknown"), 0u);

    // Written with a lower-case e where the other ids have E, so the lookup has to ignore case.
    const std::int32_t programming = items_.IndexOfListID("80000e41-1251000041");
    const std::int32_t category = items_.IndexOfListID("80000C05-1252000005");
    ASSERT_GE(programming, 0);
    // The index of the sub-item is at least 0 here, so this also proves that the category was
    // found. Code that links items to parents cannot count on having met the parent already.
    EXPECT_LT(programming, category) << "a service sub-item before its stock parent";
    EXPECT_EQ(items_.GetItem(programming)->ParentId, "80000C05-1252000005");
    EXPECT_EQ(Item("80000E43-1251000043").GetCustomField("UPC"), "856123004417");
}

TEST_F(BooksInventory, WithoutQBXML41TheKitSearchGivesTheSameItems) {
    items_.Populate(false);
    const std::int32_t rawCount = items_.GetCount();
    const TQBInventoryItem raw = Item(kNavReceiver);

    local_->Package().SetHighestVersion("4.0");
    // A new connection, made after the version was lowered, cannot carry over what connection_
    // learned while filling the raw list.
    TQBConnection older;
    older.SetConnectionString(LocalConnection());
    TQBInventoryItemList kit;
    kit.SetConnection(&older);
    kit.Populate(true);
    EXPECT_TRUE(kit.IsFresh());
    // Custom fields were asked for, yet the request has no element list: this shows that the fill
    // took the other route.
    EXPECT_EQ(local_->Package().RequestLog().back().Text.find("IncludeRetElement"), std::string::npos);
    ASSERT_EQ(kit.GetCount(), rawCount);
    const TQBInventoryItem& read = *kit.GetItem(kit.IndexOfListID(kNavReceiver));
    EXPECT_EQ(read.Kind, raw.Kind);
    EXPECT_EQ(read.FullName, raw.FullName);
    EXPECT_EQ(read.Price, raw.Price);
    EXPECT_EQ(read.QuantityOnHand, raw.QuantityOnHand);
}

TEST_F(BooksInventory, AnItemIsRefreshedByItsId) {
    // The new entry belongs to the list and already has its connection, which the refresh needs to
    // send its query.
    TQBInventoryItem* item = items_.AddItem();
    EXPECT_EQ(item->Connection, &connection_);
    item->RefreshByListID(kNavReceiver);
    EXPECT_EQ(LastRequestText(), TQBInventoryItem::RefreshRequestText(kNavReceiver));
    EXPECT_EQ(item->ListID, kNavReceiver);
    EXPECT_EQ(item->Name, "DDX-7700");
    // The list finds the id that the refresh has just written into its only entry, without being
    // filled itself.
    EXPECT_EQ(items_.IndexOfListID(kNavReceiver), 0);
    // This query goes out under 4.0 even though the package is not held to that version here.
    EXPECT_EQ(local_->Package().RequestLog().back().Version, "4.0");
}

TEST_F(BooksInventory, AGroupKeepsItsLinesInOrder) {
    groups_.Populate();
    EXPECT_TRUE(groups_.IsFresh());
    EXPECT_EQ(LastRequestText(), TQBInventoryGroupList::RequestText(true));
    ASSERT_EQ(groups_.GetCount(), 3);
    const TQBInventoryGroup* package = groups_.GetItem(1);
    EXPECT_EQ(package->Name, "Remote Start Package");
    EXPECT_EQ(package->ListID, "80000E31-1251000031");
    ASSERT_EQ(package->Lines.GetCount(), 3);
    EXPECT_EQ(package->Lines.GetItem(0)->ItemId, "80000104-1263104404");
    EXPECT_EQ(package->Lines.GetItem(0)->ItemFullName, "Remote Starts:RS-2W");
    EXPECT_EQ(package->Lines.GetItem(1)->ItemFullName, "Remote Start Install");
    EXPECT_EQ(package->Lines.GetItem(2)->ItemFullName, "Shop Supplies");
    const TQBInventoryGroup* headUnit = groups_.GetItem(0);
    EXPECT_EQ(headUnit->Lines.GetItem(3)->Quantity, 2);
}

TEST_F(BooksInventory, WithoutQBXML41TheGroupRequestHasNoElementList) {
    // No list has been filled over connection_ yet, so it can be used as it is, unlike in the kit
    // test above.
    local_->Package().SetHighestVersion("4.0");
    groups_.Populate();
    EXPECT_EQ(LastRequestText(), TQBInventoryGroupList::RequestText(false));
    EXPECT_EQ(LastRequestText().find("IncludeRetElement"), std::string::npos);
    ASSERT_EQ(groups_.GetCount(), 3);
    EXPECT_EQ(groups_.GetItem(2)->Lines.GetCount(), 1);
    EXPECT_EQ(groups_.GetItem(2)->Lines.GetItem(0)->Quantity, 3);
}

TEST_F(BooksInventory, AFailedFillLeavesTheListStale) {
    // Asks the version question ahead of the injected error, which keeps it apart from the query
    // that is to fail.
    connection_.SupportsQBXML41();
    local_->Package().InjectError("ItemQueryRq", 3100, "The company file failed.");
    EXPECT_THROW(items_.Populate(true), EIBizQB);
    EXPECT_FALSE(items_.IsFresh());
    // The list was empty before, so 0 shows that the failed fill left nothing half read.
    EXPECT_EQ(items_.GetCount(), 0);
    local_->Package().InjectError("ItemGroupQueryRq", 3100, "The company file failed.");
    EXPECT_THROW(groups_.Populate(), EIBizQB);
    EXPECT_FALSE(groups_.IsFresh());
}

} // namespace
} // namespace torvane::test
