// The customer record: reading a CustomerRet into the fields it holds, and
// writing the record back as CustomerRet text a kit customer can read.
#include <gtest/gtest.h>

#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"

namespace torvane {
namespace {

// The elements stand in another order than GetCustomerRetXML writes them, with white space after
// the opening tag and a Notes element the record does not hold, so handing the text back unchanged
// would fail the round trip. Addr3, Addr4, AltPhone and Email are not given.
constexpr const char* kFullCustomer =
    "<CustomerRet>\n  <ListID>80000001-1260000001</ListID><TimeCreated>2016-03-14T10:12:00</TimeCreated>"
    "<TimeModified>2023-05-02T16:40:00</TimeModified><Name>Hollis, Grant</Name><FullName>Hollis, Grant</FullName>"
    "<IsActive>true</IsActive><ParentRef><ListID>P1</ListID><FullName>Parent</FullName></ParentRef>"
    "<BillAddress><Addr1>Grant Hollis</Addr1><Addr2>418 Elm Street</Addr2><City>Springfield</City>"
    "<State>IL</State><PostalCode>62702</PostalCode></BillAddress><Phone>(217) 555-0198</Phone>"
    "<Fax>555-0100</Fax><Contact>Grant</Contact><Balance>123.45</Balance>"
    "<TermsRef><ListID>T1</ListID><FullName>Net 30</FullName></TermsRef>"
    "<PreferredPaymentMethodRef><ListID>M1</ListID><FullName>Visa</FullName></PreferredPaymentMethodRef>"
    "<CreditCardInfo><CreditCardNumber>4111111111111111</CreditCardNumber><ExpirationMonth>8</ExpirationMonth>"
    "<ExpirationYear>2031</ExpirationYear><NameOnCard>Grant Hollis</NameOnCard></CreditCardInfo>"
    "<Notes>ignored</Notes></CustomerRet>";

TEST(TQBCustomer, ReadsACustomerRetAndWritesItBackInItsOrder) {
    TQBCustomer customer;
    customer.LoadFromXML(kFullCustomer);
    EXPECT_EQ(customer.ListID, "80000001-1260000001");
    // Money is held as whole cents, so 123.45 becomes 12345.
    EXPECT_EQ(customer.Balance, 12345);
    EXPECT_TRUE(customer.IsActive);
    EXPECT_EQ(customer.ParentName, "Parent");
    EXPECT_EQ(customer.Addr2, "418 Elm Street");
    EXPECT_EQ(customer.PreferredPaymentMethodName, "Visa");
    EXPECT_EQ(customer.ExpirationMonth, 8);
    EXPECT_EQ(customer.ExpirationYear, 2031);
    // The text is rebuilt from the fields: ParentRef moves behind Balance, Contact comes before
    // Phone, and Notes is gone. Plain fields that were not read, such as Addr3 and Email, are
    // written as empty elements, whereas a reference that was not read, such as SalesRepRef, is
    // left out whole.
    EXPECT_EQ(customer.GetCustomerRetXML(),
              "<CustomerRet><ListID>80000001-1260000001</ListID><TimeCreated>2016-03-14T10:12:00</TimeCreated>"
              "<TimeModified>2023-05-02T16:40:00</TimeModified><Name>Hollis, Grant</Name>"
              "<FullName>Hollis, Grant</FullName><IsActive>true</IsActive><BillAddress><Addr1>Grant Hollis</Addr1>"
              "<Addr2>418 Elm Street</Addr2><Addr3></Addr3><Addr4></Addr4><City>Springfield</City><State>IL</State>"
              "<PostalCode>62702</PostalCode></BillAddress><Contact>Grant</Contact><Phone>(217) 555-0198</Phone>"
              "<AltPhone></AltPhone><Fax>555-0100</Fax><Email></Email><Balance>123.45</Balance>"
              "<ParentRef><ListID>P1</ListID><FullName>Parent</FullName></ParentRef>"
              "<TermsRef><ListID>T1</ListID><FullName>Net 30</FullName></TermsRef>"
              "<PreferredPaymentMethodRef><ListID>M1</ListID><FullName>Visa</FullName></PreferredPaymentMethodRef>"
              "<CreditCardInfo><CreditCardNumber>4111111111111111</CreditCardNumber>"
              "<ExpirationMonth>8</ExpirationMonth><ExpirationYear>2031</ExpirationYear>"
              "<NameOnCard>Grant Hollis</NameOnCard></CreditCardInfo></CustomerRet>");
}

TEST(TQBCustomer, WritesOnlyTheAggregatesItHolds) {
    TQBCustomer plain;
    plain.Name = "Tom's \"Audio\" & <Sons>";
    const std::string text = plain.GetCustomerRetXML();
    for (const char* absent : {"ParentRef", "TermsRef", "SalesRepRef", "SalesTaxCodeRef", "ItemSalesTaxRef",
                               "PreferredPaymentMethodRef", "CreditCardInfo"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // Double quotes, ampersand and angle brackets are escaped, while the apostrophe stays as it
    // is.
    EXPECT_NE(text.find("<Name>Tom's &quot;Audio&quot; &amp; &lt;Sons&gt;</Name>"), std::string::npos);
    // Balance is a plain field, so even a record that never had one writes it, as 0.00.
    EXPECT_NE(text.find("<Balance>0.00</Balance>"), std::string::npos);

    TQBCustomer yearOnly;
    // One card field is enough to open the card block, and the month, still unset, is left out
    // rather than written as 0. SalesRepRef likewise comes without an empty ListID.
    yearOnly.ExpirationYear = 2030;
    yearOnly.SalesRepName = "JD";
    const std::string card = yearOnly.GetCustomerRetXML();
    EXPECT_NE(card.find("<SalesRepRef><FullName>JD</FullName></SalesRepRef>"
                        "<CreditCardInfo><ExpirationYear>2030</ExpirationYear></CreditCardInfo>"),
              std::string::npos);

    // What it writes, a kit customer reads.
    TibqCustomer kit;
    // Reading the text through another class checks that the escapes turn back into the original
    // name.
    kit.SetQBResponseAggregate(plain.GetCustomerRetXML());
    EXPECT_EQ(kit.CustomerName, plain.Name);
}

TEST(TQBCustomer, ASecondReadOverwritesOnlyWhatItHolds) {
    TQBCustomer customer;
    customer.LoadFromXML(kFullCustomer);
    // The fields missing from this second text must keep their first values. -0.5 has a single
    // decimal and must still give -50 cents, not -5.
    customer.LoadFromXML("<CustomerRet><Phone>(217) 555-0000</Phone><Balance>-0.5</Balance></CustomerRet>");
    EXPECT_EQ(customer.Fax, "555-0100");
    EXPECT_EQ(customer.Phone, "(217) 555-0000");
    EXPECT_EQ(customer.Balance, -50);
    EXPECT_EQ(customer.TermsName, "Net 30");
}

TEST(TQBCustomer, UnreadableTextRaisesAndKeepsWhatWasReadBefore) {
    TQBCustomer customer;
    // The tags are not closed, so this is an XML error; the bad values below sit in well-formed
    // text and raise a conversion error instead.
    EXPECT_THROW(customer.LoadFromXML("<CustomerRet><Name>open"), EQBXMLReadError);
    EXPECT_THROW(customer.LoadFromXML("<CustomerRet><Name>Kept</Name><Balance>lots</Balance><Fax>lost</Fax>"
                                      "</CustomerRet>"),
                 EConvertError);
    // Fields are assigned one after another and not rolled back: Name is stored, Balance fails on
    // its text, and Fax is not reached. A caller that catches the error therefore holds a partly
    // filled record.
    EXPECT_EQ(customer.Name, "Kept");
    EXPECT_EQ(customer.Fax, "");
    // A time, a whole number and a true-or-false value each refuse text they cannot hold; 8.5 is
    // not cut down to 8.
    for (const char* bad : {"<CustomerRet><TimeCreated>yesterday</TimeCreated></CustomerRet>",
                            "<CustomerRet><CreditCardInfo><ExpirationMonth>8.5</ExpirationMonth></CreditCardInfo>"
                            "</CustomerRet>",
                            "<CustomerRet><IsActive>maybe</IsActive></CustomerRet>"})
        EXPECT_THROW(customer.LoadFromXML(bad), EConvertError) << bad;
}

} // namespace
} // namespace torvane
