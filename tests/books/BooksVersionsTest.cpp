// The connection's version probes against the package: each version is
// probed once, a higher answer settles the lower ones, 751 is an answer and
// a probe that raised is asked again. A request is checked against the form
// of the version it declares: an attribute that version lacks refuses it.
#include <gtest/gtest.h>

#include <thread>

#include "books/BooksCompanyFile.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqQBObject.h"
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

// A read's worker gets its own copy of the session's connection and probes
// there, off the window's thread: what it learns, the connection it was made
// from (and that one's other copies) knows without asking again.
TEST_F(BooksVersions, ACopyForAWorkerTeachesTheConnectionItWasMadeFrom) {
    local_->Package().SetHighestVersion("4.1");
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection());
    TQBConnection earlierCopy = connection;
    TQBConnection worker = connection.ForWorker();
    bool supports41 = false;
    bool supports60 = true;
    std::thread read([&] {
        supports60 = worker.SupportsQBXML60();
        supports41 = worker.SupportsQBXML41();
    });
    read.join();
    EXPECT_TRUE(supports41);
    EXPECT_FALSE(supports60);
    EXPECT_EQ(Probes(), 2);
    for (TQBConnection* knowing : {&connection, &earlierCopy}) {
        EXPECT_TRUE(knowing->SupportsQBXML41());
        EXPECT_TRUE(knowing->SupportsQBXML30());
        EXPECT_FALSE(knowing->SupportsQBXML60());
    }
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

// What a version's form lacks refuses the whole set (3000, nothing run),
// in-process and over HTTP alike; the same text under a version that has it
// is answered.
TEST_F(BooksVersions, AnAttributeTheDeclaredVersionLacksRefusesTheRequest) {
    const auto withSet = [](const std::string& version, const std::string& attributes, const std::string& body) {
        return "<?xml version=\"1.0\" ?><?qbxml version=\"" + version +
               "\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\"" + attributes + ">" + body + "</QBXMLMsgsRq></QBXML>";
    };
    const std::string paged = "<CustomerQueryRq iterator=\"Start\"><MaxReturned>2</MaxReturned></CustomerQueryRq>";
    const std::string add = "<CustomerAddRq><CustomerAdd><Name>Versioned</Name></CustomerAdd></CustomerAddRq>";
    const struct {
        const char* Case;
        std::string Request;
        const char* Named;
    } refused[] = {
        {"an iterator under 4.0", withSet("4.0", "", paged), "iterator of CustomerQueryRq needs qbXML 5.0"},
        {"an iterator under 4.1", withSet("4.1", "", paged), "needs qbXML 5.0"},
        {"a continued iterator under 3.0",
         withSet("3.0", "",
                 "<CustomerQueryRq iterator=\"Continue\" iteratorID=\"{x}\"><MaxReturned>2</MaxReturned>"
                 "</CustomerQueryRq>"),
         "needs qbXML 5.0"},
        {"a count under 3.0", withSet("3.0", "", "<CustomerQueryRq metaData=\"MetaDataOnly\"/>"), "needs qbXML 4.0"},
        {"a message set id under 1.1", withSet("1.1", " newMessageSetID=\"abc\"", add),
         "newMessageSetID of QBXMLMsgsRq needs qbXML 2.0"},
        {"a status check under 1.0", withSet("1.0", " oldMessageSetID=\"abc\"", ""), "needs qbXML 2.0"},
        {"an attribute no version has", withSet("6.0", "", "<CustomerQueryRq pageSize=\"2\"/>"), "is not qbXML"},
    };
    local_->Package().SetHighestVersion("6.0");
    auto company = books::OpenCompanyFile(companyFile_);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Case);
        const std::string answer = local_->Package().Process(*company, c.Request);
        EXPECT_NE(answer.find("statusCode=\"3000\""), std::string::npos) << answer;
        EXPECT_NE(answer.find(c.Named), std::string::npos) << answer;
        EXPECT_EQ(answer.find("CustomerQueryRs"), std::string::npos) << "nothing is answered: " << answer;
        EXPECT_EQ(answer.find("CustomerAddRs"), std::string::npos) << "nothing is run: " << answer;
    }
    // Through the kit, over HTTP too: the kit's error, not rows.
    TibqQBObject raw;
    raw.QBConnectionString = RemoteConnection();
    try {
        raw.SendRequest(withSet("4.0", "", paged));
        ADD_FAILURE() << "an iterator under 4.0 was answered";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kNotQBXML) << error.what();
    }
    // The same attributes where the version has them.
    for (const std::string& accepted :
         {withSet("5.0", "", paged), withSet("4.0", "", "<CustomerQueryRq metaData=\"NoMetaData\"/>"),
          withSet("2.0", " newMessageSetID=\"abc\"", add), withSet("2.1", " oldMessageSetID=\"abc\"", "")})
        EXPECT_EQ(local_->Package().Process(*company, accepted).find("statusCode=\"3000\""), std::string::npos)
            << accepted;
}

} // namespace
} // namespace torvane::test
