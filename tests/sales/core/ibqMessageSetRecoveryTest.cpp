// The kit's recovery of a write whose call went unanswered, against a
// scripted package: what it sends (the set's id, the status check, the set
// once more under the same id) and what it answers, by what the package did.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

constexpr const char* kKept = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                              "statusSeverity=\"Info\"/></QBXMLMsgsRs></QBXML>";
constexpr const char* kUnknown = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>";
constexpr const char* kLost = "";

// Answers each request with the next scripted answer; kLost raises, as a
// package whose answer never came.
class TScriptedPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        requests.push_back(request);
        if (script.empty())
            throw std::runtime_error("no answer scripted");
        const std::string answer = script.front();
        script.pop_front();
        if (answer.empty())
            throw std::runtime_error("the answer was lost");
        return answer;
    }
    std::deque<std::string> script;
    std::vector<std::string> requests;
};

std::string IdIn(const std::string& request, const char* attribute) {
    const std::string open = std::string(attribute) + "=\"";
    const std::size_t at = request.find(open);
    if (at == std::string::npos)
        return {};
    return request.substr(at + open.size(), request.find('"', at + open.size()) - at - open.size());
}

class MessageSetRecovery : public ::testing::Test {
protected:
    void SetUp() override { RegisterQBLocalPackage(package_); }
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    std::string Send(const std::string& request) { return ExchangeQBXML(test::kRecordedConnection, request); }

    std::shared_ptr<TScriptedPackage> package_ = std::make_shared<TScriptedPackage>();
    const std::string add_ =
        QBXMLRequestText("4.1", "<InvoiceAddRq><InvoiceAdd><Memo>a</Memo></InvoiceAdd></InvoiceAddRq>");
};

TEST_F(MessageSetRecovery, AnUnansweredWriteIsAskedAboutBeforeItIsSentAgain) {
    const struct {
        const char* Case;
        std::vector<std::string> Script;
        // What each request was: "set" (the write with its id) or "check".
        std::vector<std::string> Sent;
        std::string Answer;
    } cases[] = {
        {"answered", {kKept}, {"set"}, kKept},
        {"lost, kept by the package", {kLost, kKept}, {"set", "check"}, kKept},
        {"lost, never run", {kLost, kUnknown, kKept}, {"set", "check", "set"}, kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        package_->requests.clear();
        package_->script.assign(c.Script.begin(), c.Script.end());
        EXPECT_EQ(Send(add_), c.Answer);
        ASSERT_EQ(package_->requests.size(), c.Sent.size());
        const std::string id = IdIn(package_->requests[0], kQBNewMessageSetID);
        EXPECT_FALSE(id.empty());
        EXPECT_LE(id.size(), kQBMessageSetIdMaxLength);
        for (std::size_t i = 0; i < c.Sent.size(); ++i) {
            const std::string& sent = package_->requests[i];
            if (c.Sent[i] == "set") {
                EXPECT_EQ(IdIn(sent, kQBNewMessageSetID), id) << "the same id each time";
                EXPECT_NE(sent.find("<InvoiceAddRq>"), std::string::npos);
            } else {
                EXPECT_EQ(sent, QBMessageSetCheckText("4.1", id));
            }
        }
    }
}

TEST_F(MessageSetRecovery, AWriteOfUnknownOutcomeTravelsWithTheSameIdWhenSentAgain) {
    package_->script = {kLost, kLost};
    try {
        Send(add_);
        ADD_FAILURE() << "answered";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
        EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
    }
    const std::string id = IdIn(package_->requests[0], kQBNewMessageSetID);
    package_->script = {kKept};
    EXPECT_EQ(Send(add_), kKept);
    EXPECT_EQ(IdIn(package_->requests.back(), kQBNewMessageSetID), id);

    // Answered once, the request is new again: a fresh id.
    package_->script = {kKept};
    Send(add_);
    EXPECT_NE(IdIn(package_->requests.back(), kQBNewMessageSetID), id);
}

TEST_F(MessageSetRecovery, QueriesAndRefusalsAreNotRecovered) {
    // A query travels as it is and its lost answer is the caller's error.
    const std::string query = QBXMLRequestText("2.1", "<CustomerQueryRq/>");
    package_->script = {kLost};
    EXPECT_THROW(Send(query), EIBizQB);
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_EQ(package_->requests[0], query);

    // A set the package answered with an error is not asked about.
    package_->requests.clear();
    package_->script = {"<QBXML><QBXMLMsgsRs statusCode=\"3000\" statusSeverity=\"Error\"/></QBXML>"};
    Send(add_);
    EXPECT_EQ(package_->requests.size(), 1u);
}

TEST_F(MessageSetRecovery, TheIdIsAddedToTheTextAsItIs) {
    const struct {
        const char* Case;
        std::string Request;
        bool Tagged;
    } cases[] = {
        {"the kit's envelope", QBXMLRequestText("2.1", "<CustomerModRq/>"), true},
        {"blanks and a line break",
         "<?xml version=\"1.0\"?>\n<?qbxml version=\"4.1\"?>\n<QBXML>\n  <QBXMLMsgsRq\n onError=\"continueOnError\">"
         "<ReceivePaymentAddRq/></QBXMLMsgsRq></QBXML>",
         true},
        {"an id given by the caller",
         "<?xml version=\"1.0\"?><?qbxml version=\"4.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\" "
         "newMessageSetID=\"mine\"><InvoiceAddRq/></QBXMLMsgsRq></QBXML>",
         false},
        {"a query", QBXMLRequestText("2.1", "<InvoiceQueryRq/>"), false},
        {"no XML", "<QBXML><InvoiceAddRq>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string tagged = WithQBMessageSetID(c.Request, "ID1");
        if (!c.Tagged) {
            EXPECT_TRUE(tagged.empty()) << tagged;
            continue;
        }
        std::string expected = c.Request;
        expected.insert(expected.find("<QBXMLMsgsRq") + 12, " newMessageSetID=\"ID1\"");
        EXPECT_EQ(tagged, expected);
    }
}

} // namespace
} // namespace torvane
