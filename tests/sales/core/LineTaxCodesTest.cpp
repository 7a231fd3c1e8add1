// The tax code a line gets from its item's code and the customer's code.
#include <gtest/gtest.h>

#include "sales/core/LineTaxCodes.h"

namespace torvane {
namespace {

TQBSalesTaxCodeList Codes() {
    TQBSalesTaxCodeList codes;
    for (auto [id, taxable] : {std::pair{"TAX", true}, std::pair{"NON", false}, std::pair{"OOS", false}}) {
        auto* code = codes.Add();
        code->ListID = id;
        code->Name = id;
        code->Taxable = taxable;
    }
    return codes;
}

TEST(LineTaxCodesTest, TaxableTest) {
    const auto codes = Codes();
    EXPECT_TRUE(IsTaxableCode(codes, "tax")) << "ids compare without case";
    EXPECT_FALSE(IsTaxableCode(codes, "NON"));
    EXPECT_TRUE(IsTaxableCode(codes, "UNKNOWN"));
    EXPECT_TRUE(IsTaxableCode(codes, ""));
}

TEST(LineTaxCodesTest, CustomerCodeOverItemCode) {
    const auto codes = Codes();
    struct {
        const char* item;
        const char* customer;
        const char* line;
    } const cases[] = {
        {"NON", "", "NON"},                        // no customer code: the item's own
        {"TAX", "TAX", "TAX"},                     // a taxable customer code goes to taxable items
        {"NON", "TAX", "NON"},                     // ... and leaves non-taxable ones
        {"TAX", "OOS", "OOS"},                     // a non-taxable customer code goes to every line
        {"NON", "OOS", "OOS"}, {"", "TAX", "TAX"}, // an unknown item code counts as taxable
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineTaxCode(codes, c.item, c.customer), c.line) << c.item << " / " << c.customer;
}

} // namespace
} // namespace torvane
