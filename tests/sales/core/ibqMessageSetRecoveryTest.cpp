// The kit's recovery of a write whose call went unanswered, against a
// scripted package: what it sends (the set's id, the status check, the set
// once more under the same id) and what it answers, by what the package did.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBWriteLookup.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqTransport.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

constexpr const char* kKept = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                              "statusSeverity=\"Info\"/></QBXMLMsgsRs></QBXML>";
constexpr const char* kUnknown = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>";
constexpr const char* kLost = "";
// The look-up's answers: no invoice of the customer on the day, or the one
// the add made (its lines' amounts, made today).
constexpr const char* kNoneFound = "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"1\" statusSeverity=\"Info\"/>"
                                   "</QBXMLMsgsRs></QBXML>";
std::string FoundInvoice() {
    return "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"0\" statusSeverity=\"Info\"><InvoiceRet><TxnID>T-1</TxnID>"
           "<TimeCreated>" +
           QBWriteNotBeforeToday() +
           "T23:59:59</TimeCreated><TxnDate>2031-05-06</TxnDate><RefNumber>71</RefNumber><Subtotal>12.50</Subtotal>"
           "</InvoiceRet></InvoiceQueryRs></QBXMLMsgsRs></QBXML>";
}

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

// What a request was: the write with its id, a status check, a look-up.
std::string KindOf(const std::string& request) {
    if (request.find(kQBOldMessageSetID) != std::string::npos)
        return "check";
    if (request.find("<InvoiceQueryRq>") != std::string::npos)
        return "look-up";
    if (request.find(kQBNewMessageSetID) != std::string::npos)
        return "set";
    return "other";
}

class MessageSetRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(MessageSetJournalFile().c_str());
        RegisterQBLocalPackage(package_);
    }
    void TearDown() override {
        RegisterQBLocalPackage(nullptr);
        std::remove(MessageSetJournalFile().c_str());
    }
    std::string Send(const std::string& request) { return ExchangeQBXML(test::kRecordedConnection, request); }
    std::vector<std::string> Sent() const {
        std::vector<std::string> kinds;
        for (const std::string& request : package_->requests)
            kinds.push_back(KindOf(request));
        return kinds;
    }
    // The unanswered sets the kit's journal holds.
    static std::vector<std::string> Journalled() {
        std::vector<std::string> ids;
        for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
            if (!set.Answered)
                ids.push_back(set.Id);
        return ids;
    }

    std::shared_ptr<TScriptedPackage> package_ = std::make_shared<TScriptedPackage>();
    const std::string add_ = QBXMLRequestText(
        "4.1", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>C-1</ListID></CustomerRef><TxnDate>2031-05-06</TxnDate>"
               "<RefNumber>71</RefNumber><InvoiceLineAdd><Amount>10.00</Amount></InvoiceLineAdd><InvoiceLineAdd>"
               "<Amount>2.50</Amount></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
};

