// The customer cache against the package: one query per slice while it is
// fresh, the same slice object refilled once stale, slices found for a name
// without a query, look-ups by id from memory, and failed queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Time stands still unless a test moves now, so a slice grows stale exactly when the test says and
// not because the machine is slow.
class TManualClock : public IQBClock {
public:
    std::int64_t NowMilliseconds() const override { return now; }
    std::int64_t now = 1000000;
};

class BooksCustomerCache : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        // The cache is given the connection's address, not a connection string, so connection_ has
        // to stay alive while the cache sends queries.
        cache_.SetConnection(&connection_);
        cache_.SetTimeOut(kTimeOut);
    }

    // In milliseconds, the unit of the clock, so a slice lasts one minute of the manual clock.
    static constexpr std::int32_t kTimeOut = 60000;
    // The order of these members matters: they are destroyed in reverse, so the clock and the
    // connection that cache_ refers to are still there when it goes.
    TManualClock clock_;
    TQBConnection connection_;
    TQBCustomerCacheList cache_{clock_};
};

TEST_F(BooksCustomerCache, ALetterIsQueriedOnceWhileFreshAndAgainIntoTheSameSliceOnceStale) {
    TQBCustomerCache* slice = cache_.GetStartsWithCache("B");
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->StartsWith, "B");
    EXPECT_TRUE(slice->Customers.IsFresh());
    ASSERT_GE(slice->Customers.GetCount(), 10);
    // The full name is checked, not the customer's own name: a job's full name begins with its
    // parent's, as in Brightwater Realty:Agent Cars 2023, so the job belongs under B although its
    // own name starts with A.
    for (std::int32_t i = 0; i < slice->Customers.GetCount(); ++i)
        EXPECT_TRUE(SameTextAscii(slice->Customers.GetItem(i)->FullName.substr(0, 1), "B"))
            << slice->Customers.GetItem(i)->FullName;
    const std::int32_t count = slice->Customers.GetCount();
    const TQBCustomer* job = cache_.FindCustomer("80000003-1260000101");
    ASSERT_NE(job, nullptr) << "a job is cached with its customer's letter";
    EXPECT_EQ(job->ParentId, "80000003-1260000003");
    EXPECT_EQ(job->ParentName, "Brightwater Realty");

    EXPECT_EQ(cache_.GetStartsWithCache("B"), slice);
    EXPECT_EQ(cache_.GetStartsWithCache("b"), slice) << "the letter's case plays no part";
    // Three calls have been made by now, two with B and one with b, and only the first sent a
    // query.
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 1);
    EXPECT_EQ(cache_.GetCount(), 1);

    // The clock moves from 1000000 to 1060000, so the slice's age equals the time-out exactly.
    // That already counts as stale; a fresh slice has to be younger than the time-out.
    clock_.now += kTimeOut;
    EXPECT_FALSE(slice->Customers.IsFresh());
    // The refill keeps the slice's address, so a caller that holds the pointer sees the new
    // customers without asking for the slice again.
    EXPECT_EQ(cache_.GetStartsWithCache("B"), slice);
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 2);
    EXPECT_EQ(slice->Customers.GetCount(), count) << "emptied, then filled again";
    EXPECT_EQ(cache_.GetCount(), 1);

    // The raw request under 4.1: the letter filter and the element list.
    const books::TBooksLogEntry last = local_->Package().RequestLog().back();
    EXPECT_EQ(last.Version, "4.1");
    EXPECT_NE(last.Text.find("<NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>B</Name></NameFilter>"
                             "<IncludeRetElement>TimeCreated</IncludeRetElement>"),
              std::string::npos);
}

TEST_F(BooksCustomerCache, ANameFindsItsSliceWithoutAQuery) {
    // GetCacheForName makes the slice when there is none but does not fill it, which is why it is
    // not fresh below. A name that begins with a digit sorts before the letters and falls in the
    // range from the empty string to A.
    TQBCustomerCache* before = cache_.GetCacheForName("1st Choice Limo");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->RangeStart, "");
    EXPECT_EQ(before->RangeEnd, "A");
    EXPECT_FALSE(before->Customers.IsFresh());
    EXPECT_EQ(cache_.GetCacheForName("4x4 Outfitters"), before);
    // Names that start with no letter but sort after "A" go there too, and
    // no second slice of that range is made for them.
    EXPECT_EQ(cache_.GetCacheForName("{curly}"), before);
    EXPECT_EQ(cache_.GetCount(), 1);

    // The prefix is kept in upper case whatever the name's first letter looks like, so zephyr and
    // Zed share one slice.
    TQBCustomerCache* z = cache_.GetCacheForName("zephyr Motors");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->StartsWith, "Z");
    EXPECT_FALSE(z->Customers.IsFresh());
    EXPECT_EQ(cache_.GetCacheForName("Zed"), z);
    EXPECT_EQ(cache_.GetCacheForName(""), nullptr);
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 0);

    EXPECT_EQ(cache_.GetStartsWithCache("Z"), z) << "the stale slice is filled in place";
    EXPECT_TRUE(z->Customers.IsFresh());
    EXPECT_EQ(cache_.GetNameRangeCache("", "A"), before);
    EXPECT_TRUE(before->Customers.IsFresh());
    // The two slices were made by name and then filled by the calls for their letter and range, so
    // there are two queries and still only two slices.
    EXPECT_EQ(cache_.GetCount(), 2);
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 2);
    const books::TBooksLogEntry range = local_->Package().RequestLog().back();
    // The range search goes out under 4.0, while the letter search with its element list goes out
    // under 4.1.
    EXPECT_EQ(range.Version, "4.0");
    EXPECT_NE(range.Text.find("<NameRangeFilter><FromName></FromName><ToName>A</ToName></NameRangeFilter>"),
              std::string::npos);

    // An empty prefix or range is no letter slice's, nor the reverse.
    EXPECT_THROW(cache_.GetStartsWithCache(""), Exception);
    // The slice for Z must not be taken for the range with two empty ends, so a new slice is made.
    // With the one refused above adding nothing, the count goes from 2 to 3.
    EXPECT_NE(cache_.GetNameRangeCache("", ""), z);
    EXPECT_EQ(cache_.GetCount(), 3);
}

