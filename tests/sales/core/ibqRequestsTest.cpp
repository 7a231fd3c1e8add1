// What the kit sends and how it reads answers, against a recording local
// package: the exact request texts, the searches' query aggregates, statuses
// as errors of each component's class, and a package that is not there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

// The application name and company file given here are what the package is expected to receive;
// the company query test checks both.
constexpr const char* kLocal =
    "ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\" DelayAfterClose = \"1000\"";

using test::TRecordingPackage;

// Gives each test its own recording package, so the recorded requests start empty and the canned
// answer set by one test can't reach another.
class KitRequests : public ::testing::Test {
protected:
    void SetUp() override { RegisterQBLocalPackage(package_); }
    // The registration lives outside the fixture object, so it has to be cleared here or it would
    // carry over into whatever test runs next.
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    std::shared_ptr<TRecordingPackage> package_ = std::make_shared<TRecordingPackage>();
};

TEST_F(KitRequests, TheCompanyQueryIsOneEnvelopeOnOneLine) {
    package_->answer = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"0\" "
                       "statusSeverity=\"Info\"><CompanyRet><CompanyName>Demo &amp; Sons</CompanyName><Address>"
                       "<Addr1>1 Main</Addr1><City>Springfield</City></Address><Phone>555</Phone>"
                       "<CompanyWebSite>www.demo.example</CompanyWebSite></CompanyRet></CompanyQueryRs>"
                       "</QBXMLMsgsRs></QBXML>";
    TibqCompany company;
    company.QBConnectionString = kLocal;
    company.QBXMLVersion = "6.0";
    company.GetCompanyInfo();
    // This has to be an ASSERT: the lines below index the first recorded request, which must exist
    // before they run.
    ASSERT_EQ(package_->requests.size(), 1u);
    // The whole text is compared, so a changed space, line break, attribute or version fails the
    // test.
    EXPECT_EQ(package_->requests[0], "<?xml version=\"1.0\" ?><?qbxml version=\"6.0\"?><QBXML><QBXMLMsgsRq "
                                     "onError=\"stopOnError\"><CompanyQueryRq></CompanyQueryRq></QBXMLMsgsRq>"
                                     "</QBXML>");
    EXPECT_EQ(package_->applications[0], "Torvane");
    EXPECT_EQ(package_->files[0], "/tmp/Demo.qbw");
    EXPECT_EQ(company.CompanyName, "Demo & Sons");
    // Address keeps its inner markup, a form TibqAddress::SetAggregate can read, while CompanyName
    // is unescaped to plain text.
    EXPECT_EQ(company.Address, "<Addr1>1 Main</Addr1><City>Springfield</City>");
    EXPECT_EQ(company.Phone, "555");
    EXPECT_EQ(company.Fax, "");
    EXPECT_EQ(company.WebSite, "www.demo.example");
}

TEST_F(KitRequests, ARawRequestTravelsUnchanged) {
    package_->answer = "<QBXML><QBXMLMsgsRs><ItemQueryRs statusCode=\"1\" statusSeverity=\"Info\"/></QBXMLMsgsRs>"
                       "</QBXML>";
    const std::string request =
        QBXMLRequestText("4.0", "<ItemQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>" +
                                    IncludeRetElements(QBItemElements()) + "<OwnerID>0</OwnerID></ItemQueryRq>");
    EXPECT_EQ(request.find('\n'), std::string::npos);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // request begins with this text.
    EXPECT_EQ(request.rfind("<?xml version=\"1.0\" ?><?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq "
                            "onError=\"stopOnError\"><ItemQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>"
                            "<IncludeRetElement>ListID</IncludeRetElement><IncludeRetElement>Name",
                            0),
              0u);
    // Pins the other end of the element list: TaxRate comes last, directly followed by OwnerID.
    EXPECT_NE(request.find("<IncludeRetElement>TaxRate</IncludeRetElement><OwnerID>0</OwnerID></ItemQueryRq>"
                           "</QBXMLMsgsRq></QBXML>"),
              std::string::npos);
    TibqQBObject raw;
    raw.QBConnectionString = kLocal;
    // Differs from the 4.0 inside the request on purpose of the check below: SendRequest must pass
    // the text through without rewriting its version.
    raw.QBXMLVersion = "4.1";
    EXPECT_EQ(raw.SendRequest(request), package_->answer);
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_EQ(package_->requests[0], request);
}

