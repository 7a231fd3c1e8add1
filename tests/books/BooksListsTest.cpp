// The accounting list family against the package: every list fills from its
// search, the price levels only under qbXML 4.1, the installers' 817 is
// absorbed, and the entries read their references.
#include <gtest/gtest.h>

#include <functional>

#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBLists.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Fills each kind of accounting list from the sample company over one local connection, then
// checks how many entries came, which requests were sent and what the entries hold. Fill carries
// the steps most tests share and insists that the list is fresh afterwards. Tests that expect a
// failure, or that pass a date range, therefore bind and populate their lists by hand. Each test
// makes its own lists, so nothing read in one test is left over for the next.
class BooksLists : public BooksTest {
public:
    // Binds and fills the list; returns its count.
    template <class List> std::int32_t Fill(List& list) {
        // The connection has to be set before Populate, which sends its query over it. The list is
        // given the address, so it must not be used after the fixture is gone.
        list.SetConnection(&connection_);
        list.Populate();
        EXPECT_TRUE(list.IsFresh());
        return list.GetCount();
    }

protected:
    // The base set-up runs first, because the connection string describes the server that it
    // prepares.
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
    }

    TQBConnection connection_;
};

TEST_F(BooksLists, EveryListFillsFromItsSearch) {
    struct TCase {
        const char* Name;
        // Each list is a type of its own, so the table holds functions that make one and fill it.
        // They reach the fixture through a reference to the base class, which is why Fill is
        // public: a test's class could not call a protected member that way.
        std::function<std::int32_t(BooksLists&)> Count;
        std::int32_t Expected; // -1: some
        const char* Request;
    };
    const TCase cases[] = {
        {"date-driven terms",
         [](BooksLists& t) {
             TQBDateDrivenTermList l;
             return t.Fill(l);
         },
         1, "DateDrivenTermsQueryRq"},
        {"standard terms",
         [](BooksLists& t) {
             TQBStandardTermList l;
             return t.Fill(l);
         },
         4, "StandardTermsQueryRq"},
        {"sales reps",
         [](BooksLists& t) {
             TQBSalesRepList l;
             return t.Fill(l);
         },
         -1, "SalesRepQueryRq"},
        {"tax codes",
         [](BooksLists& t) {
             TQBSalesTaxCodeList l;
             return t.Fill(l);
         },
         -1, "SalesTaxCodeQueryRq"},
        {"sales taxes",
         [](BooksLists& t) {
             TQBItemSalesTaxList l;
             return t.Fill(l);
         },
         4, "ItemSalesTaxQueryRq"}, // three items and a group
        {"messages",
         [](BooksLists& t) {
             TQBCustomerMessageList l;
             return t.Fill(l);
         },
         -1, "CustomerMsgQueryRq"},
        {"payment methods",
         [](BooksLists& t) {
             TQBPaymentMethodList l;
             return t.Fill(l);
         },
         -1, "PaymentMethodQueryRq"},
        {"customer types",
         [](BooksLists& t) {
             TQBCustomerTypeList l;
             return t.Fill(l);
         },
         -1, "CustomerTypeQueryRq"},
        {"price levels",
         [](BooksLists& t) {
             // This gives two entries only because the package is left at its usual version; held
             // to 4.0, the same list comes back empty.
             TQBPriceLevelList l;
             return t.Fill(l);
         },
         2, "PriceLevelQueryRq"},
        {"ship methods",
         [](BooksLists& t) {
             TQBShipMethodList l;
             return t.Fill(l);
         },
         3, "ShipMethodQueryRq"},
        {"classes",
         [](BooksLists& t) {
             TQBClassList l;
             return t.Fill(l);
         },
         5, "ClassQueryRq"},
        {"employees",
         [](BooksLists& t) {
             TQBEmployeeList l;
             return t.Fill(l);
         },
         -1, "EmployeeQueryRq"},
    };
    for (const TCase& c : cases) {
        const std::int32_t count = c.Count(*this);
        // A negative expectation leaves the exact number open, but an empty list still fails,
        // since it would mean that nothing was read.
        if (c.Expected < 0)
            EXPECT_GT(count, 0) << c.Name;
        else
            EXPECT_EQ(count, c.Expected) << c.Name;
        // One request of the list's own type: this catches a list filled from another list's
        // search as well as one that asks twice.
        EXPECT_EQ(CountRequests(c.Request), 1) << c.Name;
    }
}

