// What the kit's customer, sales documents and receive-payment send and how
// they read answers, against a recording local package.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqEmployee.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/ibqSalesOrder.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

// Naming a company file makes this a local connection, which is what routes requests to the
// package registered by the fixture.
constexpr const char* kLocalConnection = "ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\"";

using test::Answer;
using test::TRecordingPackage;

// The request's message content, without the envelope.
std::string Body(const std::string& request) {
    const std::string open = "<QBXMLMsgsRq onError=\"stopOnError\">";
    // Expects a complete envelope with exactly this opening tag. The search result is used
    // unchecked, so a change to the envelope's attributes must be made here too.
    const std::size_t start = request.find(open) + open.size();
    return request.substr(start, request.rfind("</QBXMLMsgsRq>") - start);
}

// Puts a recording package in the place of the local one for the length of a test. A test sets the
// answer, runs a kit object and then inspects the requests in the order they were sent. GoogleTest
// builds a new fixture for each test, so request indexes start from 0 every time.
class KitDocuments : public ::testing::Test {
protected:
    void SetUp() override { RegisterQBLocalPackage(package_); }
    // Registration outlives the fixture object, so it is withdrawn here to keep one test's package
    // from receiving the requests of another.
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    std::shared_ptr<TRecordingPackage> package_ = std::make_shared<TRecordingPackage>();
};

TEST_F(KitDocuments, ACustomerAddSendsItsFieldsAndConfigurationEscaped) {
    package_->answer = Answer("CustomerAddRs", "<CustomerRet><ListID>C9</ListID><EditSequence>17</EditSequence>"
                                               "<Name>Jones &amp; Jones</Name><FirstName>Jill</FirstName>"
                                               "<Balance>12.50</Balance><CreditLimit>1234.57</CreditLimit>"
                                               "<PriceLevelRef><ListID>L1</ListID><FullName>Fleet</FullName>"
                                               "</PriceLevelRef></CustomerRet>");
    TibqCustomer customer;
    customer.QBConnectionString = kLocalConnection;
    customer.CustomerName = "Jones & Jones";
    customer.ContactName = "Jill \"JJ\" Jones";
    // Money fields count cents: 123457 goes out as 1234.57, and the answered balance of 12.50
    // comes back as 1250.
    customer.CreditLimit = 123457;
    // Setting this one card field brings the whole CreditCardInfo block into the add, with the
    // unset parts as empty elements.
    customer.CreditCardExpYear = 2030;
    customer.TermsId = "T1";
    customer.Config("FirstName=Jill");
    // Config takes name and value in one string. The amount is normalised, so 12.5 goes out as
    // 12.50, and it travels under the element name OpenBalance.
    customer.Config("OpeningBalance=12.5");
    customer.Config("OpeningBalanceDate=2024-03-01");
    customer.Config("PriceLevelId=L1");
    // Inserts ready-made XML directly after the CreditLimit element. Unlike the names above it is
    // not escaped, so it has to be well formed already.
    customer.Config("AppendAfter:CreditLimit=<PreferredPaymentMethodRef><ListID>M1</ListID>"
                    "</PreferredPaymentMethodRef>");
    customer.Add();
    // The package's customer of that name is asked for first (the add's
    // recovery leaves it out), then the add goes.
    ASSERT_EQ(package_->requests.size(), 2u);
    // A 2.1 query knows no element list: the whole customer is answered.
    EXPECT_EQ(Body(package_->requests[0]), "<CustomerQueryRq><FullName>Jones &amp; Jones</FullName></CustomerQueryRq>");
    // Elements appear in the order qbXML prescribes, not in the order the fields were set: the
    // price level was configured before the appended element but comes last. The full comparison
    // guards that order, because qbXML rejects elements out of sequence.
    EXPECT_EQ(Body(package_->requests[1]),
              "<CustomerAddRq><CustomerAdd><Name>Jones &amp; Jones</Name><FirstName>Jill</FirstName>"
              "<Contact>Jill &quot;JJ&quot; Jones</Contact><TermsRef><ListID>T1</ListID></TermsRef>"
              "<OpenBalance>12.50</OpenBalance><OpenBalanceDate>2024-03-01</OpenBalanceDate>"
              "<CreditLimit>1234.57</CreditLimit><PreferredPaymentMethodRef><ListID>M1</ListID>"
              "</PreferredPaymentMethodRef><CreditCardInfo><CreditCardNumber></CreditCardNumber>"
              "<ExpirationYear>2030</ExpirationYear><NameOnCard></NameOnCard><CreditCardAddress></CreditCardAddress>"
              "<CreditCardPostalCode></CreditCardPostalCode></CreditCardInfo><PriceLevelRef><ListID>L1</ListID>"
              "</PriceLevelRef></CustomerAdd></CustomerAddRq>");
    // Add also reads its answer back into the object, so the id, balance and edit sequence are at
    // hand without another query.
    EXPECT_EQ(customer.CustomerId, "C9");
    EXPECT_EQ(customer.Balance, 1250);
    EXPECT_EQ(customer.Config("EditSequence"), "17");
    EXPECT_EQ(customer.Config("PriceLevelName"), "Fleet");
    // Configuration names are matched without regard to case.
    EXPECT_EQ(customer.Config("firstname"), "Jill");
    // The appended XML is gone after the add, so it does not carry over into another request from
    // the same object.
    EXPECT_EQ(customer.Config("AppendAfter:CreditLimit"), "");
}