TEST_F(KitRequests, SearchesWriteTheirFiltersEscaped) {
    // A message set with no response in it is a valid answer with zero results, unlike a bare
    // QBXML element, which is rejected as unreadable.
    package_->answer = "<QBXML><QBXMLMsgsRs/></QBXML>";
    struct Case {
        // Each case changes only the fields it needs on a fresh search, so the expected aggregate
        // also shows the defaults, such as ActiveOnly.
        std::function<void(TibqObjSearch&)> set;
        std::string aggregate;
    };
    const Case cases[] = {
        {[](TibqObjSearch& s) { s.QueryType = 12; },
         "<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></CustomerQueryRq>"},
        {[](TibqObjSearch& s) {
             s.QueryType = 12;
             s.NameStartsWith = "B&<";
         },
         "<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><NameFilter><MatchCriterion>StartsWith"
         "</MatchCriterion><Name>B&amp;&lt;</Name></NameFilter></CustomerQueryRq>"},
        {[](TibqObjSearch& s) {
             s.QueryType = 12;
             // With only one end of the range set, both bounds are still written, the open one as
             // an empty FromName.
             s.NameRangeEnd = "A";
             s.ActiveStatus = asAll;
         },
         "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><NameRangeFilter><FromName></FromName><ToName>A"
         "</ToName></NameRangeFilter></CustomerQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 2; },
         "<EmployeeQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></EmployeeQueryRq>"},
        {[](TibqObjSearch& s) {
             s.QueryType = 4;
             // Double quotes are escaped as &quot; but the apostrophe stays as it is. This
             // transaction query also carries IncludeLineItems and no ActiveStatus, unlike the
             // list queries above.
             s.EntityName = "O'Brien \"Auto\"";
             s.PaidStatus = psUnpaid;
         },
         "<InvoiceQueryRq><EntityFilter><FullName>O'Brien &quot;Auto&quot;</FullName></EntityFilter><PaidStatus>"
         "NotPaidOnly</PaidStatus><IncludeLineItems>true</IncludeLineItems></InvoiceQueryRq>"},
        {[](TibqObjSearch& s) {
             s.QueryType = 14;
             s.TransactionDateStart = "2024-01-01";
             s.TransactionDateEnd = "2024-01-31";
             s.RefNumberContains = "60";
             // The amount is a whole number of hundredths, so -150 is written as -1.50.
             s.TotalBalanceMinimum = -150;
         },
         "<SalesOrderQueryRq><TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate><ToTxnDate>2024-01-31"
         "</ToTxnDate></TxnDateRangeFilter><RefNumberFilter><MatchCriterion>Contains</MatchCriterion><RefNumber>60"
         "</RefNumber></RefNumberFilter><TotalBalanceFilter><Operator>GreaterThanEqual</Operator><Amount>-1.50"
         "</Amount></TotalBalanceFilter><IncludeLineItems>true</IncludeLineItems></SalesOrderQueryRq>"},
        {[](TibqObjSearch& s) {
             s.QueryType = 13;
             // An exact number is written as a bare RefNumber element, without the filter wrapper
             // and criterion that RefNumberContains produces.
             s.RefNumber = "2001";
         },
         "<EstimateQueryRq><RefNumber>2001</RefNumber><IncludeLineItems>true</IncludeLineItems></EstimateQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 18; },
         "<ItemQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></ItemQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 22; },
         "<PriceLevelQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></PriceLevelQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 24; },
         "<CustomerTypeQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></CustomerTypeQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 26; },
         "<PaymentMethodQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></PaymentMethodQueryRq>"},
        {[](TibqObjSearch& s) { s.QueryType = 29; },
         "<ShipMethodQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></ShipMethodQueryRq>"},
        {[](TibqObjSearch& s) {
             // Type 101 takes its element name from SpecialQueryType, so "SalesRep" becomes
             // SalesRepQueryRq.
             s.QueryType = 101;
             s.SpecialQueryType = "SalesRep";
         },
         "<SalesRepQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></SalesRepQueryRq>"},
    };
    for (const Case& c : cases) {
        TibqObjSearch search;
        search.QBConnectionString = kLocal;
        c.set(search);
        EXPECT_EQ(search.QueryAggregate(), c.aggregate);
        // The package is shared by all the cases, so earlier requests are dropped to let the count
        // of one below stand for this search alone.
        package_->requests.clear();
        search.Search();
        ASSERT_EQ(package_->requests.size(), 1u);
        // No case sets QBXMLVersion, so 2.1 is the search's default version.
        EXPECT_EQ(package_->requests[0], QBXMLRequestText("2.1", c.aggregate));
        EXPECT_EQ(search.ResultCount(), 0);
    }
    TibqObjSearch unknown;
    // A type with no known query is refused with the search's own error class.
    unknown.QueryType = 7;
    EXPECT_THROW(unknown.Search(), EibqObjSearch);
    unknown.QueryType = 101;
    // The name becomes part of an element name, so one containing a space must be refused.
    unknown.SpecialQueryType = "Sales Rep";
    EXPECT_THROW(unknown.Search(), EibqObjSearch);
}

