/*
 * Checks the fixed tables and small rules used with the accounting package: item tags and their
 * shown kinds, cash and check names, the element lists of the queries, and the merchant page
 * addresses. The tables and method names are plain lookups that need no setup. The merchant
 * addresses depend on configuration, so those tests write a config into a TestHome before asking
 * for them.
 */
#include "sales/core/uQBConst.h"

#include <gtest/gtest.h>

#include <string>

#include "sales/core/uQBConnection.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

TEST(uQBConst, ItemKindsTranslateBothWaysWithoutCase) {
    struct Case {
        std::string tag;
        std::string kind;
    };
    // The whole tag has to match: case is ignored, but a trailing space already gives Unknown.
    for (const Case& c : {Case{"ItemServiceRet", "Service"}, Case{"itemserviceret", "Service"},
                          Case{"ITEMINVENTORYRET", "Inventory Part"}, Case{"ItemGroupRet", "Item Group"},
                          Case{"ItemSalesTaxGroupRet", "Sales Tax Group"}, Case{"ItemRet", "Unknown"},
                          Case{"ItemServiceRet ", "Unknown"}, Case{"", "Unknown"}})
        EXPECT_EQ(TypeNameFromTag(c.tag), c.kind) << c.tag;
    // The way back has no Unknown: an empty or unlisted kind falls to ItemInventoryRet.
    for (const Case& c : {Case{"ItemInventoryRet", "inventory part"}, Case{"ItemDiscountRet", "DISCOUNT"},
                          Case{"ItemNonInventoryRet", "Non-inventory Part"}, Case{"ItemInventoryRet", ""},
                          Case{"ItemInventoryRet", "Gizmo"}})
        EXPECT_EQ(TagFromTypeName(c.kind), c.tag) << c.kind;
    // The loop below indexes both lists with the same i, so a wrong length has to end the test
    // here. Equal positions must name the same kind, or the two translations would disagree.
    ASSERT_EQ(QBItemRetTags().size(), 12u);
    ASSERT_EQ(QBItemKindNames().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(IsItemRetTag(QBItemRetTags()[i]));
        EXPECT_EQ(TypeNameFromTag(QBItemRetTags()[i]), QBItemKindNames()[i]);
        EXPECT_EQ(TagFromTypeName(QBItemKindNames()[i]), QBItemRetTags()[i]);
    }
    EXPECT_TRUE(IsItemRetTag("itemsalestaxret"));
    EXPECT_FALSE(IsItemRetTag("CustomerRet"));
}

TEST(uQBConst, PaymentMethodsMatchTheWholeWordWithoutCase) {
    EXPECT_TRUE(IsCashMethod("cash"));
    EXPECT_TRUE(IsCashMethod("CASH"));
    // Nothing is trimmed, so a space before or after the word makes it a different method.
    EXPECT_FALSE(IsCashMethod("cash "));
    EXPECT_FALSE(IsCashMethod("Check"));
    EXPECT_TRUE(IsCheckMethod("Check"));
    EXPECT_FALSE(IsCheckMethod(" check"));
}

TEST(uQBConst, ListsHaveTheirLengthsAndTheQueriesAskForTheNamesWithoutColons) {
    EXPECT_EQ(QBNoQuantityItemTags().size(), 1u);
    EXPECT_EQ(QBNonStockItemTags().size(), 4u);
    EXPECT_EQ(QBCustomerElements().size(), 43u);
    EXPECT_EQ(QBTransactionElements().size(), 8u);
    EXPECT_EQ(QBItemElements().size(), 22u);
    EXPECT_EQ(QBReceivedPaymentElements().size(), 8u);
    EXPECT_EQ(QBItemGroupElements().size(), 7u);
    auto count = [](const std::string& text) {
        int n = 0;
        // Searching on from at + 1 moves past the start of the last match, so each element is
        // counted once and the loop ends.
        for (std::size_t at = text.find("<IncludeRetElement>"); at != std::string::npos;
             at = text.find("<IncludeRetElement>", at + 1))
            ++n;
        return n;
    };
    // The customer list has 43 names but the query asks for 20, because names with a colon are
    // skipped, as ParentRef:ListID is below.
    EXPECT_EQ(count(IncludeRetElements(QBCustomerElements())), 20);
    EXPECT_EQ(count(IncludeRetElements(QBItemElements())), 22);
    EXPECT_EQ(count(IncludeRetElements(QBItemGroupElements())), 7);
    const char* const parents[] = {"ListID", "ParentRef", "ParentRef:ListID"};
    EXPECT_EQ(IncludeRetElements(parents),
              "<IncludeRetElement>ListID</IncludeRetElement><IncludeRetElement>ParentRef</IncludeRetElement>");
}

TEST(uQBConst, MerchantTicketPagesAreOnTheConfiguredHost) {
    test::TestHome home;
    home.WriteConfig(test::DefaultTestConfig() +
                     "\nMerchantSignInHost = merchant.test:4443\nMerchantWebSite = www.merchant.test\n");
    EXPECT_EQ(GetMerchantConnectionURL(), "https://merchant.test:4443/j/qbn/sdkapp/confirm?serviceid=1002&appid=");
    EXPECT_EQ(GetMerchantSessionURL(), "https://merchant.test:4443/j/qbn/sdkapp/sessionauth2?serviceid=1002&appid=");
    // The sign-up page takes its host from MerchantWebSite, the two pages above from
    // MerchantSignInHost.
    EXPECT_EQ(GetMerchantSignUpURL(), "https://www.merchant.test/services/merchant_service/");
}

// Loopback is recognised by number and by name, with the port attached, and the port stays in the
// address.
TEST(uQBConst, MerchantPagesOnALoopbackHostArePlainHttp) {
    test::TestHome home;
    home.WriteConfig(test::DefaultTestConfig() +
                     "\nMerchantSignInHost = 127.0.0.1:8472\nMerchantWebSite = localhost:8472\n");
    EXPECT_EQ(GetMerchantConnectionURL(), "http://127.0.0.1:8472/j/qbn/sdkapp/confirm?serviceid=1002&appid=");
    EXPECT_EQ(GetMerchantSignUpURL(), "http://localhost:8472/services/merchant_service/");
}

} // namespace
} // namespace torvane