TEST_F(BooksCustomerCache, ACustomerIsFoundByIdFromMemoryOnly) {
    EXPECT_EQ(cache_.FindCustomer("80000002-1260000002"), nullptr) << "nothing cached yet";
    const TQBCustomerCache* b = cache_.GetStartsWithCache("B");
    const TQBCustomerCache* h = cache_.GetStartsWithCache("H");
    // The two slices have been read by now. Clearing the log here lets the last check of this test
    // cover just the look-ups and the customer added by hand.
    local_->Package().ClearRequestLog();
    for (const TQBCustomerCache* slice : {b, h})
        for (std::int32_t i = 0; i < slice->Customers.GetCount(); ++i) {
            const TQBCustomer* customer = slice->Customers.GetItem(i);
            // Ids match in any case of their letters, and the look-up answers with the slice's own
            // object, not a copy. Both slices are gone through, so a search that stopped at the
            // first one would fail.
            EXPECT_EQ(cache_.FindCustomer(LowerCaseAscii(customer->ListID)), customer) << customer->ListID;
        }
    EXPECT_EQ(cache_.FindCustomer("80000000-0000000000"), nullptr);
    EXPECT_EQ(cache_.FindCustomer(""), nullptr);

    // A customer the editor added to its name's slice is found at once.
    TQBCustomer* added = cache_.GetCacheForName("Hollister")->Customers.AddCustomer();
    // The customer gets its ListID only here, after it was added to the slice. A look-up that
    // relied on ids noted at the time of adding would miss it.
    added->LoadFromXML("<CustomerRet><ListID>90000077-1700000000</ListID><Name>Hollister</Name></CustomerRet>");
    EXPECT_EQ(cache_.FindCustomer("90000077-1700000000"), added);
    EXPECT_TRUE(local_->Package().RequestLog().empty()) << "look-ups send nothing";
}

// A full name is found among the cached customers of its picker letter
// without a query (in any ASCII case, whatever its first character); a name
// of a letter not cached yet is looked up in that letter's slice.
TEST_F(BooksCustomerCache, AFullNameIsFoundInMemoryBeforeItsSliceIsAskedFor) {
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the b and e of berg would be read as part of the second byte.
    const std::string oberg = "\xC3\x96"
                              "berg, Lena"; // an O with two dots first
    cache_.GetStartsWithCache("B");
    // The customer is put into its slice by hand, with no query, so it can be found only if the
    // search goes through memory.
    cache_.GetCacheForName(oberg)->Customers.AddAndRead("<CustomerRet><ListID>90000078-1700000000</ListID><Name>" +
                                                        oberg + "</Name><FullName>" + oberg +
                                                        "</FullName></CustomerRet>");
    local_->Package().ClearRequestLog();
    const auto ids = [this](const std::string& name) {
        std::vector<std::string> found;
        for (const TQBCustomer* customer : cache_.CustomersNamed(name))
            found.push_back(customer->ListID);
        return found;
    };
    // Blanks around the name and the case of its letters play no part.
    EXPECT_EQ(ids(" brightwater REALTY "), std::vector<std::string>{"80000003-1260000003"});
    // A job is found by its full name, with the parent's name before the colon.
    EXPECT_EQ(ids("brightwater realty:agent cars 2023"), std::vector<std::string>{"80000003-1260000101"});
    // Only ASCII letters are matched in any case. The two bytes of the first character are the
    // same here as in the name added above.
    EXPECT_EQ(ids("\xC3\x96"
                  "berg, LENA"),
              std::vector<std::string>{"90000078-1700000000"});
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 0) << "found in memory";
    EXPECT_EQ(ids("hollis, grant"), std::vector<std::string>{"80000001-1260000001"});
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 1) << "the H slice read once";
    // The whole name has to match: Hollis is only the beginning of Hollis, Grant, whose slice is
    // in memory by now.
    EXPECT_TRUE(ids("Hollis").empty());
    EXPECT_TRUE(ids("  ").empty());
}

