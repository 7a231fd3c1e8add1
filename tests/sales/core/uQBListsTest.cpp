// The accounting lists over answers a test writes: values that cannot be
// read fail the fill and keep the entries read before, answers without Ret
// elements give empty fresh lists, and Ret elements the item kinds do not
// know.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sales/core/CustomerListRead.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"

namespace torvane {
namespace {

// Answers the version probe with success and every other request with the
// answer set for it.
class TScriptedPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        // The probe is answered but not recorded, so a test that expects exactly one request
        // counts only its own query.
        if (request.find("<CompanyQueryRq") != std::string::npos)
            return Response("CompanyQueryRs", "<CompanyRet><CompanyName>Demo</CompanyName></CompanyRet>");
        requests.push_back(request);
        return answer;
    }
    static std::string Response(const std::string& name, const std::string& rets) {
        return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + name + " statusCode=\"0\" statusSeverity=\"Info\">" +
               rets + "</" + name + "></QBXMLMsgsRs></QBXML>";
    }
    std::vector<std::string> requests;
    std::string answer;
};

// These header texts all convert, so a conversion error in a Ret built on them comes from the
// field put after them.
constexpr const char* kHeader =
    "<ListID>L1</ListID><TimeCreated>2020-01-02T03:04:05</TimeCreated><TimeModified>2020-01-02T03:04:05"
    "</TimeModified><IsActive>true</IsActive>";

class AccountingLists : public ::testing::Test {
protected:
    void SetUp() override {
        // The package is registered for the whole process, not for this connection. It has to be
        // in place before the first fill, and TearDown takes it out again so that the next test
        // does not meet it.
        RegisterQBLocalPackage(package_);
        connection_.SetConnectionString("ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\"");
    }
    void TearDown() override { RegisterQBLocalPackage(nullptr); }

    // Shared with the registration, while the fixture keeps its own pointer to set answers and
    // look at the requests.
    std::shared_ptr<TScriptedPackage> package_ = std::make_shared<TScriptedPackage>();
    TQBConnection connection_;
};