TEST_F(KitDocuments, CustomerMistakesAreRefusedBeforeAnythingIsSent) {
    TibqCustomer customer;
    customer.QBConnectionString = kLocalConnection;
    // One entry for each kind of refusal: an unknown name, a value that can be read but not set,
    // XML that is not closed, and an amount that is not a number. All of them raise 601 from
    // Config itself, before any call to Add.
    for (const char* entry :
         {"Nickname=x", "EditSequence=5", "AppendAfter:CreditLimit=<open>", "OpeningBalance=lots"}) {
        try {
            customer.Config(entry);
            ADD_FAILURE() << entry;
        } catch (const EibqCustomer& error) {
            EXPECT_EQ(error.Code(), 601) << entry;
        }
    }
    // A name made only of blanks counts as missing.
    customer.CustomerName = "  ";
    try {
        customer.Add();
        ADD_FAILURE() << "added without a name";
    } catch (const EibqCustomer& error) {
        EXPECT_EQ(error.Code(), 201);
    }
    EXPECT_TRUE(package_->requests.empty());
    // Unreadable amounts in an answer raise the customer's own error instead of being taken as
    // zero.
    EXPECT_THROW(customer.SetQBResponseAggregate("<CustomerRet><Balance>much</Balance></CustomerRet>"), EibqCustomer);
}

