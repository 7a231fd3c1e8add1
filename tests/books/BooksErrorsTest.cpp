// Errors and how they travel: every code the screens know reaches its caller
// as the component's error with the code and "NNN:" text, in-process and over
// HTTP; what the package cannot parse is answered with a status, never a
// crash; a company file that is not there is code 602.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sqlite3.h>

#include "books/BooksCompanyFile.h"
#include "books/BooksStatus.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Forces failures at three depths and checks the error or status that comes back. The first test
// queues an error on a package, sends a request through CallOfKind and compares the caught
// exception. The second goes below the components and hands raw request text to Process, reading
// the status out of the response. The third lets a company component open paths that hold no
// usable company file. The fixture adds nothing of its own; the packages, connection strings and
// home folder are inherited from BooksTest.
class BooksErrors : public BooksTest {};

// Runs the kit call that sends a request of the kind, and returns the error
// it raised (code, message, and whether it was of the component's class).
struct TRaised {
    // Stays 0 when the call raised nothing, so a success also compares unequal to an injected
    // code.
    int Code = 0;
    std::string Message;
    bool OwnClass = false;
};

// The inner catch only notes that the component's own class was thrown and rethrows the same
// exception; the outer one reads code and text through the base class. An exception outside
// EIBizQB is not caught here and ends the test that called.
TRaised CallOfKind(const std::string& kind, const std::string& connection) {
    TRaised raised;
    try {
        if (kind == "CompanyQueryRq") {
            TibqCompany company;
            company.QBConnectionString = connection;
            try {
                company.GetCompanyInfo();
            } catch (const EibqCompany&) {
                raised.OwnClass = true;
                throw;
            }
        } else if (kind == "InvoiceAddRq") {
            TibqQBObject invoice;
            invoice.QBConnectionString = connection;
            invoice.ObjectType = "Txn";
            invoice.ObjectName = "Invoice";
            // The property takes the inner XML of the reference, here a ListID element, not a
            // plain customer name.
            invoice.SetProperty("CustomerRef", "<ListID>80000001-1260000001</ListID>");
            try {
                invoice.Add();
            } catch (const EibqQBObject&) {
                raised.OwnClass = true;
                throw;
            }
        } else {
            TibqObjSearch search;
            search.QBConnectionString = connection;
            // Any kind without its own branch ends up as 14, which suits SalesOrderQueryRq. A new
            // kind in the table needs its own number here, or the request sent would not match the
            // kind the error was injected for.
            search.QueryType = kind == "EmployeeQueryRq" ? 2 : kind == "InvoiceQueryRq" ? 4 : 14;
            try {
                search.Search();
            } catch (const EibqObjSearch&) {
                raised.OwnClass = true;
                throw;
            }
        }
    } catch (const EIBizQB& error) {
        raised.Code = error.Code();
        raised.Message = error.what();
    }
    return raised;
}

TEST_F(BooksErrors, InjectedErrorsReachTheCallerWithTheirCodes) {
    struct Case {
        std::string kind;
        int code;
    };
    // One kind may appear several times with different codes, because each injected error is used
    // up before the next row runs.
    const Case cases[] = {{"CompanyQueryRq", 602},    {"CompanyQueryRq", 606}, {"CompanyQueryRq", 608},
                          {"CompanyQueryRq", 611},    {"CompanyQueryRq", 751}, {"CompanyQueryRq", 851},
                          {"SalesOrderQueryRq", 702}, {"InvoiceQueryRq", 702}, {"EmployeeQueryRq", 817},
                          {"SalesOrderQueryRq", 809}, {"InvoiceAddRq", 810},   {"*", 809}};
    for (const bool remote : {false, true}) {
        // Package and connection string are switched together, so the error is queued on the
        // package that will answer the call.
        books::TBooksPackage& package = remote ? *remotePackage_ : local_->Package();
        const std::string connection = remote ? RemoteConnection() : LocalConnection();
        for (const Case& c : cases) {
            package.InjectError(c.kind, c.code, "Injected for " + c.kind + ".");
            // An error injected for "*" fits a request of whatever kind, so a company query stands
            // for it. The expected text still uses the row's own kind: "809: Injected for *."
            const std::string kind = c.kind == "*" ? "CompanyQueryRq" : c.kind;
            const TRaised raised = CallOfKind(kind, connection);
            EXPECT_TRUE(raised.OwnClass) << kind << " " << c.code;
            EXPECT_EQ(raised.Code, c.code) << kind;
            EXPECT_EQ(raised.Message, std::to_string(c.code) + ": Injected for " + c.kind + ".");
            // Only the next request of the kind.
            EXPECT_NE(CallOfKind(kind, connection).Code, c.code) << kind << " " << c.code;
        }
    }
}