TEST_F(AccountingLists, AValueThatCannotBeReadFailsTheFillAndKeepsTheEntriesBefore) {
    struct TCase {
        const char* Name;
        std::string Response;
        // The fill leaves by an exception, so count and freshness come back through references,
        // not as a result.
        std::function<void(TQBConnection&, std::int32_t& count, bool& fresh)> Fill;
    };
    // Builds three Rets in the order good, bad, good. The count after the failure then tells the
    // outcomes apart: 1 means that reading stopped at the bad Ret and dropped it, while 2 would
    // mean that the bad one was kept or was skipped and the third read.
    const auto three = [](const std::string& response, const std::string& ret, const std::string& good,
                          const std::string& bad) {
        return TScriptedPackage::Response(response, "<" + ret + ">" + kHeader + good + "</" + ret + "><" + ret + ">" +
                                                        kHeader + bad + "</" + ret + "><" + ret + ">" + kHeader + good +
                                                        "</" + ret + ">");
    };
    // The list comes as a shared pointer because std::function needs a callable it can copy. The
    // captured pointer also keeps the list alive for as long as its case exists.
    const auto fill = [](auto list) {
        return [list](TQBConnection& connection, std::int32_t& count, bool& fresh) mutable {
            list->SetConnection(&connection);
            try {
                list->Populate();
            } catch (...) {
                // The state is taken while the exception is in flight, which is then thrown on so
                // that EXPECT_THROW still sees it.
                count = list->GetCount();
                fresh = list->IsFresh();
                throw;
            }
        };
    };
    const TCase cases[] = {
        {"tax code",
         three("SalesTaxCodeQueryRs", "SalesTaxCodeRet", "<IsTaxable>true</IsTaxable>", "<IsTaxable>maybe</IsTaxable>"),
         fill(std::make_shared<TQBSalesTaxCodeList>())},
        {"sales tax",
         three("ItemSalesTaxQueryRs", "ItemSalesTaxRet", "<TaxRate>6.25</TaxRate>", "<TaxRate>6,25</TaxRate>"),
         fill(std::make_shared<TQBItemSalesTaxList>())},
        {"class", three("ClassQueryRs", "ClassRet", "<Sublevel>0</Sublevel>", "<Sublevel>1.5</Sublevel>"),
         fill(std::make_shared<TQBClassList>())},
        {"item quantity",
         three("ItemQueryRs", "ItemInventoryRet", "<QuantityOnHand>2</QuantityOnHand>",
               "<QuantityOnHand>lots</QuantityOnHand>"),
         [](TQBConnection& connection, std::int32_t& count, bool& fresh) {
             // Populate takes an argument for items, so the shared helper above does not fit and
             // the list is made here.
             TQBInventoryItemList items;
             items.SetConnection(&connection);
             try {
                 items.Populate(true);
             } catch (...) {
                 count = items.GetCount();
                 fresh = items.IsFresh();
                 throw;
             }
         }},
        {"item amount beyond the amount limit",
         three("ItemQueryRs", "ItemServiceRet", "<SalesPrice>12.50</SalesPrice>",
               "<SalesOrPurchase><Price>10000000000000.00</Price></SalesOrPurchase>"),
         [](TQBConnection& connection, std::int32_t& count, bool& fresh) {
             // The good Ret gives its amount in SalesPrice, the bad one in a Price nested under
             // SalesOrPurchase. The bad text is a well-formed number, so this case covers the
             // range check and not the parsing.
             TQBInventoryItemList items;
             items.SetConnection(&connection);
             try {
                 items.Populate(false);
             } catch (...) {
                 count = items.GetCount();
                 fresh = items.IsFresh();
                 throw;
             }
         }},
        {"customer balance",
         three("CustomerQueryRs", "CustomerRet", "<Balance>1.00</Balance>", "<Balance>one</Balance>"),
         [](TQBConnection& connection, std::int32_t& count, bool& fresh) {
             // The cache fills a slice as part of the lookup, so the error comes out of
             // GetStartsWithCache. Count and freshness are those of the slice's customers, not of
             // the cache.
             TQBCustomerCacheList cache;
             cache.SetConnection(&connection);
             try {
                 cache.GetStartsWithCache("B");
             } catch (...) {
                 // The answer came: the new slice holds what was read.
                 EXPECT_EQ(cache.GetCount(), 1);
                 count = cache.GetItem(0)->Customers.GetCount();
                 fresh = cache.GetItem(0)->Customers.IsFresh();
                 throw;
             }
         }},
    };
    for (const TCase& c : cases) {
        package_->answer = c.Response;
        // Both start values differ from the expected ones, so a fill that never reached its
        // handler fails the checks below.
        std::int32_t count = -1;
        bool fresh = true;
        EXPECT_THROW(c.Fill(connection_, count, fresh), EConvertError) << c.Name;
        EXPECT_EQ(count, 1) << c.Name;
        EXPECT_FALSE(fresh) << c.Name;
    }
}

