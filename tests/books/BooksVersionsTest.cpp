// The connection's version probes against the package: each version is
// probed once, a higher answer settles the lower ones, 751 is an answer and
// a probe that raised is asked again.
#include <gtest/gtest.h>

#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

class BooksVersions : public BooksTest {
protected:
    int Probes() const { return CountRequests("CompanyQueryRq"); }
};

TEST_F(BooksVersions, APackageOf41ButNot60IsProbedOncePerVersionAnswered) {
    local_->Package().SetHighestVersion("4.1");
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection());
    EXPECT_FALSE(connection.SupportsQBXML60());
    EXPECT_EQ(Probes(), 1);
    EXPECT_TRUE(connection.SupportsQBXML41());
    EXPECT_EQ(Probes(), 2);
    EXPECT_TRUE(connection.SupportsQBXML30());
    EXPECT_FALSE(connection.SupportsQBXML60());
    EXPECT_TRUE(connection.SupportsQBXML41());
    EXPECT_EQ(Probes(), 2);
    const auto log = local_->Package().RequestLog();
    EXPECT_EQ(log[0].Version, "6.0");
    EXPECT_EQ(log[0].Statuses, "751");
    EXPECT_EQ(log[1].Version, "4.1");
    EXPECT_EQ(log[1].Statuses, "0");
}

TEST_F(BooksVersions, A751IsNotProbedAgainAndTheLowerVersionIsAskedByItself) {
    local_->Package().SetHighestVersion("3.0");
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection());
    EXPECT_FALSE(connection.SupportsQBXML41());
    EXPECT_FALSE(connection.SupportsQBXML41());
    EXPECT_EQ(Probes(), 1);
    EXPECT_TRUE(connection.SupportsQBXML30());
    EXPECT_EQ(Probes(), 2);
    // A new connection string keeps what was learnt.
    connection.SetConnectionString(RemoteConnection());
    EXPECT_TRUE(connection.SupportsQBXML30());
    EXPECT_EQ(Probes(), 2);
}

TEST_F(BooksVersions, AProbeThatRaisesIsAskedAgain) {
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection());
    RegisterQBLocalPackage(nullptr); // the package is down
    try {
        connection.SupportsQBXML41();
        FAIL() << "answered without a package";
    } catch (const EibqCompany& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
    }
    RegisterQBLocalPackage(local_);
    local_->Package().InjectError("CompanyQueryRq", 809, "The company file is in use.");
    EXPECT_THROW(connection.SupportsQBXML41(), EibqCompany);
    EXPECT_TRUE(connection.SupportsQBXML41());
    EXPECT_TRUE(connection.SupportsQBXML41());
    EXPECT_EQ(Probes(), 2) << "the failed probe and the one that answered";
}

TEST_F(BooksVersions, Version21IsAlwaysAcceptedAndAboveTheHighestNothingIs) {
    struct Case {
        std::string highest;
        std::string asked;
        bool accepted;
    };
    const Case cases[] = {{"6.0", "2.1", true},  {"6.0", "6.0", true}, {"6.0", "7.0", false},
                          {"6.0", "6.1", false}, {"2.0", "2.1", true}, {"2.0", "2.0", true},
                          {"2.0", "3.0", false}, {"4.1", "4.0", true}, {"4.1", "13.0", false}};
    for (const Case& c : cases) {
        local_->Package().SetHighestVersion(c.highest);
        TQBConnection connection;
        connection.SetConnectionString(LocalConnection());
        EXPECT_EQ(connection.ProbeQBXMLVersion(c.asked), c.accepted) << c.highest << " " << c.asked;
    }
    EXPECT_THROW(local_->Package().SetHighestVersion("six"), Exception);
    EXPECT_EQ(local_->Package().HighestVersion(), "4.1");
}

} // namespace
} // namespace torvane::test
