// What a document's sales tax item charges, against the package: a sales
// tax item its own rate, a sales tax group (the sample customers' default)
// the sum of its members', read once; the list of sales tax items still
// holds only the items.
#include <gtest/gtest.h>

#include "sales/core/SalesTaxRates.h"
#include "sales/core/uQBConnection.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

constexpr const char* kIllinoisState = "80000E01-1251000001";  // 6.25 %
constexpr const char* kSangamonCounty = "80000E02-1251000002"; // 1 %
constexpr const char* kOutOfState = "80000E03-1251000003";     // 0 %

class BooksSalesTaxRates : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        taxes_.SetConnection(&connection_);
        taxes_.Populate();
        local_->Package().EnableRequestLog();
    }
    TQBConnection connection_;
    TQBItemSalesTaxList taxes_;
};

TEST_F(BooksSalesTaxRates, AGroupChargesItsMembersRatesAndAnItemItsOwn) {
    ASSERT_EQ(taxes_.GetCount(), 4) << "the three items and the group";
    TSalesTaxRates rates(
        [this](const std::string& group) { return ReadSalesTaxGroupMembers(LocalConnection(), group); });
    struct TCase {
        const char* Id;
        double Rate;
    };
    const TCase cases[] = {
        {kSpringfieldTax, 7.25},
        {kIllinoisState, 6.25},
        {kSangamonCounty, 1.0},
        {kOutOfState, 0},
        {kLabor, 0},
        {"", 0},
        {"80000FFF-1251000999", 0},
    };
    const int groupQueriesOfTheFill = CountRequests("ItemSalesTaxGroupQueryRq");
    for (const TCase& test : cases)
        EXPECT_DOUBLE_EQ(rates.RateOf(test.Id, taxes_), test.Rate) << "'" << test.Id << "'";
    EXPECT_DOUBLE_EQ(rates.RateOf(kSpringfieldTax, taxes_), 7.25);
    EXPECT_EQ(CountRequests("ItemSalesTaxGroupQueryRq"), groupQueriesOfTheFill + 2)
        << "each id not in the list asked once: the service item, the unknown id";
    EXPECT_EQ(ReadSalesTaxGroupMembers(LocalConnection(), kSpringfieldTax),
              (std::vector<std::string>{kIllinoisState, kSangamonCounty}));
    EXPECT_EQ(ReadSalesTaxGroupMembers(LocalConnection(), kIllinoisState), std::nullopt) << "an item is no group";
}

// The members' rates come from the list as it stands, so a member the list
// no longer holds adds nothing.
TEST_F(BooksSalesTaxRates, AGroupFollowsTheListOfItems) {
    TSalesTaxRates rates([](const std::string&) {
        return std::optional<std::vector<std::string>>({kIllinoisState, kSangamonCounty});
    });
    EXPECT_DOUBLE_EQ(rates.RateOf("group", taxes_), 7.25);
    for (std::int32_t i = 0; i < taxes_.GetCount(); ++i)
        if (taxes_.GetItem(i)->ListID == kSangamonCounty)
            taxes_.GetItem(i)->TaxRate = 1.5;
    EXPECT_DOUBLE_EQ(rates.RateOf("group", taxes_), 7.75);
    taxes_.Clear();
    EXPECT_DOUBLE_EQ(rates.RateOf("group", taxes_), 0);
}

} // namespace
} // namespace torvane::test
