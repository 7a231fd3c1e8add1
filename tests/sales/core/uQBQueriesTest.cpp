// The transaction and received-payment queries: the request each sends for
// its criteria, and how the rows are read from an answer.
#include <gtest/gtest.h>

#include <memory>

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

// Pins the exact request text and the parsed rows of two accounting list classes. RequestText is
// compared as one whole string, so element order, escaping and the version in the header all
// count. ReadResponse is fed hand-built answers without a connection, and the rows are then
// checked field by field. The last test takes the full path instead: Populate goes through a
// connection to a registered package whose answer the test sets. The two dates bound the March
// range used by the request tests.
const TDateTime kMarch1 = ISOToDateTime("2024-03-01");
const TDateTime kMarch31 = ISOToDateTime("2024-03-31");

// Builds the expected request around a query. The version is a parameter because the lists send
// different ones: 4.0 for transactions, and 4.1 or 3.0 for payments depending on the last argument
// of RequestText.
std::string Envelope(const std::string& version, const std::string& query) {
    return "<?xml version=\"1.0\" ?><?qbxml version=\"" + version + "\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">" +
           query + "</QBXMLMsgsRq></QBXML>";
}

// The return elements expected at the end of a transaction query, after the selection and the type
// filter. They are part of a whole-string comparison, so the order here is the order the request
// must have.
constexpr const char* kTxnElements =
    "<IncludeRetElement>TxnID</IncludeRetElement><IncludeRetElement>TxnType</IncludeRetElement>"
    "<IncludeRetElement>TxnDate</IncludeRetElement><IncludeRetElement>EntityRef</IncludeRetElement>"
    "<IncludeRetElement>RefNumber</IncludeRetElement><IncludeRetElement>Amount</IncludeRetElement>";
// Expected when the type number picks no single kind: the cases below get it for 0 and also for 4,
// which lies outside 1 to 3.
constexpr const char* kAllTypes = "<TransactionTypeFilter><TxnTypeFilter>Estimate</TxnTypeFilter>"
                                  "<TxnTypeFilter>SalesOrder</TxnTypeFilter><TxnTypeFilter>Invoice</TxnTypeFilter>"
                                  "</TransactionTypeFilter>";

// One selection is sent even when several criteria are filled in. The reference number wins over
// the customer, and the customer wins over the dates. With none of them the query starts directly
// with the type filter.
TEST(TQBTransactionList, SendsOneSelectionThenTheTypesAndElements) {
    struct TCase {
        int Type;
        const char* Customer;
        TDateTime From, To;
        const char* Ref;
        std::string Query;
    };
    // The first row fills in all criteria and expects just the reference number, with its
    // ampersand escaped. The second has a customer and a start date, and the date is dropped. The
    // third has an end date alone, so the range holds ToTxnDate without FromTxnDate: a date of 0
    // means not given.
    const TCase cases[] = {
        {3, "Smith", kMarch1, kMarch31, "R&1",
         "<RefNumber>R&amp;1</RefNumber><TransactionTypeFilter><TxnTypeFilter>Invoice</TxnTypeFilter>"
         "</TransactionTypeFilter>"},
        {1, "Tom \"T\" <&> Co", kMarch1, 0, "",
         "<TransactionEntityFilter><FullName>Tom &quot;T&quot; &lt;&amp;&gt; Co</FullName></TransactionEntityFilter>"
         "<TransactionTypeFilter><TxnTypeFilter>Estimate</TxnTypeFilter></TransactionTypeFilter>"},
        {2, "", 0, kMarch31, "",
         "<TransactionDateRangeFilter><ToTxnDate>2024-03-31</ToTxnDate></TransactionDateRangeFilter>"
         "<TransactionTypeFilter><TxnTypeFilter>SalesOrder</TxnTypeFilter></TransactionTypeFilter>"},
        {0, "", kMarch1, kMarch31, "",
         std::string("<TransactionDateRangeFilter><FromTxnDate>2024-03-01</FromTxnDate><ToTxnDate>2024-03-31"
                     "</ToTxnDate></TransactionDateRangeFilter>") +
             kAllTypes},
        {4, "", 0, 0, "", kAllTypes},
    };
    // The type number printed on failure is enough to find the row, since no two rows share one.
    for (const TCase& c : cases)
        EXPECT_EQ(TQBTransactionList::RequestText(c.Type, c.Customer, c.From, c.To, c.Ref),
                  Envelope("4.0", "<TransactionQueryRq>" + c.Query + kTxnElements + "</TransactionQueryRq>"))
            << c.Type;
}

