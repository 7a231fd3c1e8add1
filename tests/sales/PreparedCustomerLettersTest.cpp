// The customer picker's letters prepared from a cache: only the large ones,
// each the letter's customers in the cache's order with jobs under their
// customers, and each found only while the cache's letter is as it was
// prepared (an add, a save read again, a rename, a refill or another cache
// makes it stale; other letters stay).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sales/CustomerRows.h"
#include "sales/PreparedCustomerLetters.h"
#include "sales/core/uQBCustomerCache.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// Builds small caches from customer XML, prepares their letters and asks which of them can still
// be found. The fixture routes each customer to the slice for its full name, fills caches with the
// same eight customers and turns the lookups into one set of letters for a test to compare. Order
// matters: a cache is filled, then prepared, then changed or replaced, and looked up last, so a
// missing letter comes from the change.
std::string CustomerRet(const std::string& id, const std::string& fullName, const std::string& phone = "",
                        const std::string& parentId = "") {
    // The name is the part after the last colon: "Baker:Audio" gives "Audio", and "Baker" without
    // a colon stays whole.
    const std::size_t colon = fullName.rfind(':');
    const std::string name = colon == std::string::npos ? fullName : fullName.substr(colon + 1);
    const std::string parent = parentId.empty() ? "" : "<ParentRef><ListID>" + parentId + "</ListID></ParentRef>";
    return "<CustomerRet><ListID>" + id + "</ListID><Name>" + name + "</Name><FullName>" + fullName + "</FullName>" +
           parent + "<IsActive>true</IsActive><Phone>" + phone + "</Phone></CustomerRet>";
}

class PreparedCustomerLetters : public ::testing::Test {
protected:
    // The slice is chosen by full name, so the job "Baker:Audio" lands in the slice of "Baker" and
    // counts toward the letter B.
    void Add(TQBCustomerCacheList& cache, const std::string& id, const std::string& fullName,
             const std::string& parentId = "") {
        cache.GetCacheForName(fullName)->Customers.AddAndRead(CustomerRet(id, fullName, "", parentId));
    }
    // Gives A two customers, B three with the job, C one, and "..." the two whose names begin with
    // a digit. The job j1 comes after Bolt, so insertion order alone does not place it beside its
    // parent b1.
    void Fill(TQBCustomerCacheList& cache) {
        Add(cache, "a1", "Adams");
        Add(cache, "a2", "Archer");
        Add(cache, "b1", "Baker");
        Add(cache, "b2", "Bolt");
        Add(cache, "j1", "Baker:Audio", "b1");
        Add(cache, "c1", "Cole");
        Add(cache, "d1", "1st Audio");
        Add(cache, "d2", "2nd Tint");
    }
    // The prepared letters found, by letter.
    std::set<std::string> Found(const TPreparedCustomerLetters& prepared, const TQBCustomerCacheList& cache) {
        std::set<std::string> found;
        // Asks for the four letters Fill uses and no others, so a customer renamed to "Zed" shows
        // up just as the loss of A.
        for (const std::string letter : {"A", "B", "C", "..."})
            if (prepared.Find(cache, letter))
                found.insert(letter);
        return found;
    }
};

TEST_F(PreparedCustomerLetters, OnlyLargeLettersAsTheTreeShowsThem) {
    TQBCustomerCacheList cache;
    Fill(cache);
    // With a minimum of 2, A, B and "..." qualify. With 4, as below, even A's two customers fall
    // short.
    const TPreparedCustomerLetters prepared = TPreparedCustomerLetters::Prepare(cache, 2);
    EXPECT_EQ(Found(prepared, cache), (std::set<std::string>{"A", "B", "..."})) << "C has one customer";
    EXPECT_EQ(prepared.Find(cache, "b"), prepared.Find(cache, "B"));
    EXPECT_EQ(TPreparedCustomerLetters::Prepare(cache, 4).Find(cache, "A"), nullptr);

    const TPreparedPickerRows& b = *prepared.Find(cache, "B");
    ASSERT_EQ(b.Rows->Count(), 3);
    const std::vector<TQBCustomer*> customers = cache.CustomersOfLetter("B");
    // The rows are flat and follow the cache's order, jobs included; the nesting is held by the
    // layout alone.
    for (int entry = 0; entry < b.Rows->Count(); ++entry) {
        EXPECT_EQ(b.Rows->IdOf(entry), customers[static_cast<std::size_t>(entry)]->ListID);
        EXPECT_EQ(S(b.Rows->CellOf(entry, TCustomerColumns::CustomerNameColumn).toString()),
                  customers[static_cast<std::size_t>(entry)]->Name);
    }
    // The job under its customer.
    ASSERT_EQ(b.Layout->Top.size(), 2u);
    // Two kinds of index meet here: ById and Children give positions in Nodes, while a node's
    // Entry gives the row in Rows. A child must go through Nodes before its id can be read.
    const TPickerNode& baker = b.Layout->Nodes[static_cast<std::size_t>(b.Layout->ById.at("b1"))];
    ASSERT_EQ(baker.Children.size(), 1u);
    EXPECT_EQ(b.Rows->IdOf(b.Layout->Nodes[static_cast<std::size_t>(baker.Children[0])].Entry), "j1");
}

