// The customers of a picker letter from the letter index: the letter rule,
// the package's order (full name without case, equal names in the order
// added), and the index following adds, renames and removals the way a
// fresh sort of every customer would place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/CustomerLetterIndex.h"
#include "sales/core/uQBCustomer.h"

namespace torvane {
namespace {

TEST(TCustomerLetterIndex, LetterOfAName) {
    const struct {
        const char* Name;
        const char* Letter;
    } cases[] = {{"Baker, Ann", "B"}, {"baker, ann", "B"},      {"Zed", "Z"},
                 {"a", "A"},          {"4 Wheel Parts", "..."}, {"", "..."},
                 {" Space", "..."},   {"{Braces}", "..."},      {"\xC3\x89mile", "..."}};
    for (const auto& c : cases)
        EXPECT_EQ(TCustomerLetterIndex::LetterOf(c.Name), c.Letter) << c.Name;
}

// Customers owned by the test; the index only points at them.
class LetterIndex : public ::testing::Test {
protected:
    TQBCustomer& Make(const std::string& id, const std::string& fullName, const std::string& name = "") {
        owned_.push_back(std::make_unique<TQBCustomer>());
        owned_.back()->ListID = id;
        owned_.back()->FullName = fullName;
        owned_.back()->Name = name.empty() ? fullName : name;
        return *owned_.back();
    }
    static std::vector<std::string> Ids(const std::vector<TQBCustomer*>& customers) {
        std::vector<std::string> ids;
        for (const TQBCustomer* customer : customers)
            ids.push_back(customer->ListID);
        return ids;
    }
    std::vector<std::string> IdsOf(const std::string& letter) const { return Ids(index_.Letter(letter)); }