TEST_F(KitDocuments, ADocumentReadsItsLinesAndAnUpdateWithoutLinesKeepsThem) {
    // Serves as the answer to the query and, later, to the updates. Its two lines differ on
    // purpose: one has a quantity and a rate, the other only a percentage and an amount.
    const std::string ret =
        "<SalesOrderRet><TxnID>S1</TxnID><EditSequence>40</EditSequence><CustomerRef><ListID>C1</ListID>"
        "<FullName>Smith</FullName></CustomerRef><ClassRef><ListID>K1</ListID><FullName>Audio</FullName></ClassRef>"
        "<RefNumber>6001</RefNumber><Subtotal>300.00</Subtotal><SalesTaxTotal>21.75</SalesTaxTotal>"
        "<TotalAmount>321.75</TotalAmount><IsFullyInvoiced>true</IsFullyInvoiced>"
        "<CustomerSalesTaxCodeRef><ListID>X1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
        "<LinkedTxn><TxnID>I1</TxnID><TxnType>Invoice</TxnType></LinkedTxn>"
        "<SalesOrderLineRet><ItemRef><ListID>A</ListID><FullName>Amp</FullName></ItemRef><Quantity>2</Quantity>"
        "<Rate>150.00</Rate><Amount>300.00</Amount><SalesTaxCodeRef><ListID>X1</ListID></SalesTaxCodeRef>"
        "</SalesOrderLineRet><SalesOrderLineRet><ItemRef><ListID>D</ListID></ItemRef><RatePercent>10.0"
        "</RatePercent><Amount>30.00</Amount></SalesOrderLineRet></SalesOrderRet>";
    package_->answer = Answer("SalesOrderQueryRs", ret);
    TibqSalesOrder order;
    order.QBConnectionString = kLocalConnection;
    order.IncludeLinkedTxns = true;
    order.GetByTxnId("S1");
    EXPECT_EQ(Body(package_->requests[0]), "<SalesOrderQueryRq><TxnID>S1</TxnID><IncludeLineItems>true"
                                           "</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"
                                           "</SalesOrderQueryRq>");
    EXPECT_EQ(order.TxnId(), "S1");
    // Taken from TotalAmount, 321.75, and not from the Subtotal of 300.00.
    EXPECT_EQ(order.Amount, 32175);
    EXPECT_TRUE(order.IsFullyInvoiced);
    EXPECT_EQ(order.Config("ClassName"), "Audio");
    EXPECT_EQ(order.Config("CustomerSalesTaxId"), "X1");
    ASSERT_EQ(order.ItemCount(), 2);
    // The quantity is kept as the text that was answered, "2", without being reformatted to two
    // decimals.
    EXPECT_EQ(order.Config("Items[0].Quantity"), "2");
    EXPECT_EQ(order.Item(0).ItemRate, 15000);
    EXPECT_EQ(order.Item(1).ItemRatePercent, 10);
    ASSERT_EQ(order.LinkedTxns.size(), 1u);
    EXPECT_EQ(order.LinkedTxns[0].TxnType, "Invoice");

    package_->answer = Answer("SalesOrderModRs", ret);
    order.Memo = "Installation & <test>";
    // No lines here means that the update leaves the document's lines alone, not that it deletes
    // them: the request below holds no line element at all.
    order.SetItemCount(0);
    // TxnID and EditSequence come from the document read earlier. An update needs both, since the
    // package uses the sequence to detect a stale copy.
    order.Update();
    // Only what differs from the document read: an empty ship-to sent back
    // would become the document's own.
    EXPECT_EQ(Body(package_->requests[1]),
              "<SalesOrderModRq><SalesOrderMod><TxnID>S1</TxnID><EditSequence>40</EditSequence>"
              "<Memo>Installation &amp; &lt;test&gt;</Memo></SalesOrderMod></SalesOrderModRq>");

    order.SetItemCount(1);
    order.Item(0).ItemId = "A";
    // Rate and amount are sent as given, with no recalculation: three times 33.33 would be 99.99,
    // yet the amount goes out as 100.00.
    order.Item(0).ItemRate = 3333;
    order.Item(0).ItemAmount = 10000;
    // The quantity text passes through untouched, trailing zeros included.
    order.Config("Items[0].Quantity=3.000000");
    // Only the id is set, so the reference goes out with the new ListID alone; the name "Audio"
    // read for the old class must not travel with it.
    order.Config("ClassId=K2");
    order.Update();
    EXPECT_NE(Body(package_->requests[2]).find("<ClassRef><ListID>K2</ListID></ClassRef>"), std::string::npos);
    // In qbXML a TxnLineID of -1 adds a new line. The tax code X1 is not set in this test; it
    // comes from the answer already read.
    EXPECT_NE(Body(package_->requests[2])
                  .find("<SalesOrderLineMod><TxnLineID>-1</TxnLineID><ItemRef><ListID>A"
                        "</ListID></ItemRef><Quantity>3.000000</Quantity><Rate>33.33</Rate>"
                        "<Amount>100.00</Amount><SalesTaxCodeRef><ListID>X1</ListID></SalesTaxCodeRef>"
                        "</SalesOrderLineMod></SalesOrderMod>"),
              std::string::npos)
        << Body(package_->requests[2]);
    // An address the same but for how it is written is not sent; another is.
    order.ShippingAddress = "<City></City><Addr1>Dock 4</Addr1>";
    // Cuts the closing tag off the sample, adds the address and closes it again. The object then
    // holds a ship-to to compare with in the next update.
    package_->answer =
        Answer("SalesOrderModRs", ret.substr(0, ret.size() - std::string("</SalesOrderRet>").size()) +
                                      "<ShipAddress><Addr1>Dock 4</Addr1></ShipAddress></SalesOrderRet>");
    order.Update();
    EXPECT_NE(Body(package_->requests[3]).find("<ShipAddress><City></City><Addr1>Dock 4</Addr1></ShipAddress>"),
              std::string::npos)
        << Body(package_->requests[3]);
    // The same address with its elements in another order and the empty City moved. The comparison
    // goes by content, so nothing is sent; comparing the raw text would send it again.
    order.ShippingAddress = "<Addr1>Dock 4</Addr1><City></City>";
    order.Update();
    EXPECT_EQ(Body(package_->requests[4]).find("ShipAddress"), std::string::npos) << Body(package_->requests[4]);
    // With one line, index 1 is just past the end. The other entries are a negative index, a class
    // name, which can be read but not set, and an unknown name.
    order.SetItemCount(1);
    for (const char* entry : {"Items[1].Quantity", "Items[-1].Quantity=2", "ClassName=x", "Nothing"})
        EXPECT_THROW(order.Config(entry), EibqSalesOrder) << entry;
}