TEST_F(BooksErrors, WhatThePackageCannotParseGetsAStatus) {
    // Gives a well-formed element name of 1007 characters, 1000 plus "QueryRq", which must be
    // answered as an unknown request.
    const std::string bigName(1000, 'x');
    struct Case {
        std::string request;
        int code;
    };
    // The rows move inward: text that is no XML, a bad envelope or version, an unknown request or
    // element, then bad values in known elements. An empty InvoiceAddRq counts as malformed, while
    // one naming an unknown customer is well formed and gets kObjectNotFound.
    const Case cases[] = {
        {"", qb_codes::kNotQBXML},
        {"not xml at all", qb_codes::kNotQBXML},
        {"<QBXML><QBXMLMsgsRq>", qb_codes::kNotQBXML},
        {"<?qbxml version=\"4.0\"?><Other/>", qb_codes::kNotQBXML},
        {"<QBXML><QBXMLMsgsRq><CompanyQueryRq/></QBXMLMsgsRq></QBXML>", qb_codes::kNotQBXML},
        {"<?qbxml version=\"four\"?><QBXML><QBXMLMsgsRq><CompanyQueryRq/></QBXMLMsgsRq></QBXML>", qb_codes::kNotQBXML},
        {"<?qbxml version=\"99999.0\"?><QBXML><QBXMLMsgsRq><CompanyQueryRq/></QBXMLMsgsRq></QBXML>",
         qb_codes::kNotQBXML},
        {"<?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq></QBXMLMsgsRq></QBXML>", qb_codes::kNotQBXML},
        {QBXMLRequestText("4.0", "<" + bigName + "QueryRq/>"), qb_codes::kRequestNotSupported},
        {QBXMLRequestText("4.0", "<CustomerQueryRq><Colour>red</Colour></CustomerQueryRq>"),
         qb_codes::kRequestNotSupported},
        {QBXMLRequestText("4.0", "<CustomerQueryRq><MaxReturned>-1</MaxReturned></CustomerQueryRq>"),
         qb_codes::kInvalidValue},
        {QBXMLRequestText("4.0", "<CustomerQueryRq><NameFilter><MatchCriterion>Near</MatchCriterion><Name>a</Name>"
                                 "</NameFilter></CustomerQueryRq>"),
         qb_codes::kInvalidValue},
        {QBXMLRequestText("4.0", "<InvoiceQueryRq><TxnDateRangeFilter><FromTxnDate>yesterday</FromTxnDate>"
                                 "</TxnDateRangeFilter></InvoiceQueryRq>"),
         qb_codes::kInvalidValue},
        {QBXMLRequestText("4.0", "<InvoiceQueryRq><TotalBalanceFilter><Operator>Equal</Operator><Amount>1e99"
                                 "</Amount></TotalBalanceFilter></InvoiceQueryRq>"),
         qb_codes::kInvalidValue},
        {QBXMLRequestText("4.0", "<ItemQueryRq><OwnerID>{x}</OwnerID></ItemQueryRq>"), qb_codes::kInvalidValue},
        {QBXMLRequestText("6.0", "<InvoiceAddRq/>"), qb_codes::kNotQBXML},
        {QBXMLRequestText("6.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><FullName>Nobody</FullName></CustomerRef>"
                                 "</InvoiceAdd></InvoiceAddRq>"),
         qb_codes::kObjectNotFound},
        {QBXMLRequestText("6.0", "<EstimateAddRq><EstimateAdd><CustomerRef><ListID>80000001-1260000001</ListID>"
                                 "</CustomerRef><LinkToTxnID>1A64-1263000100</LinkToTxnID></EstimateAdd>"
                                 "</EstimateAddRq>"),
         qb_codes::kRequestNotSupported},
    };
    // One open company serves every row, so a refused request must leave it usable for the next.
    auto company = books::OpenCompanyFile(companyFile_);
    for (const Case& c : cases) {
        const std::string response = local_->Package().Process(*company, c.request);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(response.c_str())) << response;
        const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
        ASSERT_TRUE(messages) << response;
        // A message refused as a whole carries the status on QBXMLMsgsRs itself; otherwise it sits
        // on the first response inside. If neither has one, pugixml reads the code as 0 and the
        // severity as empty, and both checks fail.
        const pugi::xml_node status = messages.attribute("statusCode") ? messages : messages.first_child();
        EXPECT_EQ(status.attribute("statusCode").as_int(), c.code) << c.request.substr(0, 200) << "\n" << response;
        EXPECT_STREQ(status.attribute("statusSeverity").value(), "Error");
    }
    // Under stopOnError the requests after an error get no answer; under
    // continueOnError they do.
    const std::string two = "<CustomerQueryRq><Colour/></CustomerQueryRq><CompanyQueryRq/>";
    const std::string stop = local_->Package().Process(*company, QBXMLRequestText("4.0", two));
    EXPECT_EQ(stop.find("CompanyQueryRs"), std::string::npos);
    std::string onContinue = QBXMLRequestText("4.0", two);
    // The 11 is the length of "stopOnError". If the request text ever lacked that word, replace
    // would throw for the npos position instead of letting the check run on an unchanged request.
    onContinue.replace(onContinue.find("stopOnError"), 11, "continueOnError");
    EXPECT_NE(local_->Package().Process(*company, onContinue).find("<CompanyRet>"), std::string::npos);
}

TEST_F(BooksErrors, ACompanyFileThatIsNotThereIsTheWrongCompanyFile) {
    // The second path is the home folder itself: it exists, but it is a directory and not a file.
    for (const std::string& file : {home_->Path() + "Missing.qbw", home_->Path()}) {
        TibqCompany company;
        company.QBConnectionString =
            "ApplicationName = \"Torvane\" CompanyFile = \"" + file + "\" DelayAfterClose = \"1000\"";
        try {
            company.GetCompanyInfo();
            // Records the failure without leaving the test, so the other path is still tried.
            ADD_FAILURE() << file;
        } catch (const EibqCompany& error) {
            EXPECT_EQ(error.Code(), 602) << error.what();
        }
    }
    const std::string notACompany = home_->Path() + "Notes.qbw";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(notACompany.c_str(), &other), SQLITE_OK);
    // Creating a table makes this a real SQLite database with foreign content, so being able to
    // open the file is not enough to count as a company.
    sqlite3_exec(other, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    TibqCompany company;
    company.QBConnectionString =
        "ApplicationName = \"Torvane\" CompanyFile = \"" + notACompany + "\" DelayAfterClose = \"1000\"";
    try {
        company.GetCompanyInfo();
        FAIL();
    } catch (const EibqCompany& error) {
        EXPECT_EQ(error.Code(), 602) << error.what();
    }
}

} // namespace
} // namespace torvane::test
