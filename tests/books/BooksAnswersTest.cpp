// What the package answers through the kit: the same in-process and over
// HTTP; the searches behind every object search; raw queries with their
// element lists; a transaction made from another.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBEntities.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// A search kept as a function that sets its criteria, so the same case can be applied to a new
// search object for each connection.
struct TSearchCase {
    const char* Name;
    std::function<void(TibqObjSearch&)> Set;
    int AtLeast; // results expected at least (0: exactly none)
};

// Built on the first call and shared from then on; a test that wants more cases has to add them to
// a copy.
const std::vector<TSearchCase>& SearchCases() {
    static const std::vector<TSearchCase> cases = {
        {"customers starting with B",
         [](TibqObjSearch& s) {
             s.QueryType = 12;
             s.NameStartsWith = "B";
         },
         10},
        {"customers before A",
         [](TibqObjSearch& s) {
             // Only the end of the range is given, so the start is open; the demo data has no
             // customer that sorts before "A".
             s.QueryType = 12;
             s.NameRangeEnd = "A";
         },
         0},
        {"customers Hollis to Hz",
         [](TibqObjSearch& s) {
             s.QueryType = 12;
             s.NameRangeStart = "Hollis";
             s.NameRangeEnd = "Hz";
         },
         1},
        {"customers owing $100",
         [](TibqObjSearch& s) {
             // The minimum is in cents: 10000 is $100.
             s.QueryType = 12;
             s.TotalBalanceMinimum = 10000;
         },
         1},
        {"employees",
         [](TibqObjSearch& s) {
             s.QueryType = 2;
             s.QBXMLVersion = "2.1";
         },
         9},
        {"unpaid invoices",
         [](TibqObjSearch& s) {
             s.QueryType = 4;
             s.PaidStatus = psUnpaid;
         },
         1},
        {"estimates", [](TibqObjSearch& s) { s.QueryType = 13; }, 50},
        {"work orders with 60",
         [](TibqObjSearch& s) {
             // Matches anywhere in the number, so work order 6001 of the next case is among these
             // results as well.
             s.QueryType = 14;
             s.RefNumberContains = "60";
         },
         10},
        {"work order 6001",
         [](TibqObjSearch& s) {
             s.QueryType = 14;
             s.RefNumber = "6001";
         },
         1},
        {"active items", [](TibqObjSearch& s) { s.QueryType = 18; }, 200},
        {"price levels",
         [](TibqObjSearch& s) {
             s.QueryType = 22;
             s.QBXMLVersion = "4.1";
         },
         2},
        {"customer types", [](TibqObjSearch& s) { s.QueryType = 24; }, 4},
        {"payment methods", [](TibqObjSearch& s) { s.QueryType = 26; }, 6},
        {"ship methods", [](TibqObjSearch& s) { s.QueryType = 29; }, 3},
    };
    return cases;
}

// Lists that are searched by name through SpecialQueryType, not by a query type number of their
// own.
const std::vector<std::string>& SpecialLists() {
    static const std::vector<std::string> lists = {"SalesRep", "SalesTaxCode",  "ItemSalesTax",   "CustomerMsg",
                                                   "Class",    "StandardTerms", "DateDrivenTerms"};
    return lists;
}

// Adds nothing to the base fixture but a suite name for these tests.
class BooksAnswers : public BooksTest {};

