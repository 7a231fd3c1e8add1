// The schedule search's kinds and its sales-order lookup against a recording
// local package.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "scheduling/core/ScheduleSearch.h"

namespace torvane {
namespace {

// Checks the choices behind the search window and the sales-order lookup beneath it. The kind
// tests call plain functions: saved setting to kind, and kind to its start text and prompt. The
// lookup tests register a package that records each request and returns a prepared answer, so they
// can check both the XML sent and how the reply is read.
TEST(ScheduleSearchKinds, ASavedChoiceOpensItsKindOnlyWhereItCanSearch) {
    using K = TScheduleSearchKind;
    struct Case {
        int saved;
        bool accounting;
        K kind;
    };
    // Without accounting the customer and work-order kinds cannot search, so 0 and 1 open Vin
    // while 3 stays Text. An unknown number such as -1 opens the first usable kind: Customer with
    // accounting, Vin without.
    const Case cases[] = {
        {0, true, K::Customer},  {1, true, K::WorkOrder}, {2, true, K::Vin},   {3, true, K::Text},
        {-1, true, K::Customer}, {7, true, K::Customer},  {0, false, K::Vin},  {1, false, K::Vin},
        {2, false, K::Vin},      {3, false, K::Text},     {-1, false, K::Vin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScheduleSearchKindFromSetting(c.saved, c.accounting), c.kind)
            << "saved " << c.saved << " accounting " << c.accounting;
}

TEST(ScheduleSearchKinds, OnlyTheWorkOrderKindStartsWithOtherTextThanItsPrompt) {
    using K = TScheduleSearchKind;
    EXPECT_STREQ(ScheduleSearchStartText(K::WorkOrder), "Enter Work Order Number");
    EXPECT_STREQ(ScheduleSearchPrompt(K::WorkOrder), "Enter Work Order Number to Search");
    for (K kind : {K::Customer, K::Vin, K::Text})
        EXPECT_STREQ(ScheduleSearchStartText(kind), ScheduleSearchPrompt(kind));
}

constexpr const char* kLocal = "ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Demo.qbw\"";

class TAnsweringPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        requests.push_back(request);
        return answer;
    }
    std::vector<std::string> requests;
    std::string answer;
};

class SalesOrderLookup : public ::testing::Test {
protected:
    // The lookup is not handed a package; it reaches the registered one. The fixture keeps its own
    // pointer so that a test can set the answer and read the requests afterwards.
    void SetUp() override { RegisterQBLocalPackage(package_); }
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    static std::string Answer(const std::string& status, const std::string& rets) {
        return "<QBXML><QBXMLMsgsRs><SalesOrderQueryRs statusCode=\"" + status + "\" statusSeverity=\"Info\">" + rets +
               "</SalesOrderQueryRs></QBXMLMsgsRs></QBXML>";
    }
    std::shared_ptr<TAnsweringPackage> package_ = std::make_shared<TAnsweringPackage>();
};

TEST_F(SalesOrderLookup, FindsTheOrdersTxnIdsInThePackagesOrder) {
    // The ids come in descending order, so a lookup that sorted them would fail.
    package_->answer = Answer("0", "<SalesOrderRet><TxnID>1A65</TxnID></SalesOrderRet>"
                                   "<SalesOrderRet><TxnID>1A64</TxnID></SalesOrderRet>");
    EXPECT_EQ(FindSalesOrderTxnIds(kLocal, TSalesOrderMatch::RefNumberContains, "60"),
              (std::vector<std::string>{"1A65", "1A64"}));
    ASSERT_EQ(package_->requests.size(), 1u);
    // Only the fragments that matter are searched for, which leaves the rest of the request free
    // to change.
    EXPECT_NE(package_->requests[0].find("<?qbxml version=\"2.1\"?>"), std::string::npos);
    EXPECT_NE(package_->requests[0].find("<SalesOrderQueryRq><RefNumberFilter><MatchCriterion>Contains"
                                         "</MatchCriterion><RefNumber>60</RefNumber>"),
              std::string::npos);
}

TEST_F(SalesOrderLookup, TypedTextStaysAValueAndACustomerIsMatchedByFullName) {
    package_->answer = Answer("0", "");
    // The name contains an ampersand and a closing tag. Sent unescaped, it would end the FullName
    // element early and add an element of its own; escaped, "&" becomes "&amp;" and "<" becomes
    // "&lt;", and the whole text stays one value.
    FindSalesOrderTxnIds(kLocal, TSalesOrderMatch::CustomerFullName, "Smith & Sons</FullName><x>");
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_NE(package_->requests[0].find("<EntityFilter><FullName>Smith &amp; Sons&lt;/FullName&gt;&lt;x&gt;"
                                         "</FullName></EntityFilter>"),
              std::string::npos);
}

TEST_F(SalesOrderLookup, NothingFoundIsNoOrderButOtherErrorsReachTheCaller) {
    // Written out in full because Answer() fixes the severity at Info. Status 702 has severity
    // Error, yet it means only that nothing matched, so the lookup returns an empty list.
    package_->answer = "<QBXML><QBXMLMsgsRs><SalesOrderQueryRs statusCode=\"702\" statusSeverity=\"Error\" "
                       "statusMessage=\"None\"/></QBXMLMsgsRs></QBXML>";
    EXPECT_TRUE(FindSalesOrderTxnIds(kLocal, TSalesOrderMatch::RefNumberContains, "9").empty());
    package_->answer = "<QBXML><QBXMLMsgsRs><SalesOrderQueryRs statusCode=\"809\" statusSeverity=\"Error\" "
                       "statusMessage=\"In use\"/></QBXMLMsgsRs></QBXML>";
    // Any caller can thus tell a lookup that failed, as with 809, from one that found no orders.
    EXPECT_THROW(FindSalesOrderTxnIds(kLocal, TSalesOrderMatch::RefNumberContains, "9"), EibqObjSearch);
}

} // namespace
} // namespace torvane