TEST_F(AccountingLists, AnAnswerWithoutRetsGivesAnEmptyFreshList) {
    package_->answer = TScriptedPackage::Response("ShipMethodQueryRs", "");
    TQBShipMethodList methods;
    methods.SetConnection(&connection_);
    // An entry from before the fill: an answer without Rets has to remove it, not leave the old
    // list standing.
    methods.Add()->Name = "typed in";
    methods.Populate();
    EXPECT_EQ(methods.GetCount(), 0);
    EXPECT_TRUE(methods.IsFresh());

    package_->answer = TScriptedPackage::Response("ItemQueryRs", "");
    TQBInventoryItemList items;
    items.SetConnection(&connection_);
    items.Populate(false);
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_TRUE(items.IsFresh());

    package_->answer = TScriptedPackage::Response("CustomerQueryRs", "");
    TQBCustomerCacheList cache;
    cache.SetConnection(&connection_);
    // A letter without customers still gets a slice, and that slice is fresh. An empty result is
    // thus told apart from one that was never read.
    const TQBCustomerCache* q = cache.GetStartsWithCache("Q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Customers.GetCount(), 0);
    EXPECT_TRUE(q->Customers.IsFresh());
}

// The cache's letter index over every slice: a refill of a stale slice
// replaces its customers, customers added from a save join their letter,
// and a customer read again under a new name moves to its new letter.
std::string CustomerRet(const std::string& id, const std::string& name) {
    return "<CustomerRet><ListID>" + id + "</ListID><Name>" + name + "</Name><FullName>" + name +
           "</FullName><IsActive>true</IsActive></CustomerRet>";
}

using TIds = std::vector<std::string>;

// Keeps the order of its input, so comparing the ids also checks how the customers are sorted.
TIds IdsOf(const std::vector<TQBCustomer*>& customers) {
    TIds listed;
    for (const TQBCustomer* customer : customers)
        listed.push_back(customer->ListID);
    return listed;
}

TEST_F(AccountingLists, TheCustomersOfALetterFollowTheCache) {
    const auto ret = CustomerRet;
    const auto ids = IdsOf;
    TQBCustomerCacheList cache;
    cache.SetConnection(&connection_);
    package_->answer = TScriptedPackage::Response("CustomerQueryRs", ret("b1", "Baker") + ret("b2", "Brown"));
    cache.GetStartsWithCache("B");
    EXPECT_EQ(ids(cache.CustomersOfLetter("B")), (TIds{"b1", "b2"}));

    // Adding through the slice, not through the cache, has to reach the cache's letter index as
    // well.
    TQBCustomerCache* slice = cache.GetCacheForName("Bell");
    ASSERT_NE(slice, nullptr);
    slice->Customers.AddAndRead(ret("b3", "Bell"));
    // The order is by name, not by arrival: Bell, added last, stands between Baker and Brown. The
    // lower-case "b" finds the same letter.
    EXPECT_EQ(ids(cache.CustomersOfLetter("b")), (TIds{"b1", "b3", "b2"}));
    // A name that begins with a digit is listed under "...".
    cache.GetCacheForName("1st")->Customers.AddAndRead(ret("d1", "1st Audio"));
    EXPECT_EQ(ids(cache.CustomersOfLetter("...")), TIds{"d1"});

    // The customer keeps its id and changes its name, so the index has to drop it from B before
    // listing it under A.
    cache.ReadAgain(*cache.FindCustomer("b1"), ret("b1", "Abbott"));
    EXPECT_EQ(ids(cache.CustomersOfLetter("A")), TIds{"b1"});
    EXPECT_EQ(ids(cache.CustomersOfLetter("B")), (TIds{"b3", "b2"}));

    // Stale: the slice is read again and holds only the answer.
    cache.SetTimeOut(0);
    package_->answer = TScriptedPackage::Response("CustomerQueryRs", ret("b5", "Bishop"));
    // With a time-out of 0 the slice is stale at once, so this lookup sends a request instead of
    // using the customers it holds.
    cache.GetStartsWithCache("B");
    EXPECT_EQ(ids(cache.CustomersOfLetter("B")), TIds{"b5"});
    // Although listed under A, b1 was still held by the slice for B, so the refill of that slice
    // removed it from the index too.
    EXPECT_TRUE(cache.CustomersOfLetter("A").empty());
    // Only the slice asked for is read again; the customers of the others stay.
    EXPECT_EQ(ids(cache.CustomersOfLetter("...")), TIds{"d1"});
}

// A cache read elsewhere (on a worker) taken in whole: slices, index and the
// whole-list mark change places, and later adds to each cache's slices reach
// that cache's own index.
TEST_F(AccountingLists, ACacheTakenInWholeKeepsEachIndexWithItsSlices) {
    TQBCustomerCacheList read;
    // No connection is set, so no request can go out: GetCacheForName makes the slice and the text
    // given to AddAndRead fills it.
    read.GetCacheForName("Baker")->Customers.AddAndRead(CustomerRet("b1", "Baker"));
    read.SetHoldsEveryCustomer(true);
    TQBCustomerCacheList cache;
    cache.GetCacheForName("Cole")->Customers.AddAndRead(CustomerRet("c1", "Cole"));
    EXPECT_NE(cache.Serial(), read.Serial());
    // Only a difference is checked after the take, so nothing here relies on how far the counter
    // moves.
    const std::uint64_t changes = cache.Changes();

    // This is an exchange, not a copy: afterwards "read" holds Cole and no longer has the
    // whole-list mark.
    cache.TakeFrom(read);
    EXPECT_TRUE(cache.HoldsEveryCustomer());
    EXPECT_FALSE(read.HoldsEveryCustomer());
    EXPECT_NE(cache.Changes(), changes);
    EXPECT_EQ(IdsOf(cache.CustomersOfLetter("B")), TIds{"b1"});
    EXPECT_TRUE(cache.CustomersOfLetter("C").empty());
    EXPECT_EQ(cache.FindCustomer("c1"), nullptr);
    // Customer ids are found without regard to case.
    EXPECT_NE(cache.FindCustomer("B1"), nullptr);
    EXPECT_EQ(IdsOf(read.CustomersOfLetter("C")), TIds{"c1"});

    // Adds after the exchange show which index each slice reports to. A slice still tied to its
    // former cache would list Bell in "read" and Cox in "cache".
    cache.GetCacheForName("Bell")->Customers.AddAndRead(CustomerRet("b2", "Bell"));
    read.GetCacheForName("Cox")->Customers.AddAndRead(CustomerRet("c2", "Cox"));
    EXPECT_EQ(IdsOf(cache.CustomersOfLetter("B")), (TIds{"b1", "b2"}));
    EXPECT_TRUE(cache.CustomersOfLetter("C").empty());
    EXPECT_EQ(IdsOf(read.CustomersOfLetter("C")), (TIds{"c1", "c2"}));
    EXPECT_TRUE(read.CustomersOfLetter("B").empty());
}

// The whole list taken in is fresh for the cache's own time-out from the take
// (whatever the reading cache's), stale after it, fresh again at the next
// take; a cache that never took the whole list is never "stale".
TEST_F(AccountingLists, AWholeListTakenInGoesStaleAfterTheCachesTimeOut) {
    class TManualClock : public IQBClock {
    public:
        std::int64_t NowMilliseconds() const override { return now; }
        std::int64_t now = 5000;
    } clock;
    TQBCustomerCacheList cache(clock);
    cache.SetTimeOut(1000);
    // Without a whole list there is nothing to go stale, so the answer is false and not true.
    EXPECT_FALSE(cache.EveryCustomerStale());
    // The reading cache gets a time-out of 1 ms and does not use the manual clock. Were its
    // settings carried over with the list, the check at 999 ms would not depend on the 1000 ms set
    // above.
    const auto take = [&] {
        TQBCustomerCacheList read;
        read.SetTimeOut(1);
        read.GetCacheForName("Baker")->Customers.AddAndRead(CustomerRet("b1", "Baker"));
        read.SetHoldsEveryCustomer(true);
        cache.TakeFrom(read);
    };
    take();
    EXPECT_FALSE(cache.EveryCustomerStale());
    // The limit is exclusive here too: taken at 5000, the list is fresh at 5999 and stale at 6000.
    clock.now += 999;
    EXPECT_FALSE(cache.EveryCustomerStale());
    clock.now += 1;
    EXPECT_TRUE(cache.EveryCustomerStale());
    // Going stale clears neither the mark nor the customers, so callers have to ask for staleness
    // separately.
    EXPECT_TRUE(cache.HoldsEveryCustomer()) << "still shown while it is read again";
    EXPECT_EQ(cache.CustomersOfLetter("B").size(), 1u);
    take();
    EXPECT_FALSE(cache.EveryCustomerStale());
    // The clock has not moved since the second take, so the new limit of 10 ms ends at 6010.
    cache.SetTimeOut(10);
    clock.now += 10;
    EXPECT_TRUE(cache.EveryCustomerStale()) << "a shorter time-out applies to the list taken";
}

// The whole list in one request for active customers without a name filter,
// placed by the letter of the full name (a job with its customer, a name
// without a letter with the names before "A"), every slice fresh; a stop
// asked for before the answer is read leaves the cache empty.
TEST_F(AccountingLists, EveryCustomerReadInOneRequestAndPlacedByLetter) {
    // The answer is not in letter order, and the job's own name begins with A while its full name
    // begins with B, so placing by the wrong field would show.
    package_->answer = TScriptedPackage::Response(
        "CustomerQueryRs", CustomerRet("d1", "4x4 Shop") + CustomerRet("b1", "Baker") +
                               "<CustomerRet><ListID>j1</ListID><Name>Audio</Name><FullName>Baker:Audio</FullName>"
                               "<ParentRef><ListID>b1</ListID></ParentRef></CustomerRet>" +
                               CustomerRet("c1", "cole"));
    const TCustomerListSource source = TCustomerListSource::Of(connection_);
    const std::unique_ptr<TQBCustomerCacheList> cache = ReadEveryCustomer(source);
    ASSERT_EQ(package_->requests.size(), 1u);
    const std::string& request = package_->requests[0];
    // The two elements are searched for as direct neighbours, so anything put between the status
    // and the field list would fail this. The search for "Filter>" then rules out a name filter
    // elsewhere in the request.
    EXPECT_NE(request.find("<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><IncludeRetElement>"),
              std::string::npos)
        << request;
    EXPECT_EQ(request.find("Filter>"), std::string::npos) << request;
    EXPECT_TRUE(cache->HoldsEveryCustomer());
    // The job follows its customer under B, because "Baker:Audio" sorts after "Baker".
    EXPECT_EQ(IdsOf(cache->CustomersOfLetter("B")), (TIds{"b1", "j1"}));
    EXPECT_EQ(IdsOf(cache->CustomersOfLetter("C")), TIds{"c1"});
    EXPECT_EQ(IdsOf(cache->CustomersOfLetter("...")), TIds{"d1"});
    // Slices exist only where customers were placed: B, C and the names before A.
    ASSERT_EQ(cache->GetCount(), 3);
    for (std::int32_t at = 0; at < cache->GetCount(); ++at)
        EXPECT_TRUE(cache->GetItem(at)->Customers.IsFresh()) << at;
    // A slice covers its whole letter, so a name that is not in the list leads to the same slice.
    EXPECT_EQ(cache->GetCacheForName("Bolt"), cache->GetCacheForName("Baker"));
    EXPECT_EQ(cache->GetCacheForName("4x4")->RangeEnd, "A");

    std::stop_source stop;
    // The stop is requested before the call, so the outcome does not depend on timing. The result
    // is an empty cache and not a null pointer, and it does not claim to hold every customer.
    stop.request_stop();
    const std::unique_ptr<TQBCustomerCacheList> stopped = ReadEveryCustomer(source, stop.get_token());
    EXPECT_EQ(stopped->GetCount(), 0);
    EXPECT_FALSE(stopped->HoldsEveryCustomer());
}

// Terms are lenient where the lists above fail: an empty text, "x" and "n/a" all load as 0 without
// an exception.
TEST_F(AccountingLists, TermsReadNumbersThatAreNoneAsZero) {
    TibqQBObject object;
    object.SetQBResponseAggregate(std::string("<StandardTermsRet>") + kHeader +
                                  "<Name>Net</Name><StdDueDays></StdDueDays><StdDiscountDays>x</StdDiscountDays>"
                                  "<DiscountPct>n/a</DiscountPct></StandardTermsRet>");
    TQBStandardTerm term;
    // A value left from before shows that an unreadable number overwrites the field with 0 and
    // does not keep the old one.
    term.DueDays = 7;
    term.LoadFromObject(object);
    EXPECT_EQ(term.Name, "Net");
    EXPECT_EQ(term.DueDays, 0);
    EXPECT_EQ(term.DiscountDays, 0);
    EXPECT_EQ(term.DiscountPercent, 0);
}

TEST_F(AccountingLists, ItemsOfAnUnknownKindAreSkippedByTheRawFillAndUnknownToTheKit) {
    // The second element name is in lower case and is still recognised as a service, while the
    // unknown first kind is passed over without an error.
    package_->answer = TScriptedPackage::Response(
        "ItemQueryRs", "<ItemWidgetRet><ListID>W1</ListID></ItemWidgetRet><itemserviceret><ListID>S1</ListID>"
                       "<Name>Labor</Name></itemserviceret>");
    TQBInventoryItemList items;
    items.SetConnection(&connection_);
    items.Populate(false);
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->Kind, "Service");
    EXPECT_EQ(items.GetItem(0)->GetDisplayName(), "Labor");

    // Loaded directly, the unknown kind is not refused: the item takes the kind "Unknown" and
    // still shows its full name.
    TQBInventoryItem widget;
    widget.LoadFromText("<ItemWidgetRet><ListID>W1</ListID><FullName>Widgets:Blue</FullName></ItemWidgetRet>");
    EXPECT_EQ(widget.Kind, "Unknown");
    EXPECT_EQ(widget.GetDisplayName(), "Widgets:Blue");
}

