// The customer editor's plain rules: names from their parts, address memo
// lines both ways, expiry years, cents, the raw payment-method change and
// typed names standing for entries.
#include <gtest/gtest.h>

#include "sales/core/AddressMemo.h"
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

    // Lines with no city line among them are address lines; past the fourth
    // none is written.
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

// A memo goes back as the address it shows: an untouched memo as read, a
// city line in the shape shown into city, state and postal code, the line
// after it (or the country as read) into the country, never as a line.
TEST(CustomerEditing, AMemoGoesBackAsTheAddressItShows) {
    TibqAddress read;
    read.Line1 = "Aaron Adams";
    read.Line2 = "100 Monroe Street";
    read.City = "Chatham";
    read.State = "IL";
    read.PostalCode = "62701";
    read.Country = "US";
    struct TCase {
        const char* Memo;
        bool Edit; // filled from the address read, else a new customer's
        TibqAddress Stored;
        std::size_t Unplaced;
    };
    const auto address = [](const char* l1, const char* l2, const char* l3, const char* l4, const char* city,
                            const char* state, const char* zip, const char* country) {
        TibqAddress a;
        a.Line1 = l1, a.Line2 = l2, a.Line3 = l3, a.Line4 = l4;
        a.City = city, a.State = state, a.PostalCode = zip, a.Country = country;
        return a;
    };
    const TCase cases[] = {
        {"Aaron Adams\n100 Monroe Street\nChatham, IL 62701\nUS", true, read, 0},
        {"Aaron Adams\r\n100 Monroe Street\r\nChatham, IL 62701\r\nUS\r\n\r\n", true, read, 0},
        {"Aaron Adams\n12 Oak Street\nChatham, IL 62701\nUS", true,
         address("Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"), 0},
        {"Aaron Adams\n100 Monroe Street\nSpringfield, IL 62704\nUS", true,
         address("Aaron Adams", "100 Monroe Street", "", "", "Springfield", "IL", "62704", "US"), 0},
        // The user took the country away; a free line where the city line was.
        {"Aaron Adams\n100 Monroe Street\nChatham, IL 62701", true,
         address("Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", ""), 0},
        {"Aaron Adams\n100 Monroe Street\nby the park\nus", true,
         address("Aaron Adams", "100 Monroe Street", "by the park", "", "", "", "", "US"), 0},
        {"Jill Jones\n12 Elm Street\nSpringfield, IL 62704", false,
         address("Jill Jones", "12 Elm Street", "", "", "Springfield", "IL", "62704", ""), 0},
        {"Jill Jones\n12 Elm Street\n Springfield ,IL  62704-1234\nUSA", false,
         address("Jill Jones", "12 Elm Street", "", "", "Springfield", "IL", "62704-1234", "USA"), 0},
        {"a\nb\nc\nd\nSpringfield, IL 62704\nUS", false,
         address("a", "b", "c", "d", "Springfield", "IL", "62704", "US"), 0},
        // Not the shape: no ZIP code, a state of three letters, a number
        // that is no ZIP code; such lines stay lines.
        {"Jill Jones\n1200 Main Avenue, NW", false,
         address("Jill Jones", "1200 Main Avenue, NW", "", "", "", "", "", ""), 0},
        {"Jill Jones\nSpringfield, ILL 62704", false,
         address("Jill Jones", "Springfield, ILL 62704", "", "", "", "", "", ""), 0},
        {"Jill Jones\nSpringfield, IL 6270", false,
         address("Jill Jones", "Springfield, IL 6270", "", "", "", "", "", ""), 0},
        {"1\n2\n3\n4\n5\n6", false, address("1", "2", "3", "4", "", "", "", ""), 2},
    };
    // A pasted line of any length is only a line.
    const std::string longLine(200000, 'x');
    TibqAddress stored;
    EXPECT_EQ(StoreAddressMemo(longLine + ", IL 62704\n" + longLine + "\nSpringfield, IL 62704", stored), 0u);
    EXPECT_EQ(stored.Line1.size(), longLine.size() + 10);
    EXPECT_EQ(stored.City, "Springfield");
    for (const TCase& c : cases) {
        TibqAddress stored;
        stored.Country = "left over";
        EXPECT_EQ(StoreAddressMemo(c.Memo, stored, c.Edit ? &read : nullptr), c.Unplaced) << c.Memo;
        EXPECT_EQ(stored.Aggregate(), c.Stored.Aggregate()) << c.Memo;
    }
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