    std::vector<std::unique_ptr<TQBCustomer>> owned_;
    TCustomerLetterIndex index_;
};

TEST_F(LetterIndex, BuiltOnceInThePackagesOrder) {
    std::vector<TQBCustomer*> customers = {
        &Make("b2", "baker, Zoe"), &Make("b1", "Baker, Ann"), &Make("j1", "Baker, Ann:Audio", "Audio"),
        &Make("b3", "BAKER, ANN"), &Make("d1", "4x4 Shop"),   &Make("d2", "#1 Tint"),
        &Make("c1", "Cole")};
    index_.Rebuild(customers);
    EXPECT_EQ(index_.Count(), 7u);
    // Equal names without case keep the order given; a job goes by its full name.
    EXPECT_EQ(IdsOf("B"), (std::vector<std::string>{"b1", "b3", "j1", "b2"}));
    EXPECT_EQ(IdsOf("b"), IdsOf("B"));
    EXPECT_EQ(IdsOf("..."), (std::vector<std::string>{"d2", "d1"}));
    EXPECT_EQ(IdsOf("C"), (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(IdsOf("Q").empty());
    // Indexed twice is indexed once.
    customers.push_back(customers.front());
    index_.Rebuild(customers);
    EXPECT_EQ(index_.Count(), 7u);
    index_.Clear();
    EXPECT_TRUE(IdsOf("B").empty());
    EXPECT_EQ(index_.Count(), 0u);
}

// Every step is checked against a fresh stable sort of the customers in the
// order they were last placed: adds, renames within and across letters, a
// read that changed nothing, removals one by one and together, and removals
// of customers never indexed.
TEST_F(LetterIndex, FollowsAddsRenamesAndRemovals) {
    std::vector<TQBCustomer*> placedOrder;
    const auto place = [&](TQBCustomer& customer) {
        placedOrder.erase(std::remove(placedOrder.begin(), placedOrder.end(), &customer), placedOrder.end());
        placedOrder.push_back(&customer);
    };
    const auto expected = [&](const std::string& letter) {
        std::vector<TQBCustomer*> of;
        for (TQBCustomer* customer : placedOrder)
            if (TCustomerLetterIndex::LetterOf(customer->FullName) == letter)
                of.push_back(customer);
        std::stable_sort(of.begin(), of.end(), [](const TQBCustomer* a, const TQBCustomer* b) {
            return LowerCaseAscii(a->FullName) < LowerCaseAscii(b->FullName);
        });
        return Ids(of);
    };
    const auto check = [&](const std::string& step) {
        for (const std::string letter : {"A", "B", "M", "S", "..."})
            EXPECT_EQ(IdsOf(letter), expected(letter)) << step << ", letter " << letter;
        EXPECT_EQ(index_.Count(), placedOrder.size()) << step;
    };

    TQBCustomer& smith = Make("s1", "Smith");
    TQBCustomer& adams = Make("a1", "adams");
    TQBCustomer& miller = Make("m1", "Miller");
    TQBCustomer& smythe = Make("s2", "Smythe");
    TQBCustomer& number = Make("n1", "1st Audio");
    for (TQBCustomer* customer : {&smith, &adams, &miller, &smythe, &number}) {
        index_.Add(*customer);
        place(*customer);
    }
    check("added");

    TQBCustomer& smithToo = Make("s3", "SMITH");
    index_.Add(smithToo);
    place(smithToo);
    check("an equal name added after");

    smythe.FullName = "Sanders";
    index_.Update(smythe);
    place(smythe);
    check("renamed within its letter");

    miller.FullName = "Baker";
    index_.Update(miller);
    place(miller);
    check("renamed to another letter");

    number.FullName = "Bolt";
    index_.Add(number); // an add of one indexed is its update
    place(number);
    check("added again under a new name");

    index_.Update(adams); // unchanged: stays where it is
    check("read again unchanged");

    index_.Remove(smith);
    placedOrder.erase(std::find(placedOrder.begin(), placedOrder.end(), &smith));
    check("removed");

    index_.Remove(Make("x1", "Smith"));
    index_.Remove(smith);
    check("removals of customers not indexed");

    // Many at once, across letters, one of them not indexed.
    index_.Remove(std::vector<const TQBCustomer*>{&adams, &smithToo, &smith, &number});
    for (const TQBCustomer* gone : {&adams, &smithToo, &number})
        placedOrder.erase(std::find(placedOrder.begin(), placedOrder.end(), gone));
    check("removed together");
}

// A letter's version and the index's count of changes move with every change
// to one of its customers (a change in place too) and only then; no two
// states share a version, in one index or across indexes.
TEST_F(LetterIndex, VersionsMoveWithTheirLettersOnly) {
    TQBCustomer& smith = Make("s1", "Smith");
    TQBCustomer& adams = Make("a1", "Adams");
    TQBCustomer& baker = Make("b1", "Baker");
    TQBCustomer& number = Make("n1", "1st Audio");
    const std::vector<std::string> letters = {"A", "B", "S", "..."};
    const auto versions = [&](const TCustomerLetterIndex& index) {
        std::map<std::string, std::uint64_t> of;
        for (const std::string& letter : letters)
            of[letter] = index.Version(letter);
        return of;
    };
    EXPECT_EQ(index_.Version("A"), 0u);
    index_.Rebuild({&smith, &adams, &baker, &number});
    std::set<std::uint64_t> seen;
    for (const auto& [letter, version] : versions(index_)) {
        EXPECT_NE(version, 0u) << letter;
        seen.insert(version);
    }
    EXPECT_EQ(seen.size(), letters.size());
    EXPECT_EQ(index_.Version("s"), index_.Version("S"));

    const struct {
        const char* Step;
        std::function<void()> Change;
        std::set<std::string> Moved;
    } steps[] = {
        {"added", [&] { index_.Add(Make("s2", "Sanders")); }, {"S"}},
        {"changed in place", [&] { index_.Update(adams); }, {"A"}},
        {"renamed within its letter",
         [&] {
             baker.FullName = "Bolt";
             index_.Update(baker);
         },
         {"B"}},
        {"renamed to another letter",
         [&] {
             smith.FullName = "Archer";
             index_.Update(smith);
         },
         {"A", "S"}},
        {"removed", [&] { index_.Remove(number); }, {"..."}},
        {"one never indexed removed", [&] { index_.Remove(Make("x1", "Xeno")); }, {}},
        {"removed together",
         [&] {
             index_.Remove(std::vector<const TQBCustomer*>{&adams, &baker});
         },
         {"A", "B"}},
    };
    for (const auto& step : steps) {
        const auto before = versions(index_);
        const std::uint64_t changes = index_.Changes();
        step.Change();
        const auto after = versions(index_);
        // A read of the whole list under way is taken only while this holds.
        EXPECT_EQ(index_.Changes() != changes, !step.Moved.empty()) << step.Step;
        for (const std::string& letter : letters) {
            EXPECT_EQ(after.at(letter) != before.at(letter), step.Moved.count(letter) > 0)
                << step.Step << ", letter " << letter;
            if (after.at(letter) != before.at(letter)) {
                EXPECT_TRUE(seen.insert(after.at(letter)).second) << step.Step << ", letter " << letter;
            }
        }
    }

    // Another index of the same customers has versions of its own.
    TCustomerLetterIndex other;
    other.Rebuild({&smith});
    EXPECT_TRUE(seen.insert(other.Version("A")).second);
    index_.Clear();
    EXPECT_EQ(index_.Version("A"), 0u);
}

} // namespace
} // namespace torvane