TEST_F(BooksCustomerCache, AFailedQueryReachesTheCallerAndMakesNoNewSlice) {
    connection_.SupportsQBXML41();
    local_->Package().InjectError("CustomerQueryRq", 3100, "The company file failed.");
    try {
        cache_.GetStartsWithCache("C");
        // Reached only if the call above did not throw; without it the test would pass with no
        // error raised at all.
        FAIL() << "the error reaches the caller";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), 3100);
    }
    // A slice made for the query is not kept when the query fails, so no empty slice is left
    // behind to be found later.
    EXPECT_EQ(cache_.GetCount(), 0);

    // A stale slice that fails stays, stale and empty.
    TQBCustomerCache* d = cache_.GetCacheForName("Dunmore");
    // The slice for D exists before its query fails, unlike the one for C, so it must outlive the
    // failure: the count stays 1 and the pointer d stays good.
    local_->Package().InjectError("CustomerQueryRq", 3100, "The company file failed.");
    EXPECT_THROW(cache_.GetStartsWithCache("D"), EIBizQB);
    EXPECT_EQ(cache_.GetCount(), 1);
    EXPECT_FALSE(d->Customers.IsFresh());
    // The failed query used up the injected error, so this one gets through and fills the same
    // slice.
    EXPECT_EQ(cache_.GetStartsWithCache("D"), d);
    EXPECT_TRUE(d->Customers.IsFresh());
}

TEST_F(BooksCustomerCache, APrefixIsEscapedAndAnEmptyAnswerGivesAnEmptyFreshSlice) {
    // Put into the request unescaped, this prefix would close the Name element early and break the
    // XML. No customer's name begins with it, so it also gives the empty answer, which counts as a
    // result: the slice is fresh with no customers.
    TQBCustomerCache* odd = cache_.GetStartsWithCache("</Name><x>");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Customers.GetCount(), 0);
    EXPECT_TRUE(odd->Customers.IsFresh());
    EXPECT_NE(local_->Package().RequestLog().back().Text.find("<Name>&lt;/Name&gt;&lt;x&gt;</Name>"),
              std::string::npos);
}

TEST_F(BooksCustomerCache, WithoutQBXML41TheKitSearchFillsTheSlices) {
    // The filters seen in the other tests go out under 4.1 and 4.0. With 3.0 as the highest
    // version neither can be used, and the slices have to be filled by another search.
    local_->Package().SetHighestVersion("3.0");
    TQBCustomerCache* b = cache_.GetStartsWithCache("B");
    TQBCustomerCache* before = cache_.GetNameRangeCache("", "A");
    EXPECT_TRUE(b->Customers.IsFresh());
    EXPECT_GE(b->Customers.GetCount(), 10);
    EXPECT_TRUE(before->Customers.IsFresh());
    std::vector<std::string> versions;
    // Other requests may stand in the log as well, so only the customer queries are kept, in the
    // order they were sent.
    for (const books::TBooksLogEntry& entry : local_->Package().RequestLog())
        if (entry.Requests == "CustomerQueryRq")
            versions.push_back(entry.Version);
    EXPECT_EQ(versions, (std::vector<std::string>{"3.0", "2.1"})) << "the letter search asks for 3.0";

    TQBCustomerCacheList raw(clock_);
    TQBConnection rawConnection;
    // The limit is raised before the second connection is used, so this list can search under 4.1
    // while b keeps what the search under 3.0 found. The two are then compared item by item, so
    // their order has to agree as well as their XML.
    local_->Package().SetHighestVersion("6.0");
    rawConnection.SetConnectionString(LocalConnection());
    raw.SetConnection(&rawConnection);
    const TQBCustomerCache* rawB = raw.GetStartsWithCache("B");
    ASSERT_EQ(rawB->Customers.GetCount(), b->Customers.GetCount());
    for (std::int32_t i = 0; i < b->Customers.GetCount(); ++i)
        EXPECT_EQ(rawB->Customers.GetItem(i)->GetCustomerRetXML(), b->Customers.GetItem(i)->GetCustomerRetXML());
}

TEST_F(BooksCustomerCache, OverHTTPTheSliceIsTheSame) {
    const TQBCustomerCache* local = cache_.GetStartsWithCache("H");
    TQBConnection remoteConnection;
    remoteConnection.SetConnectionString(RemoteConnection());
    TQBCustomerCacheList remote(clock_);
    // Each list has its own connection but both share the manual clock, so no difference can come
    // from their age.
    remote.SetConnection(&remoteConnection);
    const TQBCustomerCache* overHttp = remote.GetStartsWithCache("H");
    ASSERT_EQ(overHttp->Customers.GetCount(), local->Customers.GetCount());
    for (std::int32_t i = 0; i < local->Customers.GetCount(); ++i)
        EXPECT_EQ(overHttp->Customers.GetItem(i)->GetCustomerRetXML(),
                  local->Customers.GetItem(i)->GetCustomerRetXML());
    // The id comes from the local slice, but the object found is the remote list's own: each list
    // answers from the customers it holds itself.
    EXPECT_EQ(remote.FindCustomer(local->Customers.GetItem(0)->ListID), overHttp->Customers.GetItem(0));
}

} // namespace
} // namespace torvane::test