TEST_F(BooksLists, PriceLevelsNeedQBXML41) {
    local_->Package().SetHighestVersion("4.0");
    TQBPriceLevelList levels;
    // An entry is put in by hand first, so the count of 0 proves that Populate clears the list
    // even when it sends no query.
    levels.Add()->Name = "typed in";
    EXPECT_EQ(Fill(levels), 0);
    EXPECT_EQ(CountRequests("PriceLevelQueryRq"), 0);
}

TEST_F(BooksLists, EntriesReadTheirReferencesAndNumbers) {
    TQBSalesRepList reps;
    // Stops here on an empty list, for which the loop below would pass without checking anything.
    ASSERT_GT(Fill(reps), 0);
    for (std::int32_t i = 0; i < reps.GetCount(); ++i) {
        const TQBSalesRep* rep = reps.GetItem(i);
        EXPECT_FALSE(rep->FullName.empty());
        EXPECT_NE(rep->FullName, rep->Initials) << "the entity's name, not the initials";
        EXPECT_FALSE(rep->Initials.empty());
    }

    // The items, then the groups with their members' rates together, so a
    // group can be chosen wherever an item can.
    TQBItemSalesTaxList taxes;
    ASSERT_EQ(Fill(taxes), 4);
    EXPECT_EQ(CountRequests("ItemSalesTaxGroupQueryRq"), 1);
    EXPECT_EQ(taxes.GetItem(0)->Name, "IL State");
    EXPECT_DOUBLE_EQ(taxes.GetItem(0)->TaxRate, 6.25);
    EXPECT_EQ(taxes.GetItem(0)->TaxVendorFullName, "Illinois Department of Revenue");
    EXPECT_FALSE(taxes.GetItem(0)->IsGroup);
    // The three single taxes take indexes 0 to 2, so the group comes last, at 3.
    const TQBItemSalesTax& group = *taxes.GetItem(3);
    EXPECT_TRUE(group.IsGroup);
    EXPECT_EQ(group.Name, "Springfield");
    EXPECT_DOUBLE_EQ(group.TaxRate, 7.25);
    // A group has no vendor of its own, but it does need an id, since taxes are chosen by id.
    EXPECT_TRUE(group.TaxVendorFullName.empty());
    EXPECT_FALSE(group.ListID.empty());
    // Both ids are passed in, and the result is the single tax's 6.25, not 6.25 + 7.25 = 13.5.
    // Adding a group's rate as well could count its members twice.
    EXPECT_DOUBLE_EQ(CombinedTaxRate({taxes.GetItem(0)->ListID, group.ListID}, taxes), 6.25)
        << "a group adds nothing to another";

    TQBStandardTermList terms;
    Fill(terms);
    // The term is looked up by name, so the test does not depend on the order of the list; -1
    // remains if it is not there.
    std::int32_t net30 = -1;
    for (std::int32_t i = 0; i < terms.GetCount(); ++i)
        if (terms.GetItem(i)->Name == "1% 10 Net 30")
            net30 = i;
    ASSERT_GE(net30, 0);
    // The name spells out the numbers: 1 percent off when paid within 10 days, otherwise the full
    // amount is due in 30.
    EXPECT_EQ(terms.GetItem(net30)->DueDays, 30);
    EXPECT_EQ(terms.GetItem(net30)->DiscountDays, 10);
    EXPECT_DOUBLE_EQ(terms.GetItem(net30)->DiscountPercent, 1);

    TQBDateDrivenTermList dated;
    Fill(dated);
    // The sample has a single date-driven term, so index 0 can only be that one.
    EXPECT_EQ(dated.GetItem(0)->DayOfMonthDue, 15);
    EXPECT_EQ(dated.GetItem(0)->DueNextMonthDays, 5);
}