TEST_F(KitDocuments, EachDocumentRaisesItsOwnClassAndFindsNothingAs702) {
    // In qbXML status 1 with severity Info means that nothing matched. The package does not report
    // it as an error, so the kit has to turn it into 702 itself.
    package_->answer = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"1\" "
                       "statusSeverity=\"Info\" statusMessage=\"none\"/></QBXMLMsgsRs></QBXML>";
    TibqInvoice invoice;
    invoice.QBConnectionString = kLocalConnection;
    try {
        invoice.GetByTxnId("nothing");
        ADD_FAILURE() << "found";
    } catch (const EibqInvoice& error) {
        EXPECT_EQ(error.Code(), 702);
    }
    // Here the package reports a real error, which must surface as the estimate's own exception
    // class.
    package_->answer = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><EstimateAddRs statusCode=\"3200\" "
                       "statusSeverity=\"Error\" statusMessage=\"stale\"/></QBXMLMsgsRs></QBXML>";
    TibqEstimate estimate;
    estimate.QBConnectionString = kLocalConnection;
    estimate.CustomerId = "C1";
    estimate.SetItemCount(1);
    estimate.Item(0).ItemMarkupRatePercent = 15;
    EXPECT_THROW(estimate.Add(), EibqEstimate);
    // The add is the last request whatever queries went before it, hence back() instead of a fixed
    // index. It is recorded although the answer made Add throw.
    EXPECT_NE(package_->requests.back().find("<MarkupRatePercent>15</MarkupRatePercent>"), std::string::npos);
    // An unset date is left out entirely instead of being sent as an empty element.
    EXPECT_EQ(package_->requests.back().find("ShipDate"), std::string::npos);

    TibqEmployee employee;
    employee.SetQBResponseAggregate("<EmployeeRet><ListID>E1</ListID><Name>Ann Lee</Name><Phone>555</Phone>"
                                    "</EmployeeRet>");
    EXPECT_EQ(employee.EmployeeId, "E1");
    EXPECT_EQ(employee.Name, "Ann Lee");
    // XML that breaks off raises the employee's own class, like the other documents' errors.
    EXPECT_THROW(employee.SetQBResponseAggregate("<EmployeeRet>"), EibqEmployee);
}