// The precedence is the same as for transactions, but there is no type filter. The last argument
// selects version 4.1 and brings the return elements with it; under 3.0 the query carries none.
TEST(TQBReceivedPaymentList, SendsOneSelectionAndTheElementsOnlyUnder41) {
    const std::string elements =
        "<IncludeRetElement>TxnID</IncludeRetElement><IncludeRetElement>CustomerRef</IncludeRetElement>"
        "<IncludeRetElement>TxnDate</IncludeRetElement><IncludeRetElement>RefNumber</IncludeRetElement>"
        "<IncludeRetElement>TotalAmount</IncludeRetElement><IncludeRetElement>PaymentMethodRef</IncludeRetElement>"
        "<IncludeRetElement>CreditCardTxnInfo</IncludeRetElement><IncludeRetElement>AppliedToTxnRet"
        "</IncludeRetElement>";
    EXPECT_EQ(
        TQBReceivedPaymentList::RequestText("Smith", "1001", kMarch1, 0, true),
        Envelope("4.1", "<ReceivePaymentQueryRq><RefNumber>1001</RefNumber>" + elements + "</ReceivePaymentQueryRq>"));
    // The customer makes the start date drop out. The filter names differ from the transaction
    // query: EntityFilter here against TransactionEntityFilter there, and likewise for the date
    // range below.
    EXPECT_EQ(TQBReceivedPaymentList::RequestText("A&B", "", kMarch1, 0, false),
              Envelope("3.0", "<ReceivePaymentQueryRq><EntityFilter><FullName>A&amp;B</FullName></EntityFilter>"
                              "</ReceivePaymentQueryRq>"));
    EXPECT_EQ(TQBReceivedPaymentList::RequestText("", "", kMarch1, kMarch31, false),
              Envelope("3.0", "<ReceivePaymentQueryRq><TxnDateRangeFilter><FromTxnDate>2024-03-01</FromTxnDate>"
                              "<ToTxnDate>2024-03-31</ToTxnDate></TxnDateRangeFilter></ReceivePaymentQueryRq>"));
    EXPECT_EQ(TQBReceivedPaymentList::RequestText("", "", 0, 0, true),
              Envelope("4.1", "<ReceivePaymentQueryRq>" + elements + "</ReceivePaymentQueryRq>"));
    // Without criteria under 3.0 the query element is empty but still written as a start and an
    // end tag; a self-closing tag would fail the comparison.
    EXPECT_EQ(TQBReceivedPaymentList::RequestText("", "", 0, 0, false),
              Envelope("3.0", "<ReceivePaymentQueryRq></ReceivePaymentQueryRq>"));
}

// Wraps rows in an answer with status code 0. The line break after the opening tag puts text
// before the first row, so the reader has to step over nodes that are not elements.
std::string Response(const std::string& name, const std::string& rets) {
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + name + " statusCode=\"0\" statusSeverity=\"Info\">\n" +
           rets + "</" + name + "></QBXMLMsgsRs></QBXML>";
}