TEST_F(BooksAnswers, InProcessAndOverHTTPTheAnswersAreTheSame) {
    // Runs one search on a new object and returns its results in the order received, so the
    // comparison below covers order as well as content.
    auto run = [](const std::string& connection, const std::function<void(TibqObjSearch&)>& set) {
        TibqObjSearch search;
        search.QBConnectionString = connection;
        set(search);
        search.Search();
        std::vector<std::string> results;
        for (int i = 0; i < search.ResultCount(); ++i)
            results.push_back(search.ResultAggregate(i));
        return results;
    };
    // A copy, because the special lists are added to it and the shared table must stay as it is.
    std::vector<TSearchCase> cases = SearchCases();
    // The stored function holds its own copy of the list name, and each list has to give at least
    // one result.
    for (const std::string& list : SpecialLists())
        cases.push_back({"special",
                         [list](TibqObjSearch& s) {
                             s.QueryType = TibqObjSearch::kSpecialQuery;
                             s.SpecialQueryType = list;
                         },
                         1});
    for (const TSearchCase& c : cases) {
        const std::vector<std::string> local = run(LocalConnection(), c.Set);
        const std::vector<std::string> remote = run(RemoteConnection(), c.Set);
        // Once both sides are known to be equal, checking the local count below speaks for the
        // remote one too.
        EXPECT_EQ(local, remote) << c.Name;
        if (c.AtLeast == 0)
            EXPECT_TRUE(local.empty()) << c.Name;
        else
            EXPECT_GE(static_cast<int>(local.size()), c.AtLeast) << c.Name;
    }
    TibqCompany local;
    local.QBConnectionString = LocalConnection();
    local.GetCompanyInfo();
    TibqCompany remote;
    remote.QBConnectionString = RemoteConnection();
    remote.GetCompanyInfo();
    // The complete answers are compared first; the single values after it show that the fields
    // were filled from them, one taken from each side.
    EXPECT_EQ(local.QBResponseAggregate, remote.QBResponseAggregate);
    EXPECT_EQ(local.CompanyName, "Demo Mobile Electronics");
    EXPECT_EQ(remote.WebSite, "www.demo-mobile.example");
    TibqAddress address;
    // Address holds the aggregate as markup, which TibqAddress splits into its fields.
    address.SetAggregate(remote.Address);
    EXPECT_EQ(address.City, "Springfield");
    EXPECT_EQ(address.PostalCode, "62704");

    // One request text goes out unchanged through both connections, and here the entire responses
    // must match, not only the results in them.
    const std::string raw =
        QBXMLRequestText("4.0", "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>O"
                                "</Name></NameFilter>" +
                                    IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>");
    TibqQBObject localRaw;
    localRaw.QBConnectionString = LocalConnection();
    TibqQBObject remoteRaw;
    remoteRaw.QBConnectionString = RemoteConnection();
    EXPECT_EQ(localRaw.SendRequest(raw), remoteRaw.SendRequest(raw));
}

TEST_F(BooksAnswers, AWrongRemotePasswordOrUserIsRefused) {
    // A wrong password, an empty one, an unknown user, and a known user whose password differs
    // only in case. The last pair shows that passwords compare with case, unlike user names.
    for (const auto& [user, password] : {std::pair<std::string, std::string>{"Admin", "books-demo-not"},
                                         {"Admin", ""},
                                         {"Nobody", "books-demo"},
                                         {"admin", "BOOKS-DEMO"}}) {
        TibqCompany company;
        // RemoteConnection takes the password first and the user second, the reverse of the pairs
        // above.
        company.QBConnectionString = RemoteConnection(password, user);
        try {
            company.GetCompanyInfo();
            // Records the failure without leaving the test, so the remaining pairs are still
            // tried.
            ADD_FAILURE() << user << " was let in";
        } catch (const EibqCompany& error) {
            EXPECT_EQ(error.Code(), qb_codes::kCredentialsRefused);
            // An empty string is found at position 0 of any text, so this check would fail for the
            // empty password.
            if (!password.empty()) {
                EXPECT_EQ(std::string(error.what()).find(password), std::string::npos) << error.what();
            }
        }
    }
    // Searching for "books-demo" also covers "books-demo-not", which begins with it. The
    // upper-case password needs its own check, as find compares with case.
    for (const std::string& line : httpLog_) {
        EXPECT_EQ(line.find("books-demo"), std::string::npos) << line;
        EXPECT_EQ(line.find("BOOKS-DEMO"), std::string::npos) << line;
    }
    // One log line for each of the four refused attempts. This and the next check have to come
    // before the successful login below, which sends a further request.
    EXPECT_EQ(httpLog_.size(), 4u);
    EXPECT_TRUE(remotePackage_->RequestLog().empty()) << "a refused request reaches no company file";
    TibqCompany user;
    user.QBConnectionString = RemoteConnection("books-demo", "admin"); // user names compare without case
    EXPECT_NO_THROW(user.GetCompanyInfo());
}

TEST_F(BooksAnswers, RawQueriesAskForTheirElementsInOneExactText) {
    TibqQBObject raw;
    raw.QBConnectionString = LocalConnection();
    raw.QBXMLVersion = "4.1";
    // Written out by hand instead of with QBXMLRequestText, so that the logged request can be
    // compared with a text that does not depend on that helper.
    const std::string request =
        "<?xml version=\"1.0\" ?><?qbxml version=\"4.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
        "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>" +
        XMLEscape("Sorensen & Daughters") + "</Name></NameFilter>" + IncludeRetElements(QBCustomerElements()) +
        "</CustomerQueryRq></QBXMLMsgsRq></QBXML>";
    const std::string response = raw.SendRequest(request);
    const auto log = local_->Package().RequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Text, request) << "byte for byte";
    const TQBResponseReader reader(response);
    const auto customers = reader.Rets("CustomerQueryRq", "CustomerRet");
    // The filter gives only the beginning of the name, yet exactly one customer may match; its
    // full name goes on with "Auto" in quotes.
    ASSERT_EQ(customers.size(), 1u);
    std::set<std::string> asked;
    // Entries with a ':' are left out of the set, as they cannot equal the name of an element
    // checked below.
    for (const char* name : QBCustomerElements())
        if (std::string(name).find(':') == std::string::npos)
            asked.insert(name);
    EXPECT_EQ(asked.size(), 20u);
    // Goes one way only: nothing may appear that was not asked for, but an element that was asked
    // for may be missing.
    for (const pugi::xml_node& element : customers[0].children())
        EXPECT_TRUE(asked.contains(element.name())) << element.name();
    EXPECT_STREQ(customers[0].child("FullName").text().get(), "Sorensen & Daughters \"Auto\"");
    EXPECT_STREQ(customers[0].child("PreferredPaymentMethodRef").child("FullName").text().get(), "Check");
    EXPECT_FALSE(customers[0].child("CompanyName")) << "not asked for";

    // Items: the 22 names, and the shop's own data extensions only when asked.
    for (const bool withOwner : {false, true}) {
        const std::string items = raw.SendRequest(QBXMLRequestText(
            "4.0", "<ItemQueryRq><ListID>80000101-1263104401</ListID>" + IncludeRetElements(QBItemElements()) +
                       (withOwner ? "<OwnerID>0</OwnerID>" : "") + "</ItemQueryRq>"));
        // The nodes live in the reader's document: it stays while they are read.
        const TQBResponseReader reader(items);
        // Items are picked by a test on the tag and not by one name, because the tag depends on
        // the kind of item.
        const auto rets = reader.Rets("ItemQueryRq", IsItemRetTag);
        ASSERT_EQ(rets.size(), 1u);
        EXPECT_EQ(TypeNameFromTag(rets[0].name()), "Inventory Part");
        EXPECT_STREQ(rets[0].child("SalesPrice").text().get(), "549.00");
        // Kept as "name=value" in a set, so the order in which the extensions arrive does not
        // matter.
        std::set<std::string> extensions;
        for (const pugi::xml_node& ext : rets[0].children("DataExtRet"))
            extensions.insert(std::string(ext.child("DataExtName").text().get()) + "=" +
                              ext.child("DataExtValue").text().get());
        // The element list is the same in both rounds; OwnerID alone decides whether the two
        // extensions are there.
        const std::set<std::string> expected =
            withOwner ? std::set<std::string>{"Manufacturer=Korvane Audio", "UPC=012345678905"}
                      : std::set<std::string>{};
        EXPECT_EQ(extensions, expected);
    }
}