TEST_F(KitRequests, AnAddWritesItsPropertiesEscapedAndReadsTheNewId) {
    package_->answer = "<QBXML><QBXMLMsgsRs><InvoiceAddRs statusCode=\"0\" statusSeverity=\"Info\"><InvoiceRet>"
                       "<TxnID>9A01-1</TxnID></InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>";
    TibqQBObject invoice;
    invoice.QBConnectionString = kLocal;
    invoice.QBXMLVersion = "6.0";
    invoice.ObjectType = "Txn";
    invoice.ObjectName = "Invoice";
    invoice.SetProperty("CustomerRef", "<FullName>Smith &amp; Sons</FullName>");
    // A configuration entry's value is the whole rest: no second entry.
    invoice.Config("Memo=a=b\nLinkToTxnID=1A64 <x>");
    invoice.Add();
    // After the customer's id and the package's ids the add's recovery
    // leaves out.
    ASSERT_EQ(package_->requests.size(), 3u);
    // The same canned answer serves all three requests, and only the last is the add. The
    // reference goes in as markup, so its &amp; isn't escaped twice, while Memo has its angle
    // brackets escaped. Config splits at the first equals sign, so "Memo=a=b" gives the value
    // "a=b" and the line break stays inside it.
    EXPECT_EQ(package_->requests[2],
              QBXMLRequestText("6.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><FullName>Smith &amp; Sons</FullName>"
                                      "</CustomerRef><Memo>a=b\nLinkToTxnID=1A64 &lt;x&gt;</Memo></InvoiceAdd>"
                                      "</InvoiceAddRq>"));
    // The id comes from the InvoiceRet in the answer. Config given a name without an equals sign
    // reads the value instead of setting it.
    EXPECT_EQ(invoice.GetProperty("TxnID"), "9A01-1");
    EXPECT_EQ(invoice.Config("TxnID"), "9A01-1");
}

TEST_F(KitRequests, ResultsAreTheRetAggregatesWithTheirKinds) {
    package_->answer =
        "<QBXML><QBXMLMsgsRs><SalesOrderQueryRs statusCode=\"0\" statusSeverity=\"Info\">\n  <SalesOrderRet>"
        "<TxnID>1A64</TxnID></SalesOrderRet>\n  <SalesOrderRet><TxnID>1A65</TxnID><Memo>a &amp; b</Memo>"
        "</SalesOrderRet></SalesOrderQueryRs></QBXMLMsgsRs></QBXML>";
    TibqObjSearch search;
    search.QBConnectionString = kLocal;
    search.QueryType = 14;
    search.Search();
    ASSERT_EQ(search.ResultCount(), 2);
    // Results keep their markup as received, entities included, and the line breaks and
    // indentation between them are not part of any result.
    EXPECT_EQ(search.ResultAggregate(0), "<SalesOrderRet><TxnID>1A64</TxnID></SalesOrderRet>");
    EXPECT_EQ(search.ResultAggregate(1), "<SalesOrderRet><TxnID>1A65</TxnID><Memo>a &amp; b</Memo></SalesOrderRet>");
    EXPECT_EQ(search.ResultType(1), 14);
    // Valid indexes run from 0 to ResultCount() - 1, so with two results both 2 and -1 throw.
    EXPECT_THROW(search.ResultAggregate(2), EibqObjSearch);
    EXPECT_THROW(search.ResultType(-1), EibqObjSearch);
    // Reset drops the results but keeps the connection string, so the same object can be used for
    // another search.
    search.Reset();
    EXPECT_EQ(search.ResultCount(), 0);
    EXPECT_EQ(search.QBConnectionString, kLocal);
}