TEST(TQBTransactionList, ReadsRowsAndShowsSalesOrdersAsWorkOrders) {
    TQBTransactionList list;
    // The first row spells txntype in lower case and still fills TxnType, so that name is matched
    // regardless of case. Unknown inside a row and SomethingElse beside the rows are passed over
    // without adding a row or stopping the walk.
    list.ReadResponse(Response(
        "TransactionQueryRs",
        "<TransactionRet><TxnID>T1</TxnID><txntype>SalesOrder</txntype><TxnDate>2024-03-05</TxnDate>"
        "<EntityRef><ListID>C1</ListID><FullName>Smith &amp; Co</FullName></EntityRef><RefNumber>6001</RefNumber>"
        "<Amount>1234.56</Amount><Unknown>x</Unknown></TransactionRet>\n"
        "<TransactionRet><TxnID>T2</TxnID><TxnType>Invoice</TxnType><Amount>-5</Amount></TransactionRet>"
        "<SomethingElse/>"));
    ASSERT_EQ(list.GetCount(), 2);
    const TQBTransaction& order = *list.GetItem(0);
    // The type is translated while reading: SalesOrder becomes Work Order, whereas Invoice in the
    // second row stays as sent.
    EXPECT_EQ(order.TxnType, "Work Order");
    EXPECT_EQ(order.EntityFullName, "Smith & Co");
    EXPECT_EQ(order.EntityListID, "C1");
    // Raw currency units are ten-thousandths, so 1234.56 is 12345600 and the -5 of the second row
    // is -50000.
    EXPECT_EQ(order.Amount, Currency::FromRaw(12345600));
    EXPECT_EQ(order.TxnDate, ISOToDateTime("2024-03-05"));
    EXPECT_EQ(list.GetItem(1)->TxnType, "Invoice");
    EXPECT_EQ(list.GetItem(1)->Amount, Currency::FromRaw(-50000));
    // With two rows the valid indexes are 0 and 1; one past the end throws instead of giving a
    // null pointer.
    EXPECT_THROW(list.GetItem(2), Exception);

    // The walk finds nothing without its elements, and a bad amount ends it
    // with the rows read so far kept.
    TQBTransactionList other;
    // The row itself is well formed but sits under another response name, so it is not taken.
    other.ReadResponse(Response("InvoiceQueryRs", "<TransactionRet><TxnID>T9</TxnID></TransactionRet>"));
    EXPECT_EQ(other.GetCount(), 0);
    // The thousands separator makes 1,000.00 fail to convert. B is already in the list when that
    // happens, which gives the two rows A and B; C is not reached.
    EXPECT_THROW(other.ReadResponse(Response("TransactionQueryRs",
                                             "<TransactionRet><TxnID>A</TxnID></TransactionRet><TransactionRet>"
                                             "<TxnID>B</TxnID><Amount>1,000.00</Amount></TransactionRet>"
                                             "<TransactionRet><TxnID>C</TxnID></TransactionRet>")),
                 EConvertError);
    EXPECT_EQ(other.GetCount(), 2);
    EXPECT_THROW(other.ReadResponse("not xml"), EQBXMLReadError);
}