TEST_F(BooksAnswers, ObjectSearchesReadTheCompany) {
    TibqObjSearch search;
    // Set once for the whole test: the searches below rely on Reset clearing the criteria but
    // keeping the connection.
    search.QBConnectionString = LocalConnection();
    search.QueryType = TibqObjSearch::kSpecialQuery;
    search.SpecialQueryType = "SalesRep";
    search.Search();
    ASSERT_EQ(search.ResultCount(), 2) << "the inactive rep is left out";
    TibqQBObject rep;
    rep.ObjectType = "List";
    rep.ObjectName = "SalesRep";
    // Loads one search result into an object without a request, so its properties can be read as
    // if it had been fetched.
    rep.SetQBResponseAggregate(search.ResultAggregate(0));
    TQBEntity entity;
    entity.LoadFromObject(rep);
    EXPECT_TRUE(entity.IsActive);
    EXPECT_EQ(rep.GetProperty("Initial"), "CJ");
    TibqQBObject entityRef;
    // GetProperty gives the inside of an aggregate without its own tags. They are put back around
    // it here so that a second object can read FullName from it.
    entityRef.SetQBResponseAggregate("<SalesRepEntityRef>" + rep.GetProperty("SalesRepEntityRef") +
                                     "</SalesRepEntityRef>");
    EXPECT_EQ(entityRef.GetProperty("FullName"), "Carla Jensen");

    search.Reset();
    search.QueryType = 2;
    search.Search();
    // Collected by ListID, to check that one known active employee is present and one inactive
    // employee is not.
    std::set<std::string> employees;
    for (int i = 0; i < search.ResultCount(); ++i) {
        TibqQBObject employee;
        employee.SetQBResponseAggregate(search.ResultAggregate(i));
        employees.insert(employee.GetProperty("ListID"));
    }
    EXPECT_TRUE(employees.contains("80000011-1261002201"));
    EXPECT_FALSE(employees.contains("80000033-1262001203")) << "inactive";

    search.Reset();
    search.QueryType = 4;
    search.EntityName = "Whitfield Motors";
    search.Search();
    ASSERT_GE(search.ResultCount(), 1);
    for (int i = 0; i < search.ResultCount(); ++i) {
        // The result type is the number the search was made with.
        EXPECT_EQ(search.ResultType(i), 4);
        TibqQBObject invoice;
        invoice.SetQBResponseAggregate(search.ResultAggregate(i));
        EXPECT_EQ(invoice.GetXPathValue("/InvoiceRet/CustomerRef/FullName"), "Whitfield Motors");
        // The search returns invoices together with their lines, not only the header.
        EXPECT_FALSE(invoice.GetProperty("InvoiceLineRet").empty());
    }

    search.Reset();
    search.QueryType = 18;
    search.Search();
    std::set<std::string> kinds;
    for (int i = 0; i < search.ResultCount(); ++i) {
        TibqQBObject item;
        item.SetQBResponseAggregate(search.ResultAggregate(i));
        EXPECT_NE(item.GetProperty("FullName"), "Old Labor Rate") << "inactive";
        // Cuts the tag name out of the start of the result: in "<ItemServiceRet>" the '>' is at
        // 15, so 14 characters are taken from position 1.
        kinds.insert(search.ResultAggregate(i).substr(1, search.ResultAggregate(i).find('>') - 1));
    }
    // The demo company has active items of 12 different kinds, and each tag must be recognised as
    // an item below.
    EXPECT_EQ(kinds.size(), 12u);
    for (const std::string& tag : kinds)
        EXPECT_TRUE(IsItemRetTag(tag)) << tag;

    search.Reset();
    search.QueryType = TibqObjSearch::kSpecialQuery;
    search.SpecialQueryType = "Class";
    // Asks for inactive entries too, which the searches above leave out.
    search.ActiveStatus = asAll;
    search.Search();
    // Stays empty if no class matches, and then both checks after the loop fail.
    TibqQBObject audio;
    for (int i = 0; i < search.ResultCount(); ++i)
        if (search.ResultAggregate(i).find("Installation:Audio") != std::string::npos)
            audio.SetQBResponseAggregate(search.ResultAggregate(i));
    EXPECT_EQ(audio.GetXPathValue("/ClassRet/ParentRef/FullName"), "Installation");
    EXPECT_EQ(audio.GetProperty("Sublevel"), "1");
}