TEST_F(AccountingLists, TheShopsCustomFieldsFollowTheirLastExtension) {
    TQBInventoryItem item;
    // Read in order, owner 0 sets UPC to 111 and Bin to A4. The entry of owner {X} is passed over,
    // "upc" replaces 111 with 222, the empty value removes Bin, and the entry without a name adds
    // nothing, so one field is left.
    item.LoadFromText(
        "<ItemInventoryRet><ListID>I1</ListID>"
        "<DataExtRet><OwnerID>0</OwnerID><DataExtName>UPC</DataExtName><DataExtValue>111</DataExtValue></DataExtRet>"
        "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName><DataExtValue>A4</DataExtValue></DataExtRet>"
        "<DataExtRet><OwnerID>{X}</OwnerID><DataExtName>UPC</DataExtName><DataExtValue>9</DataExtValue></DataExtRet>"
        "<DataExtRet><OwnerID>0</OwnerID><DataExtName>upc</DataExtName><DataExtValue>222</DataExtValue></DataExtRet>"
        "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName><DataExtValue></DataExtValue></DataExtRet>"
        "<DataExtRet><OwnerID>0</OwnerID><DataExtName></DataExtName><DataExtValue>5</DataExtValue></DataExtRet>"
        "</ItemInventoryRet>");
    ASSERT_EQ(item.CustomFields.size(), 1u);
    EXPECT_EQ(item.GetCustomField("UPC"), "222");
    EXPECT_EQ(item.GetCustomField("Bin"), "");
}