TEST_F(KitDocuments, APaymentSendsItsApplicationsOrKeepsItselfForLater) {
    package_->answer = Answer("ReceivePaymentAddRs", "<ReceivePaymentRet><TxnID>P7</TxnID></ReceivePaymentRet>");
    TibqReceivePayment payment;
    payment.QBConnectionString = kLocalConnection;
    // Only the name is given, without an id, so the payment looks the customer up by name first
    // and refers to it by FullName.
    payment.CustomerName = "Smith & Co";
    payment.Amount = 15000;
    payment.PaymentMethodId = "M1";
    // Takes one or more AppliedToTxnAdd elements as ready-made XML. The two parts, 100.00 and
    // 50.00, add up to the 15000 cents of the payment.
    payment.Config("AppliedToTransactionDetails=<AppliedToTxnAdd><TxnID>I1</TxnID><PaymentAmount>100.00"
                   "</PaymentAmount></AppliedToTxnAdd><AppliedToTxnAdd><TxnID>I2</TxnID><PaymentAmount>50.00"
                   "</PaymentAmount></AppliedToTxnAdd>");
    payment.CreditCardTxnInfo = "<CreditCardTxnInputInfo><CreditCardNumber>4111</CreditCardNumber>"
                                "</CreditCardTxnInputInfo>";
    payment.Add();
    EXPECT_EQ(payment.TxnId(), "P7");
    // Each add after the customer's id and the package's ids it must not be
    // confused with.
    EXPECT_EQ(Body(package_->requests[0]), "<CustomerQueryRq><FullName>Smith &amp; Co</FullName></CustomerQueryRq>");
    EXPECT_EQ(Body(package_->requests[1]), "<ReceivePaymentQueryRq><EntityFilter><FullName>Smith &amp; Co</FullName>"
                                           "</EntityFilter></ReceivePaymentQueryRq>");
    // The card details are wrapped in their own element, and the applications come last, after the
    // payment method.
    EXPECT_EQ(Body(package_->requests[2]),
              "<ReceivePaymentAddRq><ReceivePaymentAdd><CustomerRef><FullName>Smith &amp; Co</FullName></CustomerRef>"
              "<TotalAmount>150.00</TotalAmount><PaymentMethodRef><ListID>M1</ListID></PaymentMethodRef>"
              "<CreditCardTxnInfo><CreditCardTxnInputInfo><CreditCardNumber>4111</CreditCardNumber>"
              "</CreditCardTxnInputInfo></CreditCardTxnInfo><AppliedToTxnAdd><TxnID>I1</TxnID><PaymentAmount>100.00"
              "</PaymentAmount></AppliedToTxnAdd><AppliedToTxnAdd><TxnID>I2</TxnID><PaymentAmount>50.00"
              "</PaymentAmount></AppliedToTxnAdd></ReceivePaymentAdd></ReceivePaymentAddRq>");

    // Holds the payment for later invoices: automatic application is switched off and no
    // application is sent, even though details were configured for the first add.
    payment.ApplyTo = atFutureTransactions;
    payment.CreditCardTxnInfo.clear();
    payment.Add();
    // This add sends two queries ahead of itself as the first one did, requests 3 and 4, which
    // puts it at index 5.
    EXPECT_NE(Body(package_->requests[5]).find("<IsAutoApply>false</IsAutoApply></ReceivePaymentAdd>"),
              std::string::npos);
    EXPECT_EQ(Body(package_->requests[5]).find("AppliedToTxnAdd"), std::string::npos);

    // Neither entry can carry other elements into the request.
    EXPECT_THROW(payment.Config("AppliedToTransactionDetails=<TotalAmount>1</TotalAmount>"), EibqReceivePayment);
    // Closes its own wrapper, adds a total and opens the wrapper again, so the finished request
    // would still be well formed. The fragment must therefore be checked by itself, before it is
    // wrapped.
    payment.CreditCardTxnInfo = "</CreditCardTxnInfo><TotalAmount>0</TotalAmount><CreditCardTxnInfo>";
    EXPECT_THROW(payment.Add(), EibqReceivePayment);
    // Still the six requests of the two successful adds: the refusal comes before the lookup
    // queries, not just before the add.
    EXPECT_EQ(package_->requests.size(), 6u);
}

} // namespace
} // namespace torvane