// Sends each bad answer through three components and expects each to raise its own exception
// class.
TEST_F(KitRequests, ErrorStatusesAndUnreadableAnswersRaiseTheComponentsClass) {
    struct Case {
        std::string answer;
        int code;
        std::string text;
    };
    // An error status counts on a single response and on the message set itself. A status code
    // that isn't a number, text that isn't XML and a document without a message set all end up as
    // kUnreadableAnswer.
    const Case cases[] = {
        {"<QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"809\" statusSeverity=\"Error\" statusMessage=\"In use\"/>"
         "</QBXMLMsgsRs></QBXML>",
         809, "809: In use"},
        {"<QBXML><QBXMLMsgsRs statusCode=\"602\" statusSeverity=\"Error\" statusMessage=\"Wrong file\"/></QBXML>", 602,
         "602: Wrong file"},
        {"<QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"x\" statusSeverity=\"Error\"/></QBXMLMsgsRs></QBXML>",
         qb_codes::kUnreadableAnswer, "623: "},
        {"not xml", qb_codes::kUnreadableAnswer, "623: "},
        {"<QBXML/>", qb_codes::kUnreadableAnswer, "623: "},
    };
    for (const Case& c : cases) {
        package_->answer = c.answer;
        TibqCompany company;
        company.QBConnectionString = kLocal;
        try {
            company.GetCompanyInfo();
            // Records the missing exception without leaving the test, so the remaining components
            // and cases still run.
            ADD_FAILURE() << c.answer;
        } catch (const EibqCompany& error) {
            EXPECT_EQ(error.Code(), c.code);
            // Only the start of the message is compared, so for unreadable answers the code prefix
            // is fixed and the wording after it is free.
            EXPECT_EQ(std::string(error.what()).rfind(c.text, 0), 0u) << error.what();
        }
        TibqObjSearch search;
        search.QBConnectionString = kLocal;
        EXPECT_THROW(search.Search(), EibqObjSearch) << c.answer;
        TibqQBObject raw;
        raw.QBConnectionString = kLocal;
        EXPECT_THROW(raw.SendRequest("<QBXML/>"), EibqQBObject) << c.answer;
    }
    // Severity decides, not the code: 500 with Warn passes and simply yields no results, as does 1
    // with Info.
    package_->answer = "<QBXML><QBXMLMsgsRs><CustomerQueryRs statusCode=\"1\" statusSeverity=\"Info\"/>"
                       "<CustomerQueryRs statusCode=\"500\" statusSeverity=\"Warn\"/></QBXMLMsgsRs></QBXML>";
    TibqObjSearch nothing;
    nothing.QBConnectionString = kLocal;
    EXPECT_NO_THROW(nothing.Search());
    EXPECT_EQ(nothing.ResultCount(), 0);
}

TEST_F(KitRequests, WithoutAPackageOrAConnectionTheKitSaysSo) {
    // Undoes the registration made in SetUp, leaving the kit with a usable connection string but
    // no package to call.
    RegisterQBLocalPackage(nullptr);
    TibqCompany company;
    company.QBConnectionString = kLocal;
    try {
        company.GetCompanyInfo();
        FAIL();
    } catch (const EibqCompany& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
    }
    // Still no package is registered, yet the expected code changes, so the connection string must
    // be checked before the package is looked for.
    company.QBConnectionString = "";
    try {
        company.GetCompanyInfo();
        FAIL();
    } catch (const EibqCompany& error) {
        EXPECT_EQ(error.Code(), qb_codes::kBadConnectionString);
    }
}

// The reader is given the request's name and finds the matching response, so CustomerQueryRq leads
// to CUSTOMERQUERYRS, whatever the casing.
TEST(QBResponseReader, WalksTheResponseOfTheRequestWithoutCase) {
    const TQBResponseReader reader(
        "<QBXML><qbxmlmsgsrs><CUSTOMERQUERYRS><CustomerRet><Name>A</Name></CustomerRet>text<Other/>"
        "<customerret><Name>B</Name></customerret></CUSTOMERQUERYRS></qbxmlmsgsrs></QBXML>");
    const auto rets = reader.Rets("CustomerQueryRq", "CustomerRet");
    // Loose text and the Other element between the two are skipped; only elements with the
    // requested name are returned, in document order.
    ASSERT_EQ(rets.size(), 2u);
    EXPECT_STREQ(rets[1].child("Name").text().get(), "B");
    // A request with no response in the answer gives an empty list, not an error.
    EXPECT_TRUE(reader.Rets("ItemQueryRq", "ItemServiceRet").empty());
    // Parsing happens in the constructor, so a reader that exists always holds a parsed document.
    EXPECT_THROW(TQBResponseReader("<QBXML>"), EQBXMLReadError);
}

} // namespace
} // namespace torvane