TEST_F(AccountingLists, ARefreshWithoutAnItemKeepsTheFields) {
    package_->answer = TScriptedPackage::Response("ItemQueryRs", "");
    TQBInventoryItemList items;
    items.SetConnection(&connection_);
    // The item comes from the list because its refresh sends the request over the list's
    // connection.
    TQBInventoryItem* item = items.AddItem();
    item->Name = "kept";
    // The id holds markup characters, so the request is well formed only if they are escaped.
    item->RefreshByListID("L<1>");
    EXPECT_EQ(item->Name, "kept");
    EXPECT_EQ(items.GetCount(), 1);
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_NE(package_->requests[0].find("<ListID>L&lt;1&gt;</ListID>"), std::string::npos);
}

TEST_F(AccountingLists, GroupLinesRoundTheirQuantities) {
    // The quantity 0.6 rounds up to 1. The second group's "two" cannot be converted, so the fill
    // fails there and keeps only the first group.
    package_->answer = TScriptedPackage::Response(
        "ItemGroupQueryRs",
        std::string("<ItemGroupRet>") + kHeader +
            "<Name>Kit</Name><ItemDesc>ignored</ItemDesc>"
            "<ItemGroupLine><ItemRef><ListID>A</ListID><FullName>First</FullName></ItemRef><Quantity>2.0</Quantity>"
            "</ItemGroupLine><ItemGroupLine><ItemRef><FullName>Second</FullName></ItemRef><Quantity>0.6</Quantity>"
            "</ItemGroupLine></ItemGroupRet><ItemGroupRet>" +
            kHeader + "<ItemGroupLine><Quantity>two</Quantity></ItemGroupLine></ItemGroupRet>");
    TQBInventoryGroupList groups;
    groups.SetConnection(&connection_);
    EXPECT_THROW(groups.Populate(), EConvertError);
    EXPECT_FALSE(groups.IsFresh());
    ASSERT_EQ(groups.GetCount(), 1);
    const TQBInventoryGroup* kit = groups.GetItem(0);
    EXPECT_EQ(kit->Name, "Kit");
    EXPECT_EQ(kit->ListID, "L1");
    ASSERT_EQ(kit->Lines.GetCount(), 2);
    EXPECT_EQ(kit->Lines.GetItem(0)->ItemId, "A");
    EXPECT_EQ(kit->Lines.GetItem(0)->Quantity, 2);
    // The second line's reference has no ListID, so its full name is what identifies the item.
    EXPECT_EQ(kit->Lines.GetItem(1)->ItemFullName, "Second");
    EXPECT_EQ(kit->Lines.GetItem(1)->Quantity, 1);
}

} // namespace
} // namespace torvane