TEST_F(PreparedCustomerLetters, ALetterIsFoundOnlyWhileItIsUnchanged) {
    // Stale names the letters each change must make unfindable. A rename from Cole to Bee touches
    // both the letter it leaves and the one it joins.
    const struct {
        const char* Name;
        std::function<void(TQBCustomerCacheList&)> Change;
        std::set<std::string> Stale;
    } cases[] = {
        {"nothing changed", [](TQBCustomerCacheList&) {}, {}},
        {"a customer added", [this](TQBCustomerCacheList& cache) { Add(cache, "b3", "Brown"); }, {"B"}},
        {"a job added under a customer of another letter",
         [this](TQBCustomerCacheList& cache) { Add(cache, "j2", "Adams:Tint", "a1"); },
         {"A"}},
        {"a save read again, same name",
         [](TQBCustomerCacheList& cache) {
             cache.ReadAgain(*cache.FindCustomer("b2"), CustomerRet("b2", "Bolt", "2175550198"));
         },
         {"B"}},
        {"renamed within its letter",
         [](TQBCustomerCacheList& cache) { cache.ReadAgain(*cache.FindCustomer("a2"), CustomerRet("a2", "Ames")); },
         {"A"}},
        {"renamed to another letter",
         [](TQBCustomerCacheList& cache) { cache.ReadAgain(*cache.FindCustomer("a2"), CustomerRet("a2", "Zed")); },
         {"A"}},
        {"renamed from another letter",
         [](TQBCustomerCacheList& cache) { cache.ReadAgain(*cache.FindCustomer("c1"), CustomerRet("c1", "Bee")); },
         {"B", "C"}},
        {"a slice emptied",
         [](TQBCustomerCacheList& cache) { cache.GetCacheForName("1st")->Customers.Clear(); },
         {"..."}},
    };
    for (const auto& c : cases) {
        TQBCustomerCacheList cache;
        Fill(cache);
        // A minimum of 1 prepares C as well, so every case starts with all four letters found.
        const TPreparedCustomerLetters prepared = TPreparedCustomerLetters::Prepare(cache, 1);
        c.Change(cache);
        // Comparing the whole set also proves that the letters a change did not touch are still
        // found.
        std::set<std::string> expected = {"A", "B", "C", "..."};
        for (const std::string& stale : c.Stale)
            expected.erase(stale);
        EXPECT_EQ(Found(prepared, cache), expected) << c.Name;
    }
}

// Letters prepared from one cache are never found in another, however alike
// (the desk's cache replaced when its lists are freed).
TEST_F(PreparedCustomerLetters, AnotherCacheFindsNothing) {
    TQBCustomerCacheList read;
    Fill(read);
    const TPreparedCustomerLetters prepared = TPreparedCustomerLetters::Prepare(read, 1);
    TQBCustomerCacheList other;
    Fill(other);
    EXPECT_TRUE(Found(prepared, other).empty());

    // Taken in whole, the read cache's letters come with it.
    TQBCustomerCacheList desk;
    // The letters follow the contents into the new cache: after the take they are found in desk
    // and no longer in read.
    desk.TakeFrom(read);
    EXPECT_EQ(Found(prepared, desk), (std::set<std::string>{"A", "B", "C", "..."}));
    EXPECT_TRUE(Found(prepared, read).empty());
}

} // namespace
} // namespace torvane::test