TEST_F(MessageSetRecovery, AnUnansweredWriteIsAskedAboutBeforeItIsSentAgain) {
    const struct {
        const char* Case;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
        std::string Answer;
    } cases[] = {
        {"answered", {kKept}, {"set"}, kKept},
        {"lost, kept by the package", {kLost, kKept}, {"set", "check"}, kKept},
        {"lost, no kept answer and not there",
         {kLost, kUnknown, kNoneFound, kKept},
         {"set", "check", "look-up", "set"},
         kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        package_->requests.clear();
        package_->script.assign(c.Script.begin(), c.Script.end());
        EXPECT_EQ(Send(add_), c.Answer);
        EXPECT_EQ(Sent(), c.Sent);
        const std::string id = IdIn(package_->requests[0], kQBNewMessageSetID);
        EXPECT_FALSE(id.empty());
        EXPECT_LE(id.size(), kQBMessageSetIdMaxLength);
        for (const std::string& sent : package_->requests) {
            if (KindOf(sent) == "set") {
                EXPECT_EQ(IdIn(sent, kQBNewMessageSetID), id) << "the same id each time";
            } else if (KindOf(sent) == "check") {
                EXPECT_EQ(sent, QBMessageSetCheckText("4.1", id));
            }
        }
        EXPECT_TRUE(Journalled().empty()) << "settled";
    }
}

// A package that keeps no answer of the set (600) may have dropped it: the
// add found by its content is the answer, and is never sent twice.
TEST_F(MessageSetRecovery, AnAddWhoseKeptAnswerIsGoneIsFoundByItsContent) {
    package_->script = {kLost, kUnknown, FoundInvoice()};
    const std::string answer = Send(add_);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"set", "check", "look-up"}));
    EXPECT_NE(answer.find("<InvoiceAddRs statusCode=\"0\""), std::string::npos) << answer;
    EXPECT_NE(answer.find("<TxnID>T-1</TxnID>"), std::string::npos) << answer;
    const std::string& lookUp = package_->requests[2];
    EXPECT_NE(lookUp.find("<ListID>C-1</ListID>"), std::string::npos) << lookUp;
    EXPECT_NE(lookUp.find("<FromTxnDate>2031-05-06</FromTxnDate>"), std::string::npos) << lookUp;

    // Two candidates, or a look-up the package refuses, tell nothing: the
    // outcome stays unknown and nothing is sent again.
    std::string two = FoundInvoice();
    const std::size_t ret = two.find("<InvoiceRet>");
    two.insert(ret, two.substr(ret, two.find("</InvoiceRet>") + 13 - ret));
    for (const std::string& lookUpAnswer :
         {two, std::string("<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"3100\" statusSeverity=\"Error\"/>"
                           "</QBXMLMsgsRs></QBXML>")}) {
        std::remove(MessageSetJournalFile().c_str());
        package_->requests.clear();
        package_->script = {kLost, kUnknown, lookUpAnswer};
        EXPECT_THROW(Send(add_), EIBizQB);
        EXPECT_EQ(Sent(), (std::vector<std::string>{"set", "check", "look-up"}));
        EXPECT_EQ(Journalled().size(), 1u);
    }
}

// Only an answer holding the request's own response is its answer; every
// other answer to the status check leaves the outcome unknown: the caller's
// error, nothing sent again, the set kept in the journal.
TEST_F(MessageSetRecovery, AStatusCheckAnswerThatIsNotTheSetsAnswerTellsNothing) {
    const char* answers[] = {
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9001\" statusMessage=\"Invalid checksum\"/></QBXML>",
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9002\"/></QBXML>",
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9004\"/></QBXML>",
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9005\"/></QBXML>",
        "<QBXML><QBXMLMsgsRs statusCode=\"0\" statusSeverity=\"Info\"/></QBXML>",
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><CustomerAddRs statusCode=\"0\"/></QBXMLMsgsRs></QBXML>",
        "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"><InvoiceQueryRs statusCode=\"1\"/></QBXMLMsgsRs></QBXML>",
        "no XML",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        std::remove(MessageSetJournalFile().c_str());
        package_->requests.clear();
        package_->script = {kLost, answer};
        try {
            Send(add_);
            ADD_FAILURE() << "taken as the set's answer";
        } catch (const EIBizQB& error) {
            EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
        }
        EXPECT_EQ(Sent(), (std::vector<std::string>{"set", "check"})) << "nothing sent again";
        EXPECT_EQ(Journalled(), std::vector<std::string>{IdIn(package_->requests[0], kQBNewMessageSetID)});
    }
}

TEST_F(MessageSetRecovery, AWriteOfUnknownOutcomeIsAskedAboutFirstWhenSentAgain) {
    package_->script = {kLost, kLost};
    try {
        Send(add_);
        ADD_FAILURE() << "answered";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
        EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
    }
    const std::string id = IdIn(package_->requests[0], kQBNewMessageSetID);
    EXPECT_EQ(Journalled(), std::vector<std::string>{id}) << "journalled for a later run";

    // The user's OK again (after a restart too: the journal is a file):
    // asked about first, and the kept answer taken.
    package_->requests.clear();
    package_->script = {kKept};
    EXPECT_EQ(Send(add_), kKept);
    ASSERT_EQ(Sent(), std::vector<std::string>{"check"});
    EXPECT_EQ(IdIn(package_->requests[0], kQBOldMessageSetID), id);
    EXPECT_TRUE(Journalled().empty());

    // Answered once, the request is new again: a fresh id.
    package_->script = {kKept};
    Send(add_);
    EXPECT_NE(IdIn(package_->requests.back(), kQBNewMessageSetID), id);

    // Not run after all: sent again under its first id.
    package_->requests.clear();
    package_->script = {kLost, kLost};
    EXPECT_THROW(Send(add_), EIBizQB);
    const std::string second = IdIn(package_->requests[0], kQBNewMessageSetID);
    package_->requests.clear();
    package_->script = {kUnknown, kNoneFound, kKept};
    EXPECT_EQ(Send(add_), kKept);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up", "set"}));
    EXPECT_EQ(IdIn(package_->requests[2], kQBNewMessageSetID), second);
}

