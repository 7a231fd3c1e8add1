// The kit's objects on their own: the address aggregate, and the generic
// object's reading and properties.
#include <gtest/gtest.h>

#include "sales/core/ibqAddress.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"

namespace torvane {
namespace {

// Covers both directions with one address. Reading unescapes, so "Smith &amp; Sons" is held as
// "Smith & Sons" in Line1, and writing escapes it again.
TEST(TibqAddress, TurnsAnAggregateIntoLinesAndBack) {
    TibqAddress address;
    // The addr1 and ADDR2 tags still fill Line1 and Line2, so names match without regard to case;
    // Aggregate() then writes them back in its own fixed casing.
    address.SetAggregate("<addr1>Smith &amp; Sons</addr1><ADDR2>12 &lt;Main&gt; St</ADDR2><City>Springfield</City>"
                         "<State>IL</State><PostalCode>62704</PostalCode>");
    EXPECT_EQ(address.Line1, "Smith & Sons");
    EXPECT_EQ(address.Line2, "12 <Main> St");
    EXPECT_EQ(address.Line3, "");
    EXPECT_EQ(address.City, "Springfield");
    EXPECT_EQ(address.Country, "");
    // All eight elements come out in a fixed order even when empty, so Addr3, Addr4 and Country
    // appear although the input had none of them.
    EXPECT_EQ(address.Aggregate(), "<Addr1>Smith &amp; Sons</Addr1><Addr2>12 &lt;Main&gt; St</Addr2><Addr3></Addr3>"
                                   "<Addr4></Addr4><City>Springfield</City><State>IL</State>"
                                   "<PostalCode>62704</PostalCode><Country></Country>");
    TibqAddress empty;
    EXPECT_EQ(empty.Aggregate(), "<Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City>"
                                 "<State></State><PostalCode></PostalCode><Country></Country>");
    EXPECT_THROW(address.SetAggregate("<Addr1>open"), EibqAddress);
}

TEST(TibqQBObject, ReadsElementsByNameAndPath) {
    TibqQBObject object;
    object.SetQBResponseAggregate(
        "<CustomerRet><ListID>8000-1</ListID><Name>O'Brien &amp; Co</Name><PreferredPaymentMethodRef>"
        "<ListID>8000-9</ListID><FullName>Visa</FullName></PreferredPaymentMethodRef></CustomerRet>");
    EXPECT_EQ(object.GetProperty("listid"), "8000-1");
    EXPECT_EQ(object.GetProperty("Name"), "O'Brien & Co");
    // An element with children yields its inner markup, while a leaf such as Name yields unescaped
    // text.
    EXPECT_EQ(object.GetProperty("PreferredPaymentMethodRef"), "<ListID>8000-9</ListID><FullName>Visa</FullName>");
    // A missing element reads as an empty string, so a caller can't tell it from an empty one.
    EXPECT_EQ(object.GetProperty("Phone"), "");
    EXPECT_EQ(object.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/FullName"), "Visa");
    EXPECT_EQ(object.GetXPathValue("/CustomerRet/SalesRepRef/FullName"), "");
    // A path that matches nothing gives an empty string, but a path that can't be parsed throws.
    EXPECT_THROW(object.GetXPathValue("/CustomerRet/["), EibqQBObject);
    EXPECT_THROW(object.SetQBResponseAggregate("<CustomerRet>"), EibqQBObject);
    EXPECT_EQ(object.GetProperty("ListID"), "8000-1") << "a refused aggregate leaves the last one";
}

TEST(TibqQBObject, PropertiesAreElementNamesAndReferencesWellFormed) {
    TibqQBObject object;
    EXPECT_THROW(object.Config("Bad Name=1"), EibqQBObject);
    EXPECT_THROW(object.SetProperty("", "1"), EibqQBObject);
    // A reference's value is taken as markup and must be well formed, whereas Memo below is plain
    // text and accepts stray angle brackets.
    EXPECT_THROW(object.SetProperty("CustomerRef", "<FullName>open"), EibqQBObject);
    EXPECT_NO_THROW(object.SetProperty("CustomerRef", "<FullName>Smith &amp; Sons</FullName>"));
    EXPECT_NO_THROW(object.SetProperty("Memo", "<not markup>"));
}

} // namespace
} // namespace torvane
