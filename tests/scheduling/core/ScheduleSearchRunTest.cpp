// A schedule search against the stand-in server's scheduling service, with a
// recording local package for the accounting kinds' sales-order lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "remote/users/hvSessionManager.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "scheduling/core/ScheduleSearchRun.h"
#include "scheduling/core/SchedulingCall.h"
#include "tests/app/core/CoreTestFixture.h"

namespace torvane::test {
namespace {

// Runs whole schedule searches through a session against a server in the test's own process, while
// this package plays the accounting side with canned answers. For the work-order and customer
// kinds a search first asks the package for sales-order ids and then the scheduling service for
// the appointments linked to them; a text search goes to the service alone. SetUp opens the
// session, registers the package and stores three appointments, in that order, because storing
// them already needs the session. The tests then compare results, the remembered search and the
// number of calls made on each side.
class TOrdersPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string&) override {
        ++requests;
        return answer;
    }
    void Answer(const std::string& status, const std::vector<std::string>& txnIds) {
        answer = "<QBXML><QBXMLMsgsRs><SalesOrderQueryRs statusCode=\"" + status + "\" statusSeverity=\"" +
                 (status == "0" ? "Info" : "Error") + "\">";
        for (const std::string& id : txnIds)
            answer += "<SalesOrderRet><TxnID>" + id + "</TxnID></SalesOrderRet>";
        answer += "</SalesOrderQueryRs></QBXMLMsgsRs></QBXML>";
    }
    int requests = 0;
    std::string answer;
};

class ScheduleSearchRunTest : public CoreTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-schedule-search-", {.InProcess = true, .WriteConfig = true});
        server::TServerSession shop;
        shop.CompanyId = 1;
        shop.UserId = 1;
        shop.CanEdit = shop.CanAdmin = shop.CanSelect = true;
        // The session is opened directly on the server and its id put into the login result, so
        // later calls carry a valid session without a login call.
        session_.LoginResult()->SessionId = Sessions().Open(shop).Id;
        const std::string library = Home().Path() + "HalvardNode25.DLL";
        std::ofstream(library) << "in process";
        session_.SetLocation(library);
        RegisterQBLocalPackage(package_);
        // Later appointments first, so the service's order is not the order added.
        Add(46000.5, "Remote start for Smith", "1A64");
        // The fraction is the time of day: .25 is 6:00 and .5 is noon, so this appointment comes
        // before the one added above it, and results are expected in that order.
        Add(46000.25, "Alarm for Jones", "1A65");
        Add(46001.5, "Tint", "");
        // Adding the appointments called the service too. Clearing here lets the tests count only
        // the calls of their own searches.
        ClearCalls();
    }
    void TearDown() override {
        // The registration is not part of the fixture, so it is withdrawn here rather than left
        // for the next test.
        RegisterQBLocalPackage(nullptr);
        ShutDownServer();
    }
    void Add(TDateTime start, const std::string& subject, const std::string& workOrderId) {
        hvScheduledInstall5 install;
        install.Bays = "1";
        install.Subject = subject;
        install.WorkOrderId = workOrderId;
        install.StartTime = start;
        // Times are counted in days, so 1.0 / 24 makes each appointment one hour long.
        install.EndTime = start + 1.0 / 24;
        CallSchedulingService(&session_, [&](IhvSchedulingServices& service, const std::string& id) {
            std::int32_t newId = 0;
            service.AddScheduledInstall4(id, &install, newId);
        });
    }
    TScheduleSearch Make(TScheduleSearchKind kind) {
        return TScheduleSearch(kind, &session_, [] { return std::string("CompanyFile = \"/tmp/Demo.qbw\""); });
    }
    static std::vector<std::string> Subjects(const TScheduleSearch& search) {
        std::vector<std::string> subjects;
        for (int i = 0; i < search.ResultCount(); ++i)
            subjects.push_back(search.Result(i).Subject);
        return subjects;
    }

    ThvSessionManager session_;
    std::shared_ptr<TOrdersPackage> package_ = std::make_shared<TOrdersPackage>();
};

TEST_F(ScheduleSearchRunTest, TextFindsAppointmentsAndNothingFoundClearsTheLastSearch) {
    TScheduleSearch search = Make(TScheduleSearchKind::Text);
    search.Search("for ");
    EXPECT_EQ(Subjects(search), (std::vector<std::string>{"Alarm for Jones", "Remote start for Smith"}));
    // The typed "for " is remembered without its trailing space.
    EXPECT_EQ(search.LastSearch(), "for");
    search.Search("nobody");
    EXPECT_EQ(search.ResultCount(), 0);
    EXPECT_FALSE(search.HasLastSearch());
    EXPECT_EQ(package_->requests, 0);
}

TEST_F(ScheduleSearchRunTest, WorkOrderSearchAsksTheServiceOnlyForOrdersThePackageFound) {
    TScheduleSearch search = Make(TScheduleSearchKind::WorkOrder);
    package_->Answer("0", {"1A64", "1A65"});
    search.Search("6");
    EXPECT_EQ(Subjects(search), (std::vector<std::string>{"Alarm for Jones", "Remote start for Smith"}));
    EXPECT_EQ(Calls("SearchForScheduledInstalls5"), 1);
    // Two ways of finding no orders: success with an empty list, and status 702. Both must end the
    // search before the service is called, clearing the results and the remembered search.
    for (const char* status : {"0", "702"}) {
        ClearCalls();
        package_->Answer(status, {});
        search.Search("999");
        EXPECT_EQ(search.ResultCount(), 0) << status;
        EXPECT_FALSE(search.HasLastSearch()) << status;
        EXPECT_EQ(Calls("SearchForScheduledInstalls5"), 0) << status;
    }
}

TEST_F(ScheduleSearchRunTest, ACustomerSearchWithoutACustomerKeepsTheResults) {
    TScheduleSearch search = Make(TScheduleSearchKind::Customer);
    package_->Answer("0", {"1A65"});
    search.Search("Jones", "Jones, Ann");
    ASSERT_EQ(Subjects(search), (std::vector<std::string>{"Alarm for Jones"}));
    // The second argument is the chosen customer. When it is empty the search stops before
    // anything is asked or cleared, so the package's count stays at 1 and the earlier result
    // remains.
    search.Search("typed", "");
    EXPECT_EQ(Subjects(search), (std::vector<std::string>{"Alarm for Jones"}));
    EXPECT_EQ(package_->requests, 1);
}

TEST_F(ScheduleSearchRunTest, AFailedSearchLeavesNoResultsAndNoLastSearch) {
    TScheduleSearch search = Make(TScheduleSearchKind::WorkOrder);
    package_->Answer("0", {"1A64"});
    search.Search("64");
    // Makes sure there is a result to lose; otherwise the checks after the failure would pass
    // without proving anything.
    ASSERT_EQ(search.ResultCount(), 1);
    // Unlike 702, status 809 is a real failure. It reaches the caller as an exception, and the
    // earlier result must not remain as if it answered the new search.
    package_->Answer("809", {});
    EXPECT_THROW(search.Search("64"), EibqObjSearch);
    EXPECT_EQ(search.ResultCount(), 0);
    EXPECT_FALSE(search.HasLastSearch());
}

} // namespace
} // namespace torvane::test