TEST_F(BooksAnswers, ATransactionMadeFromAnotherIsLinkedOnce) {
    TibqQBObject invoice;
    invoice.QBConnectionString = LocalConnection();
    invoice.QBXMLVersion = "6.0";
    invoice.ObjectType = "Txn";
    invoice.ObjectName = "Invoice";
    // The value of an aggregate is given as markup, so only the name inside it is escaped and the
    // tags around it are not.
    invoice.SetProperty("CustomerRef", "<FullName>" + XMLEscape("Sorensen & Daughters \"Auto\"") + "</FullName>");
    // The request has no lines of its own; the subtotal of 359.00 checked below comes from the
    // transaction named here.
    invoice.SetProperty("LinkToTxnID", "1A73-1263000115");
    invoice.Add();
    // After Add the object holds the answer, so the new transaction's id and the values below are
    // read from the same object.
    const std::string txnId = invoice.GetProperty("TxnID");
    EXPECT_FALSE(txnId.empty());
    EXPECT_EQ(invoice.GetXPathValue("/InvoiceRet/LinkedTxn/TxnID"), "1A73-1263000115");
    EXPECT_EQ(invoice.GetXPathValue("/InvoiceRet/CustomerRef/FullName"), "Sorensen & Daughters \"Auto\"");
    EXPECT_EQ(invoice.GetXPathValue("/InvoiceRet/Subtotal"), "359.00");

    TibqObjSearch search;
    // The invoice was added in-process and is looked up over HTTP, which shows that both ways work
    // on the same company data.
    search.QBConnectionString = RemoteConnection();
    search.QueryType = 4;
    search.RefNumber = invoice.GetProperty("RefNumber");
    search.Search();
    ASSERT_EQ(search.ResultCount(), 1);
    EXPECT_NE(search.ResultAggregate(0).find(txnId), std::string::npos);

    // A second invoice from the same transaction, this time over HTTP and with the customer given
    // by ListID.
    TibqQBObject again;
    again.QBConnectionString = RemoteConnection();
    again.QBXMLVersion = "6.0";
    again.ObjectType = "Txn";
    again.ObjectName = "Invoice";
    again.SetProperty("CustomerRef", "<ListID>80000007-1260000007</ListID>");
    again.SetProperty("LinkToTxnID", "1A73-1263000115");
    try {
        again.Add();
        FAIL() << "linked twice";
    } catch (const EibqQBObject& error) {
        EXPECT_EQ(error.Code(), 810);
        // rfind with position 0 only matches at the start, so the message has to begin with the
        // code.
        EXPECT_EQ(std::string(error.what()).rfind("810: ", 0), 0u);
    }
    // The same object is used again with only the link replaced; an unknown transaction must be
    // refused as well, whatever the code.
    again.SetProperty("LinkToTxnID", "no-such-txn");
    EXPECT_THROW(again.Add(), EibqQBObject);
}

} // namespace
} // namespace torvane::test