TEST_F(BooksLists, AClassWithAParentKnowsItAndIsFoundByIdInAnyCase) {
    TQBClassList classes;
    Fill(classes);
    // The id is given with a lower-case a, while the parent's id below is read back with a capital
    // A.
    const std::int32_t audio = classes.IndexOfListID("800000a2-1250000702");
    ASSERT_GE(audio, 0);
    const TQBClass* entry = classes.GetItem(audio);
    EXPECT_EQ(entry->FullName, "Installation:Audio");
    EXPECT_EQ(entry->Name, "Audio");
    // Counts the levels above the entry: Installation:Audio has one, and a class at the top has 0.
    EXPECT_EQ(entry->Sublevel, 1);
    EXPECT_EQ(entry->Parent.ListID, "800000A1-1250000701");
    EXPECT_EQ(entry->Parent.FullName, "Installation");
    const TQBClass* top = classes.GetItem(classes.IndexOfListID("800000A1-1250000701"));
    EXPECT_EQ(top->Sublevel, 0);
    // A class at the top has an empty parent id, which is how code can tell it from a sub-class.
    EXPECT_TRUE(top->Parent.ListID.empty());
    EXPECT_EQ(classes.IndexOfListID("800000FF-1250000799"), -1);
}

TEST_F(BooksLists, WorkOrdersOfADateRangeAreFoundByTxnID) {
    TQBSalesOrderList orders;
    orders.SetConnection(&connection_);
    orders.Populate(ISOToDateTime("2000-01-01"), ISOToDateTime("2099-12-31"));
    ASSERT_GT(orders.GetCount(), 0);
    const std::string& id = orders.GetItem(orders.GetCount() - 1)->TxnId();
    // Searches for the last order by its id in lower case, so a lookup that merely returned the
    // first entry would fail whenever there are several.
    EXPECT_EQ(orders.IndexOfTxnID(LowerCaseAscii(id)), orders.GetCount() - 1);
    EXPECT_EQ(orders.IndexOfTxnID("FFFF-0000000000"), -1);
    // Both ends of the range go out as plain dates without a time, the start before the end.
    EXPECT_NE(local_->Package().RequestLog().back().Text.find(
                  "<TxnDateRangeFilter><FromTxnDate>2000-01-01</FromTxnDate><ToTxnDate>2099-12-31</ToTxnDate>"),
              std::string::npos);

    // A range without orders must give an empty list and not throw.
    orders.Populate(ISOToDateTime("1990-01-01"), ISOToDateTime("1990-01-31"));
    EXPECT_EQ(orders.GetCount(), 0) << "only the last range's orders";
    EXPECT_EQ(orders.IndexOfTxnID(id), -1);
}

TEST_F(BooksLists, TheInstallersSearchAbsorbs817AndNothingElse) {
    // The version question is asked before an error is injected, so it stays apart from the
    // searches that are to fail.
    connection_.SupportsQBXML41();
    TQBEmployeeList employees;
    employees.SetConnection(&connection_);
    local_->Package().InjectError("EmployeeQueryRq", 817, "There are no employees.");
    employees.Populate();
    EXPECT_EQ(employees.GetCount(), 0);
    // The absorbed 817 counts as a successful fill: the list is fresh and simply has no entries.
    EXPECT_TRUE(employees.IsFresh());

    // The list is still fresh from the fill above, so this also shows that a failed refill takes
    // that mark away.
    local_->Package().InjectError("EmployeeQueryRq", 3100, "The company file failed.");
    EXPECT_THROW(employees.Populate(), EIBizQB);
    EXPECT_FALSE(employees.IsFresh());

    TQBClassList classes;
    classes.SetConnection(&connection_);
    // The same code and message as before, now given to another list's search, where it must come
    // out as an error.
    local_->Package().InjectError("ClassQueryRq", 817, "There are no employees.");
    EXPECT_THROW(classes.Populate(), EIBizQB) << "only the installers' search absorbs it";
    EXPECT_FALSE(classes.IsFresh());
}

} // namespace
} // namespace torvane::test