// While a set's outcome is unknown no other write goes to the package; once
// the package tells, the next write goes.
TEST_F(MessageSetRecovery, NoOtherWriteGoesWhileASetIsUnresolved) {
    package_->script = {kLost, kLost};
    EXPECT_THROW(Send(add_), EIBizQB);
    const std::string other = QBXMLRequestText("4.1", "<CustomerModRq><CustomerMod><ListID>C-1</ListID><EditSequence>"
                                                      "7</EditSequence></CustomerMod></CustomerModRq>");
    package_->requests.clear();
    package_->script = {"<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9002\"/></QBXML>"};
    try {
        Send(other);
        ADD_FAILURE() << "sent while an earlier set is unresolved";
    } catch (const EIBizQB& error) {
        EXPECT_NE(std::string(error.what()).find("nothing was sent"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Sent(), std::vector<std::string>{"check"});
    EXPECT_EQ(Journalled().size(), 1u);

    // Told it ran: its answer is settled and the other write goes.
    package_->requests.clear();
    const std::string changed = "<QBXML><QBXMLMsgsRs><CustomerModRs statusCode=\"0\"/></QBXMLMsgsRs></QBXML>";
    package_->script = {kKept, changed};
    EXPECT_EQ(Send(other), changed);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "set"}));
    EXPECT_TRUE(Journalled().empty());
}

// The answer a caller asks for by the id it chose: the kept answer; the
// document the journal knows the set added when the package dropped it;
// an error when the package's answer does not tell.
TEST_F(MessageSetRecovery, AChosenSetsAnswerOutlivesThePackagesKeptAnswer) {
    const std::string id = NewQBMessageSetID();
    package_->script = {"<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                        "statusSeverity=\"Info\"><InvoiceRet><TxnID>T-9</TxnID></InvoiceRet></InvoiceAddRs>"
                        "</QBXMLMsgsRs></QBXML>"};
    {
        const TQBMessageSetIdScope scope(id);
        Send(add_);
    }
    // Dropped by the package: looked up by the TxnID the journal kept.
    package_->requests.clear();
    package_->script = {kUnknown, "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"0\" statusSeverity=\"Info\">"
                                  "<InvoiceRet><TxnID>T-9</TxnID></InvoiceRet></InvoiceQueryRs></QBXMLMsgsRs></QBXML>"};
    const std::optional<std::string> answer = KeptQBMessageSetAnswer(test::kRecordedConnection, id);
    ASSERT_TRUE(answer.has_value());
    EXPECT_NE(answer->find("<InvoiceAddRs"), std::string::npos) << *answer;
    EXPECT_NE(answer->find("<TxnID>T-9</TxnID>"), std::string::npos) << *answer;
    EXPECT_NE(package_->requests[1].find("<TxnID>T-9</TxnID>"), std::string::npos);

    for (const char* code : {"9001", "9002", "9004", "9005"}) {
        SCOPED_TRACE(code);
        package_->script = {std::string("<QBXML><QBXMLMsgsRs messageSetStatusCode=\"") + code + "\"/></QBXML>"};
        EXPECT_THROW(KeptQBMessageSetAnswer(test::kRecordedConnection, id), EIBizQB);
    }
    // A set this kit never sent: nothing to find.
    package_->script = {kUnknown};
    EXPECT_FALSE(KeptQBMessageSetAnswer(test::kRecordedConnection, NewQBMessageSetID()).has_value());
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
