// The customer editor's plain rules: names from their parts, address memo
// lines both ways, expiry years, cents, the raw payment-method change and
// typed names standing for entries.
#include <gtest/gtest.h>

#include "sales/core/Cents.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/uCustomerEditing.h"

namespace torvane {
namespace {

TEST(CustomerEditing, NamesFromTheirParts) {
    struct TCase {
        const char *First, *Initial, *Last, *FirstFirst, *LastFirst;
    };
    for (const TCase& c :
         {TCase{"Jill", "", "Jones", "Jill Jones", "Jones, Jill"},
          TCase{"Jill", "M", "Jones", "Jill M Jones", "Jones, Jill M"}, TCase{"", "", "Jones", "Jones", "Jones,"},
          TCase{"", "", "", "", ","}, TCase{" Jill ", "", " Jones", "Jill Jones", "Jones, Jill"}}) {
        EXPECT_EQ(FirstNameFirst(c.First, c.Initial, c.Last), c.FirstFirst) << c.Last;
        EXPECT_EQ(LastNameFirst(c.First, c.Initial, c.Last), c.LastFirst) << c.Last;
    }
}

TEST(CustomerEditing, AddressMemoLines) {
    TibqAddress address;
    address.Line1 = "Jill Jones";
    address.Line2 = "12 Elm Street";
    address.City = "Springfield";
    address.State = "IL";
    address.PostalCode = "62701";
    EXPECT_EQ(AddressMemoText(address), "Jill Jones\n12 Elm Street\nSpringfield, IL 62701");
    address.City.clear();
    EXPECT_EQ(AddressMemoText(address), "Jill Jones\n12 Elm Street\nIL 62701");
    EXPECT_EQ(AddressMemoText(TibqAddress()), "");

    // Only the first four lines are written, as lines.
    TibqAddress stored;
    stored.City = "kept?";
    StoreAddressMemo("Jill Jones\r\n12 Elm Street", stored);
    EXPECT_EQ(stored.Line1, "Jill Jones");
    EXPECT_EQ(stored.Line2, "12 Elm Street");
    EXPECT_EQ(stored.Line3, "");
    EXPECT_EQ(stored.City, "");
    StoreAddressMemo("1\n2\n3\n4\n5", stored);
    EXPECT_EQ(stored.Line4, "4");
}

TEST(CustomerEditing, YearsCentsAndTypedNames) {
    for (auto [typed, saved] : {std::pair{9, 2009}, {99, 2099}, {999, 2999}, {1999, 1999}, {0, 0}})
        EXPECT_EQ(FullExpiryYear(typed), saved) << typed;
    for (auto [amount, cents] : {std::pair{1234.567, 123457}, {0.005, 1}, {12.5, 1250}, {0.0, 0}})
        EXPECT_EQ(CentsOf(amount), cents) << amount;

    const std::vector<std::string> names = {"CJ", "rd", "PN"};
    EXPECT_EQ(IndexOfShownName(names, "RD"), 1);
    EXPECT_EQ(IndexOfShownName(names, "XX"), -1);
    EXPECT_EQ(IndexOfShownName(names, ""), -1);
}

TEST(CustomerEditing, PaymentMethodChangeRequest) {
    EXPECT_EQ(PreferredPaymentMethodRequest("80-1", "1622538000", "90-2"),
              "<?xml version=\"1.0\"?><?qbxml version=\"3.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
              "<CustomerModRq><CustomerMod><ListID>80-1</ListID><EditSequence>1622538000</EditSequence>"
              "<PreferredPaymentMethodRef><ListID>90-2</ListID></PreferredPaymentMethodRef></CustomerMod>"
              "</CustomerModRq></QBXMLMsgsRq></QBXML>");
    // An id can never add elements of its own.
    const std::string hostile = PreferredPaymentMethodRequest("80-1</ListID><Name>x", "1", "");
    EXPECT_EQ(hostile.find("<Name>"), std::string::npos);
    EXPECT_NE(hostile.find("<ListID></ListID>"), std::string::npos);
}

} // namespace
} // namespace torvane