TEST(TQBReceivedPaymentList, ReadsPaymentsWithTheirCardsAndApplications) {
    TQBReceivedPaymentList list;
    // P1 carries a card and two applications, while P2 has just an id and a total, to show what
    // the fields hold when their elements are absent.
    list.ReadResponse(Response(
        "ReceivePaymentQueryRs",
        "<ReceivePaymentRet><TxnID>P1</TxnID><TxnDate>2024-03-07</TxnDate><RefNumber>501</RefNumber>"
        "<Memo>Thanks</Memo><CustomerRef><ListID>C1</ListID><FullName>Smith</FullName></CustomerRef>"
        "<TotalAmount>150.00</TotalAmount><PaymentMethodRef><ListID>M1</ListID><FullName>Visa</FullName>"
        "</PaymentMethodRef><CreditCardTxnInfo><CreditCardTxnInputInfo><CreditCardNumber>xxxx1111"
        "</CreditCardNumber><ExpirationMonth>8</ExpirationMonth><ExpirationYear>9</ExpirationYear>"
        "<NameOnCard>J Smith</NameOnCard><CreditCardAddress>1 Main</CreditCardAddress><CreditCardPostalCode>62701"
        "</CreditCardPostalCode></CreditCardTxnInputInfo></CreditCardTxnInfo>"
        "<AppliedToTxnRet><TxnID>I1</TxnID><TxnDate>2024-03-01</TxnDate><RefNumber>11001</RefNumber>"
        "<BalanceRemaining>0.00</BalanceRemaining><Amount>100.00</Amount></AppliedToTxnRet>"
        "<AppliedToTxnRet><TxnID>I2</TxnID><BalanceRemaining>25.00</BalanceRemaining><Amount>50.00</Amount>"
        "</AppliedToTxnRet></ReceivePaymentRet>"
        "<ReceivePaymentRet><TxnID>P2</TxnID><TotalAmount>20</TotalAmount></ReceivePaymentRet>"));
    ASSERT_EQ(list.GetCount(), 2);
    const TQBReceivedPayment& paid = *list.GetItem(0);
    EXPECT_EQ(paid.TotalAmount, Currency::FromRaw(1500000));
    EXPECT_EQ(paid.CustomerFullName, "Smith");
    EXPECT_EQ(paid.PaymentMethodListID, "M1");
    EXPECT_EQ(paid.Memo, "Thanks");
    // The card block has no amount of its own, so the card takes the payment's total of 150.00. P2
    // has no card block, and its card amount stays zero although its total is 20.
    EXPECT_EQ(paid.Card.Amount, paid.TotalAmount);
    EXPECT_EQ(paid.Card.CardNumber, "xxxx1111");
    // The answer holds the year as 9; the accessor adds the century and gives 2009.
    EXPECT_EQ(paid.Card.ExpirationYear(), 2009);
    EXPECT_EQ(paid.Card.StreetAddress, "1 Main");
    EXPECT_EQ(paid.Card.PostalCode, "62701");
    ASSERT_EQ(paid.AppliedTo.GetCount(), 2);
    // The amount due is the balance remaining plus the amount applied, that is, what was owed
    // before this payment. I1 gives 0.00 + 100.00 = 100.00 and I2 gives 25.00 + 50.00 = 75.00.
    EXPECT_EQ(paid.AppliedTo.GetItem(0)->AmountDue, Currency::FromRaw(1000000));
    EXPECT_EQ(paid.AppliedTo.GetItem(1)->AmountDue, Currency::FromRaw(750000));
    EXPECT_EQ(paid.AppliedTo.GetItem(0)->RefNumber, "11001");
    // The payment's amount due is the sum over its applications, 100.00 + 75.00 = 175.00, and not
    // its total of 150.00.
    EXPECT_EQ(paid.AmountDue, Currency::FromRaw(1750000));

    const TQBReceivedPayment& plain = *list.GetLast();
    EXPECT_EQ(plain.Card.Amount, Currency());
    EXPECT_EQ(plain.Card.CardNumber, "");
    EXPECT_EQ(plain.AppliedTo.GetCount(), 0);
    EXPECT_EQ(plain.AmountDue, Currency());

    EXPECT_THROW(list.ReadResponse(Response("ReceivePaymentQueryRs",
                                            "<ReceivePaymentRet><CreditCardTxnInfo><CreditCardTxnInputInfo>"
                                            "<ExpirationMonth>August</ExpirationMonth></CreditCardTxnInputInfo>"
                                            "</CreditCardTxnInfo></ReceivePaymentRet>")),
                 EConvertError);
    // ReadResponse adds to what the list already holds: two payments from the first answer plus
    // the one whose month failed to convert. Emptying the list is left to the caller.
    EXPECT_EQ(list.GetCount(), 3);
}

// Ignores what is asked and returns the text in answer, so a test decides the reply before each
// call.
class TAnsweringPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string&) override { return answer; }
    std::string answer;
};

TEST(TQBTransactionList, APackageErrorReachesTheCallerWithTheListEmpty) {
    // The test keeps its own pointer, so the answer can be swapped after the package has been
    // registered.
    auto package = std::make_shared<TAnsweringPackage>();
    RegisterQBLocalPackage(package);
    // Declared before the list, which is given its address, so the connection is destroyed after
    // the list.
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\"");
    TQBTransactionList list;
    list.SetConnection(&connection);
    package->answer = Response("TransactionQueryRs", "<TransactionRet><TxnID>T1</TxnID></TransactionRet>");
    list.Populate(0, "", 0, 0, "");
    EXPECT_EQ(list.GetCount(), 1);
    package->answer = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><TransactionQueryRs statusCode=\"3100\" "
                      "statusSeverity=\"Error\" statusMessage=\"broken\"/></QBXMLMsgsRs></QBXML>";
    // A status of severity Error becomes an exception. The row from the first Populate is gone by
    // then, so a caller that catches the error cannot take old rows for the new answer.
    EXPECT_THROW(list.Populate(0, "", 0, 0, ""), EibqQBObject);
    EXPECT_EQ(list.GetCount(), 0);
    // The registration is program-wide and would otherwise carry over into tests that run later.
    RegisterQBLocalPackage(nullptr);
}

} // namespace
} // namespace torvane
