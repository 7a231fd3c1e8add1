// The kit's recovery of a write whose call went unanswered, against a
// scripted package: what it sends (the package's ids before the set, the
// set's id, the status check, the look-up, the set once more under the same
// id) and what it answers, by what the package did; what an undecided set
// holds back and how the user settles it; and a journal that never forgets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/Paths.h"
#include "sales/core/JournalFile.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/QBWriteLookup.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqTransport.h"
#include "tests/sales/core/RecordingPackage.h"
#include "tests/sales/core/ScriptedPackage.h"

namespace torvane {
namespace {

constexpr const char* kKept = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                              "statusSeverity=\"Info\"><InvoiceRet><TxnID>T-7</TxnID></InvoiceRet></InvoiceAddRs>"
                              "</QBXMLMsgsRs></QBXML>";
constexpr const char* kUnknown = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>";
constexpr const char* kLost = "";
// Invoices of the customer on the day: none.
constexpr const char* kNoneFound = "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"1\" statusSeverity=\"Info\"/>"
                                   "</QBXMLMsgsRs></QBXML>";

// An invoice of customer C-1 on 2031-05-06 as the package answers it.
struct TInvoice {
    std::string TxnId = "T-1";
    std::string Memo;
    std::vector<std::string> Lines = {"10.00", "2.50"};
    std::string Ref = "71";
};

TInvoice Invoice(std::string txnId, std::string memo = {}, std::vector<std::string> lines = {"10.00", "2.50"}) {
    TInvoice invoice;
    invoice.TxnId = std::move(txnId);
    invoice.Memo = std::move(memo);
    invoice.Lines = std::move(lines);
    return invoice;
}

std::string InvoiceRet(const TInvoice& invoice) {
    std::string ret = "<InvoiceRet><TxnID>" + invoice.TxnId +
                      "</TxnID><TimeCreated>2031-05-06T10:00:00</TimeCreated><CustomerRef><ListID>C-1</ListID>"
                      "<FullName>Brightwater Realty</FullName></CustomerRef><TxnDate>2031-05-06</TxnDate><RefNumber>" +
                      invoice.Ref + "</RefNumber><Subtotal>12.50</Subtotal>";
    if (!invoice.Memo.empty())
        ret += "<Memo>" + invoice.Memo + "</Memo>";
    for (const std::string& amount : invoice.Lines)
        ret += "<InvoiceLineRet><TxnLineID>L</TxnLineID><Amount>" + amount + "</Amount></InvoiceLineRet>";
    return ret + "</InvoiceRet>";
}

std::string Found(const std::vector<TInvoice>& invoices) {
    std::string rets;
    for (const TInvoice& invoice : invoices)
        rets += InvoiceRet(invoice);
    return "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"0\" statusSeverity=\"Info\">" + rets +
           "</InvoiceQueryRs></QBXMLMsgsRs></QBXML>";
}

// The package's ids before the set: those invoices were there already.
std::string There(const std::vector<std::string>& txnIds) {
    std::string rets;
    for (const std::string& id : txnIds)
        rets += "<InvoiceRet><TxnID>" + id + "</TxnID></InvoiceRet>";
    return "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"" + std::string(txnIds.empty() ? "1" : "0") +
           "\" statusSeverity=\"Info\">" + rets + "</InvoiceQueryRs></QBXMLMsgsRs></QBXML>";
}

std::string SetStatus(const std::string& code) {
    return "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"" + code + "\"/></QBXML>";
}

using test::TScriptedPackage;

std::string IdIn(const std::string& request, const char* attribute) {
    const std::string open = std::string(attribute) + "=\"";
    const std::size_t at = request.find(open);
    if (at == std::string::npos)
        return {};
    return request.substr(at + open.size(), request.find('"', at + open.size()) - at - open.size());
}

// What a request was: the package's ids before a set, the set with its id,
// a status check, a look-up by content, a read of one document, another
// write.
std::string KindOf(const std::string& request) {
    if (request.find(kQBOldMessageSetID) != std::string::npos)
        return "check";
    if (request.find("<IncludeRetElement>TxnID</IncludeRetElement>") != std::string::npos)
        return "ids";
    if (request.find("QueryRq><TxnID>") != std::string::npos)
        return "read";
    if (request.find("QueryRq>") != std::string::npos)
        return "look-up";
    if (request.find(kQBNewMessageSetID) != std::string::npos)
        return request.find("<InvoiceAddRq>") != std::string::npos ? "set" : "other set";
    return "other";
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MessageSetRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        RegisterQBLocalPackage(package_);
    }
    void TearDown() override {
        SetQBSettleQuestion({});
        SetQBSameSaleQuestion({});
        SetQBUndecidedNotice({});
        RegisterQBLocalPackage(nullptr);
        Clear();
    }
    static void Clear() {
        const TMessageSetJournal journal;
        for (const std::string& file : {journal.File(), journal.LogFile(), journal.SetAsideFile()})
            std::filesystem::remove(file);
    }
    std::string Send(const std::string& request) { return ExchangeQBXML(test::kRecordedConnection, request); }
    void Script(std::vector<std::string> answers) {
        package_->requests.clear();
        package_->script.assign(answers.begin(), answers.end());
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> kinds;
        for (const std::string& request : package_->requests)
            kinds.push_back(KindOf(request));
        return kinds;
    }
    std::string FirstSetId() const {
        for (const std::string& request : package_->requests)
            if (KindOf(request) == "set")
                return IdIn(request, kQBNewMessageSetID);
        return {};
    }
    // The unanswered sets the kit's journal holds.
    static std::vector<TJournalledMessageSet> Open() {
        std::vector<TJournalledMessageSet> open;
        for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
            if (!set.Answered)
                open.push_back(set);
        return open;
    }
    // An invoice add for the customer, with a memo when given.
    static std::string InvoiceAdd(const std::string& customer = "C-1", const std::string& memo = {}) {
        return QBXMLRequestText("4.1", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customer +
                                           "</ListID></CustomerRef><TxnDate>2031-05-06</TxnDate>" +
                                           (memo.empty() ? std::string() : "<Memo>" + memo + "</Memo>") +
                                           "<InvoiceLineAdd><Amount>10.00</Amount></InvoiceLineAdd><InvoiceLineAdd>"
                                           "<Amount>2.50</Amount></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
    }
    // A set of add_ whose answer and status check went unanswered.
    std::string LeaveOpen(const std::string& request) {
        Script({There({}), kLost, kLost});
        EXPECT_THROW(Send(request), EIBizQB);
        return FirstSetId();
    }
    // A set of add_ that the package cannot tell (two like it found).
    std::string LeaveUndecided(const std::string& request) {
        Script({There({}), kLost, kUnknown, Found({Invoice("T-1"), Invoice("T-2")})});
        try {
            Send(request);
            ADD_FAILURE() << "answered";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided) << error.what();
        }
        return FirstSetId();
    }

    std::shared_ptr<TScriptedPackage> package_ = std::make_shared<TScriptedPackage>();
    const std::string add_ = InvoiceAdd();
};

TEST_F(MessageSetRecovery, AnUnansweredWriteIsAskedAboutBeforeItIsSentAgain) {
    const struct {
        const char* Case;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
    } cases[] = {
        {"answered", {There({}), kKept}, {"ids", "set"}},
        {"lost, kept by the package", {There({}), kLost, kKept}, {"ids", "set", "check"}},
        {"lost, no kept answer and not there",
         {There({}), kLost, kUnknown, kNoneFound, kKept},
         {"ids", "set", "check", "look-up", "set"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        Script(c.Script);
        EXPECT_EQ(Send(add_), kKept);
        EXPECT_EQ(Sent(), c.Sent);
        const std::string id = FirstSetId();
        EXPECT_FALSE(id.empty());
        EXPECT_LE(id.size(), kQBMessageSetIdMaxLength);
        for (const std::string& sent : package_->requests) {
            if (KindOf(sent) == "set") {
                EXPECT_EQ(IdIn(sent, kQBNewMessageSetID), id) << "the same id each time";
            } else if (KindOf(sent) == "check") {
                EXPECT_EQ(sent, QBMessageSetCheckText("4.1", id));
            }
        }
        EXPECT_TRUE(Open().empty()) << "settled";
    }
}

// A package that keeps no answer of the set (600) may have dropped it, or
// never ran it: a document made after the set was first sent (the package's
// ids before it tell) and holding the whole content sent is a candidate,
// never the answer (another desk may have entered the very same), and the
// user settles the set; with none, the set goes again under its id.
TEST_F(MessageSetRecovery, AnAddWhoseKeptAnswerIsGoneIsLookedUpByItsWholeContent) {
    const std::string request = InvoiceAdd("C-1", "Van B");
    const struct {
        const char* Case;
        std::vector<std::string> Before;
        std::vector<TInvoice> Found;
        // The candidates the user is asked about; none: sent again.
        std::vector<std::string> Candidates;
    } cases[] = {
        {"one made since, whole", {}, {Invoice("T-9", "Van B")}, {"T-9"}},
        {"one of the same customer, day and total, there before it went", {"T-1"}, {Invoice("T-1", "Van B")}, {}},
        {"made since, another memo", {}, {Invoice("T-3", "Van A")}, {}},
        {"made since, the same total in other lines", {}, {Invoice("T-4", "Van B", {"12.00", "0.50"})}, {}},
        {"made since, one line missing", {}, {Invoice("T-5", "Van B", {"10.00"})}, {}},
        {"two made since, both whole", {}, {Invoice("T-6", "Van B"), Invoice("T-7", "Van B")}, {"T-6", "T-7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        Script({There(c.Before), kLost, kUnknown, Found(c.Found), kKept});
        std::string answer;
        try {
            answer = Send(request);
        } catch (const EIBizQB& error) {
            EXPECT_FALSE(c.Candidates.empty()) << error.what();
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided) << error.what();
            EXPECT_EQ(Sent(), (std::vector<std::string>{"ids", "set", "check", "look-up"})) << "nothing sent again";
            const std::vector<TJournalledMessageSet> open = Open();
            ASSERT_EQ(open.size(), 1u);
            EXPECT_TRUE(open[0].Undecided);
            std::vector<std::string> named;
            for (const TQBCandidate& candidate : open[0].Candidates)
                named.push_back(candidate.Id);
            EXPECT_EQ(named, c.Candidates);
            continue;
        }
        EXPECT_TRUE(c.Candidates.empty()) << answer;
        EXPECT_EQ(answer, kKept) << "not there: sent again";
        EXPECT_EQ(Sent(), (std::vector<std::string>{"ids", "set", "check", "look-up", "set"}));
        EXPECT_TRUE(Open().empty());
    }
    const std::string& lookUp = package_->requests[3];
    EXPECT_NE(lookUp.find("<ListID>C-1</ListID>"), std::string::npos) << lookUp;
    EXPECT_NE(lookUp.find("<FromTxnDate>2031-05-06</FromTxnDate>"), std::string::npos) << lookUp;
}

// The set statuses by their documented meaning: 600 and 9002 lead to the
// look-up; 9001, 9005 and everything else that tells nothing leave the set
// undecided for the user, with what the look-up found; no answer leaves it
// open. Nothing is ever sent again on a status that does not tell.
TEST_F(MessageSetRecovery, EachSetStatusLeadsWhereItsMeaningSays) {
    const struct {
        const char* Case;
        std::string Check;
        std::vector<std::string> Sent;
        // 0: answered; else the error's code.
        int Code;
        bool Undecided;
    } cases[] = {
        {"600", SetStatus("600"), {"ids", "set", "check", "look-up", "set"}, 0, false},
        {"9002", SetStatus("9002"), {"ids", "set", "check", "look-up", "set"}, 0, false},
        {"9001", SetStatus("9001"), {"ids", "set", "check", "look-up"}, qb_codes::kEarlierWriteUndecided, true},
        {"9005", SetStatus("9005"), {"ids", "set", "check", "look-up"}, qb_codes::kEarlierWriteUndecided, true},
        {"9004", SetStatus("9004"), {"ids", "set", "check", "look-up"}, qb_codes::kEarlierWriteUndecided, true},
        {"a bare status",
         "<QBXML><QBXMLMsgsRs statusCode=\"0\" statusSeverity=\"Info\"/></QBXML>",
         {"ids", "set", "check", "look-up"},
         qb_codes::kEarlierWriteUndecided,
         true},
        {"another response",
         "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><CustomerAddRs statusCode=\"0\"/></QBXMLMsgsRs></QBXML>",
         {"ids", "set", "check", "look-up"},
         qb_codes::kEarlierWriteUndecided,
         true},
        {"no XML", "no XML", {"ids", "set", "check"}, qb_codes::kPackageUnreachable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        Script({There({}), kLost, c.Check, kNoneFound, kKept});
        try {
            EXPECT_EQ(Send(add_), kKept);
            EXPECT_EQ(c.Code, 0);
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), c.Code) << error.what();
            if (!c.Undecided) {
                EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
            }
        }
        EXPECT_EQ(Sent(), c.Sent);
        const std::vector<TJournalledMessageSet> open = Open();
        EXPECT_EQ(open.size(), c.Code == 0 ? 0u : 1u);
        if (!open.empty()) {
            EXPECT_EQ(open[0].Undecided, c.Undecided);
        }
    }
}

// A package that answers a set sent again with 9001 (its id kept for another
// request) or 9005 (the answer not stored) cannot tell: the user settles it.
// 9004 refuses the set before it ran.
TEST_F(MessageSetRecovery, ASetStatusOnTheAnswerItselfIsNeverTakenForDone) {
    for (const char* code : {"9001", "9005"}) {
        SCOPED_TRACE(code);
        Clear();
        Script({There({}), SetStatus(code), kNoneFound});
        try {
            Send(add_);
            ADD_FAILURE() << "taken as done";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided) << error.what();
        }
        ASSERT_EQ(Open().size(), 1u);
        EXPECT_TRUE(Open()[0].Undecided);
    }
}

TEST_F(MessageSetRecovery, ARefusedIdLeavesNothingOpen) {
    Script({There({}), "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"9004\" statusCode=\"9004\" "
                       "statusSeverity=\"Error\" statusMessage=\"too long\"/></QBXML>"});
    pugi::xml_document document;
    try {
        CheckQBXMLStatus(ParseQBXMLResponse(Send(add_), document));
        ADD_FAILURE() << "9004 is no answer";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), kQBMessageSetIdTooLong);
    }
    EXPECT_TRUE(Open().empty());

    // The kit itself never sends an id past 24 characters.
    Script({There({}), kKept});
    {
        const TQBMessageSetIdScope scope(std::string(kQBMessageSetIdMaxLength + 1, 'a'));
        try {
            Send(add_);
            ADD_FAILURE() << "sent";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), qb_codes::kBadArgument);
        }
    }
    EXPECT_TRUE(package_->requests.empty());
    const TQBMessageSetIdScope scope(std::string(kQBMessageSetIdMaxLength, 'a'));
    EXPECT_EQ(Send(add_), kKept);
    EXPECT_EQ(IdIn(package_->requests.back(), kQBNewMessageSetID), std::string(kQBMessageSetIdMaxLength, 'a'));
}

TEST_F(MessageSetRecovery, AWriteOfUnknownOutcomeIsAskedAboutFirstWhenSentAgain) {
    Script({There({}), kLost, kLost});
    try {
        Send(add_);
        ADD_FAILURE() << "answered";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
        EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
    }
    const std::string id = FirstSetId();
    ASSERT_EQ(Open().size(), 1u) << "journalled for a later run";
    EXPECT_EQ(Open()[0].Id, id);

    // The user's OK again (after a restart too: the journal is a file):
    // asked about first, and the kept answer taken.
    Script({kKept});
    EXPECT_EQ(Send(add_), kKept);
    ASSERT_EQ(Sent(), std::vector<std::string>{"check"});
    EXPECT_EQ(IdIn(package_->requests[0], kQBOldMessageSetID), id);
    EXPECT_TRUE(Open().empty());

    // Answered once, the same request is the same sale again: on the user's
    // word it goes as another, under a fresh id.
    SetQBSameSaleQuestion([](const TQBSameSale&) { return TQBSameSaleAnswer{TQBSameSaleChoice::SaveAnother, {}}; });
    Script({There({}), Found({Invoice("T-7")}), There({}), kKept});
    Send(add_);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ids", "read", "ids", "set"}));
    EXPECT_NE(IdIn(package_->requests.back(), kQBNewMessageSetID), id);

    // Not run after all: sent again under its first id.
    const std::string other = InvoiceAdd("C-1", "another van");
    const std::string second = LeaveOpen(other);
    Script({kUnknown, kNoneFound, kKept});
    EXPECT_EQ(Send(other), kKept);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up", "set"}));
    EXPECT_EQ(IdIn(package_->requests[2], kQBNewMessageSetID), second);
}

// An undecided set holds back only the writes that could collide with it
// (an add for the same customer); every other write goes.
TEST_F(MessageSetRecovery, AnUndecidedSetHoldsBackOnlyWritesThatCouldCollide) {
    LeaveUndecided(add_);
    const std::string changed = "<QBXML><QBXMLMsgsRs><CustomerModRs statusCode=\"0\"/></QBXMLMsgsRs></QBXML>";
    const struct {
        const char* Case;
        std::string Request;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
    } goes[] = {
        {"a change of the customer",
         QBXMLRequestText("4.1", "<CustomerModRq><CustomerMod><ListID>C-1</ListID><EditSequence>7</EditSequence>"
                                 "</CustomerMod></CustomerModRq>"),
         {changed},
         {"other set"}},
        {"an invoice for another customer", InvoiceAdd("C-2"), {There({}), kKept}, {"ids", "set"}},
    };
    for (const auto& c : goes) {
        SCOPED_TRACE(c.Case);
        Script(c.Script);
        EXPECT_NO_THROW(Send(c.Request));
        EXPECT_EQ(Sent(), c.Sent) << "the undecided set is not even asked about";
    }
    // An add for the same customer: the package is asked again, then the
    // write is held back, unsent (no question registered).
    Script({kUnknown, Found({Invoice("T-1"), Invoice("T-2")})});
    try {
        Send(InvoiceAdd("C-1", "another van"));
        ADD_FAILURE() << "sent while an earlier add for the customer is undecided";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided);
        EXPECT_NE(std::string(error.what()).find("nothing was sent"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up"}));
    EXPECT_EQ(Open().size(), 1u);
}

// The user settles an undecided set when a colliding write would go: told
// once, in plain words, with the candidates; each answer settles it and the
// write goes, or (later) holds the write back.
TEST_F(MessageSetRecovery, TheUserSettlesAnUndecidedSetBeforeACollidingWrite) {
    std::vector<TQBUndecidedWrite> asked;
    TQBSettleAnswer answer;
    SetQBSettleQuestion([&](const TQBUndecidedWrite& write) {
        asked.push_back(write);
        return answer;
    });
    const std::string other = InvoiceAdd("C-1", "another van");
    const struct {
        const char* Case;
        TQBSettleAnswer Answer;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
        bool Goes;
    } cases[] = {
        {"in the books: the second",
         {TQBSettleChoice::InTheBooks, "T-2"},
         {kUnknown, Found({Invoice("T-1"), Invoice("T-2")}), Found({Invoice("T-2")}), There({}), kKept},
         {"check", "look-up", "read", "ids", "set"},
         true},
        {"not in the books: sent again under its id",
         {TQBSettleChoice::SendAgain, {}},
         {kUnknown, Found({Invoice("T-1"), Invoice("T-2")}), kUnknown, kKept, There({}), kKept},
         {"check", "look-up", "check", "set", "ids", "set"},
         true},
        {"later",
         {TQBSettleChoice::Later, {}},
         {kUnknown, Found({Invoice("T-1"), Invoice("T-2")})},
         {"check", "look-up"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        const std::string id = LeaveUndecided(add_);
        asked.clear();
        answer = c.Answer;
        Script(c.Script);
        try {
            EXPECT_EQ(Send(other), kKept);
            EXPECT_TRUE(c.Goes);
        } catch (const EIBizQB& error) {
            EXPECT_FALSE(c.Goes) << error.what();
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided);
        }
        EXPECT_EQ(Sent(), c.Sent);
        ASSERT_EQ(asked.size(), 1u) << "asked once";
        const TQBUndecidedWrite& write = asked[0];
        EXPECT_EQ(write.Id, id);
        EXPECT_EQ(write.What, "invoice");
        EXPECT_EQ(write.Customer, "Brightwater Realty");
        EXPECT_EQ(write.Date, "2031-05-06");
        EXPECT_EQ(write.Amount, "12.50");
        EXPECT_FALSE(write.SentAt.empty());
        EXPECT_TRUE(write.CanSendAgain);
        ASSERT_EQ(write.Candidates.size(), 2u);
        EXPECT_EQ(write.Candidates[1].Id, "T-2");
        const std::string text = QBUndecidedWriteText(write);
        EXPECT_NE(text.find("An invoice for Brightwater Realty dated 2031-05-06 of 12.50"), std::string::npos) << text;
        if (c.Goes) {
            EXPECT_TRUE(Open().empty()) << "settled";
            const std::string log = Read(TMessageSetJournal().LogFile());
            EXPECT_NE(log.find(id), std::string::npos) << "its outcome logged: " << log;
        } else {
            EXPECT_EQ(Open().size(), 1u) << "asked again next time";
        }
    }
}

// The same write saved again while undecided: the user's choice is its
// answer, so the user's "in the books" never adds a second one.
TEST_F(MessageSetRecovery, TheSameWriteSavedAgainWhileUndecidedTakesTheUsersChoice) {
    SetQBSettleQuestion([](const TQBUndecidedWrite&) { return TQBSettleAnswer{TQBSettleChoice::InTheBooks, "T-1"}; });
    LeaveUndecided(add_);
    Script({kUnknown, Found({Invoice("T-1"), Invoice("T-2")}), Found({Invoice("T-1")})});
    const std::string answer = Send(add_);
    EXPECT_NE(answer.find("<TxnID>T-1</TxnID>"), std::string::npos) << answer;
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up", "read"})) << "no set sent";
    EXPECT_TRUE(Open().empty());
}

// The same sale entered again, whatever sends it, goes only on the user's
// word: an add whose customer and whole content are those of a recent add in
// the books is asked about first. Kept, nothing is sent and the earlier
// document (read back by the TxnID its answer named) is the answer; another
// sale, it goes; with nobody to ask, it is held back. An earlier one deleted
// since, one settled longer ago than a day, and one past the newest the
// journal keeps are no reason to ask.
TEST_F(MessageSetRecovery, TheSameSaleAgainGoesOnlyOnTheUsersWord) {
    const auto recentAdds = [](const std::function<void(TJournalledMessageSet&)>& change) {
        TMessageSetJournal journal;
        for (TJournalledMessageSet set : journal.Entries()) {
            change(set);
            journal.Put(set);
        }
    };
    const struct {
        const char* Case;
        std::optional<TQBSameSaleChoice> Answer;
        std::function<void()> Before;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
        // The answer's TxnID; empty: held back.
        std::string Answered;
        bool Asked;
    } cases[] = {
        {"kept",
         TQBSameSaleChoice::KeepEarlier,
         {},
         {There({}), Found({Invoice("T-7")})},
         {"ids", "read"},
         "T-7",
         true},
        {"another sale",
         TQBSameSaleChoice::SaveAnother,
         {},
         {There({}), Found({Invoice("T-7")}), There({"T-7"}), kKept},
         {"ids", "read", "ids", "set"},
         "T-7",
         true},
        {"nobody to ask", std::nullopt, {}, {There({}), Found({Invoice("T-7")})}, {"ids", "read"}, "", false},
        {"deleted since", std::nullopt, {}, {There({}), kNoneFound, kKept}, {"ids", "read", "set"}, "T-7", false},
        {"settled two days ago",
         std::nullopt,
         [&] {
             recentAdds([](TJournalledMessageSet& set) { set.SettledAt -= 2 * TMessageSetJournal::kRecentAddAge; });
         },
         {There({}), kKept},
         {"ids", "set"},
         "T-7",
         false},
        {"past the newest the journal keeps",
         std::nullopt,
         [&] {
             TMessageSetJournal journal;
             TJournalledMessageSet newer = journal.Entries().at(0);
             for (std::size_t i = 0; i < TMessageSetJournal::kRecentAdds; ++i) {
                 newer.Id = "newer" + std::to_string(i);
                 newer.SaleKey = "another sale";
                 newer.SettledAt += 1;
                 journal.Put(newer);
             }
         },
         {There({}), kKept},
         {"ids", "set"},
         "T-7",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        Script({There({}), kKept});
        Send(add_);
        if (c.Before)
            c.Before();
        std::vector<TQBSameSale> asked;
        if (c.Answer)
            SetQBSameSaleQuestion([&](const TQBSameSale& sale) {
                asked.push_back(sale);
                return TQBSameSaleAnswer{*c.Answer, sale.Earlier.at(0).Id};
            });
        Script(c.Script);
        try {
            const std::string answer = Send(add_);
            EXPECT_NE(answer.find("<TxnID>" + c.Answered + "</TxnID>"), std::string::npos) << answer;
            EXPECT_FALSE(c.Answered.empty()) << answer;
            EXPECT_EQ(TakeQBEarlierSaleKept(), c.Answer == TQBSameSaleChoice::KeepEarlier);
        } catch (const EIBizQB& error) {
            EXPECT_TRUE(c.Answered.empty()) << error.what();
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided);
            EXPECT_NE(std::string(error.what()).find("the very same, was saved earlier (No. 71"), std::string::npos)
                << error.what();
        }
        SetQBSameSaleQuestion({});
        EXPECT_EQ(Sent(), c.Sent);
        EXPECT_EQ(asked.size(), c.Asked ? 1u : 0u);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].What, "invoice");
            EXPECT_EQ(asked[0].Customer, "Brightwater Realty");
            EXPECT_EQ(asked[0].Amount, "12.50");
            ASSERT_EQ(asked[0].Earlier.size(), 1u);
            EXPECT_EQ(asked[0].Earlier[0].Document.RefNumber, "71");
        }
        EXPECT_TRUE(Open().empty()) << "nothing left open";
    }
    // Another customer's same lines are another sale: not asked.
    Clear();
    Script({There({}), kKept});
    Send(add_);
    Script({There({}), kKept});
    Send(InvoiceAdd("C-2"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ids", "set"}));
}

// The same sale saved many times in one moment (a busy desk, a clock of
// coarse steps): the one settled last is named first, so the sale entered
// again after a crash finds its own earlier add among those the user is
// shown.
TEST_F(MessageSetRecovery, TheRecentAddSettledLastComesFirstWithinOneMoment) {
    TMessageSetJournal journal;
    const std::int64_t now = MessageSetClockNow();
    TJournalledMessageSet add;
    add.Target = "target";
    add.Answered = add.Claimed = true;
    add.SaleKey = "sale";
    add.SettledAt = now;
    for (const char* id : {"first", "second", "third"}) {
        add.Id = id;
        journal.Put(add);
    }
    add.Id = "earlier";
    add.SettledAt = now - 1;
    journal.Put(add);
    std::vector<std::string> order;
    for (const TJournalledMessageSet& recent : journal.RecentAdds("target", "sale", now))
        order.push_back(recent.Id);
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first", "earlier"}));
}

// At start the desk asks the package about every open set, and names what it
// cannot tell; a set the package answers leaves unmentioned.
TEST_F(MessageSetRecovery, AtStartThePackageSettlesWhatItCanAndTheRestIsNamed) {
    const std::string undecided = LeaveUndecided(add_);
    const std::string kept = LeaveOpen(InvoiceAdd("C-2"));
    Script({kUnknown, Found({Invoice("T-1"), Invoice("T-2")}), kKept});
    const std::vector<TQBUndecidedWrite> left = TQBUndecidedWrites(test::kRecordedConnection).Ask();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Id, undecided);
    EXPECT_EQ(left[0].Candidates.size(), 2u);
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(Open()[0].Id, undecided);
    EXPECT_NE(Read(TMessageSetJournal().LogFile()).find(kept), std::string::npos);

    // Settled from the start's question: taken as the first.
    Script({Found({Invoice("T-1")})});
    const std::string told =
        TQBUndecidedWrites(test::kRecordedConnection).Settle(left[0], {TQBSettleChoice::InTheBooks, "T-1"});
    EXPECT_NE(told.find("No. 71"), std::string::npos) << told;
    EXPECT_TRUE(Open().empty());
}

// The journal never forgets: a damaged line and one of a later form stay in
// the file as they are, count as undecided (a write is held back until the
// user settles them) and go to the set-aside file when settled.
TEST_F(MessageSetRecovery, ALineTheJournalCannotReadIsKeptAndSettledByTheUser) {
    LeaveOpen(add_);
    const std::string file = TMessageSetJournal().File();
    std::string line = Read(file);
    ASSERT_FALSE(line.empty());
    line.pop_back();
    // A damaged field that still decodes, as a bad sector may leave it.
    std::string damaged = line;
    const std::size_t field = damaged.find('\t', damaged.find('\t') + 1) + 5;
    damaged[field] = damaged[field] == 'A' ? 'B' : 'A';
    const std::string later = "v9\tAAAA\tBBBB";
    {
        std::ofstream out(file, std::ios::trunc);
        out << damaged << "\n" << later << "\n";
    }
    EXPECT_EQ(TMessageSetJournal().SetAside(), (std::vector<std::string>{damaged, later}));
    EXPECT_TRUE(TMessageSetJournal().Entries().empty());

    // Without a question, every write is held back: it may be any.
    Script({There({}), kKept});
    EXPECT_THROW(Send(InvoiceAdd("C-9")), EIBizQB);
    EXPECT_TRUE(package_->requests.empty()) << "nothing sent";
    // A write that goes does not drop them.
    std::vector<TQBUndecidedWrite> asked;
    SetQBSettleQuestion([&](const TQBUndecidedWrite& write) {
        asked.push_back(write);
        return TQBSettleAnswer{asked.size() == 1 ? TQBSettleChoice::InTheBooks : TQBSettleChoice::Later, {}};
    });
    EXPECT_THROW(Send(InvoiceAdd("C-9")), EIBizQB);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].Readable);
    EXPECT_EQ(asked[0].Id, damaged);
    EXPECT_EQ(TMessageSetJournal().SetAside(), std::vector<std::string>{later}) << "the later one stays";
    EXPECT_EQ(Read(TMessageSetJournal().SetAsideFile()), damaged + "\n") << "kept as it was";
    const std::string text = Read(file);
    EXPECT_NE(text.find(later), std::string::npos);
}

// A line written before the journal kept recent adds (two fields fewer) is
// read as it was: open, and asked about first.
TEST_F(MessageSetRecovery, ALineOfTheFormBeforeRecentAddsIsStillRead) {
    const std::string id = LeaveOpen(add_);
    const std::string file = TMessageSetJournal().File();
    std::string line = Read(file);
    ASSERT_FALSE(line.empty());
    line.pop_back();
    // The fields before the check, without the last two.
    line.erase(line.rfind('\t'));
    line.erase(line.rfind('\t'));
    line.erase(line.rfind('\t'));
    line += "\t" + JournalKey(line);
    {
        std::ofstream out(file, std::ios::trunc);
        out << line << "\n";
    }
    EXPECT_TRUE(TMessageSetJournal().SetAside().empty());
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(Open()[0].Id, id);
    EXPECT_TRUE(Open()[0].SaleKey.empty());
    Script({kKept});
    EXPECT_EQ(Send(add_), kKept);
    EXPECT_EQ(Sent(), std::vector<std::string>{"check"});
}

// The request's digest is keyed with this installation's secret, so the
// journal tells nothing of what the request held (a card number).
TEST_F(MessageSetRecovery, TheRequestDigestIsKeyedWithTheInstallationsSecret) {
    const std::string target = QBMessageSetTarget(test::kRecordedConnection);
    const std::string request = InvoiceAdd();
    const std::string keyed = MessageSetRequestDigest(target, request);
    EXPECT_NE(keyed, PlainMessageSetRequestDigest(target, request));
    EXPECT_EQ(keyed, MessageSetRequestDigest(target, request));
    LeaveOpen(request);
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(Open()[0].RequestDigest, keyed);
    EXPECT_EQ(Read(TMessageSetJournal().File()).find(PlainMessageSetRequestDigest(target, request)), std::string::npos);
    // Another installation's key gives another digest.
    std::filesystem::remove(paths::ApplicationConfigFolder() + "message-sets.key");
    EXPECT_NE(MessageSetRequestDigest(target, request), keyed);
}

// A journal the kit cannot read as one is never taken for empty: a link, a
// pipe or device, a file past the bound. The write is held back, unsent, at
// once.
TEST_F(MessageSetRecovery, AJournalThatIsNoRegularFileOfItsSizeHoldsBackTheWrite) {
    const std::string file = TMessageSetJournal().File();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const struct {
        const char* Case;
        std::function<void()> Make;
    } cases[] = {
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"past the bound",
         [&] {
             std::ofstream out(file);
             const std::string line(1 << 20, 'x');
             for (std::size_t i = 0; i <= kMaxJournalBytes >> 20; ++i)
                 out << line << "\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        c.Make();
        Script({There({}), kKept});
        EXPECT_THROW(Send(add_), EJournalUnreadable);
        EXPECT_TRUE(package_->requests.empty());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file))) << "left as it is";
    }
    Clear();
}

// A journal entry of the first form keeps working, but what its look-up
// finds is never taken alone: it knew no more than the customer, day and
// total.
TEST_F(MessageSetRecovery, AnEntryOfTheFirstFormIsNeverSettledByALooseMatch) {
    const std::string target = QBMessageSetTarget(test::kRecordedConnection);
    std::vector<std::string> fields = {"OLDID",
                                       MessageSetTargetDigest(target),
                                       PlainMessageSetRequestDigest(target, add_),
                                       "InvoiceAddRq",
                                       "unanswered",
                                       "fresh",
                                       "",
                                       "",
                                       "InvoiceAddRq",
                                       "4.1",
                                       "C-1",
                                       "",
                                       "",
                                       "2031-05-06",
                                       "",
                                       "12.50",
                                       "",
                                       "2031-05-05"};
    std::string line = "v1";
    for (const std::string& f : fields)
        line += "\t" + (f.empty() ? std::string("-") : Base64Encode(f));
    std::filesystem::create_directories(std::filesystem::path(TMessageSetJournal().File()).parent_path());
    {
        std::ofstream out(TMessageSetJournal().File());
        out << line << "\n";
    }
    ASSERT_EQ(Open().size(), 1u);
    Script({kUnknown, Found({Invoice("T-1")})});
    EXPECT_THROW(Send(add_), EIBizQB) << "the same request: the user settles it";
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up"}));
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_TRUE(Open()[0].Undecided);
}

// The answer a caller asks for by the id it chose: the kept answer; the
// document the journal knows the set added when the package dropped it;
// an error when the package's answer does not tell.
TEST_F(MessageSetRecovery, AChosenSetsAnswerOutlivesThePackagesKeptAnswer) {
    const std::string id = NewQBMessageSetID();
    Script({There({}), "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                       "statusSeverity=\"Info\"><InvoiceRet><TxnID>T-9</TxnID></InvoiceRet></InvoiceAddRs>"
                       "</QBXMLMsgsRs></QBXML>"});
    {
        const TQBMessageSetIdScope scope(id);
        Send(add_);
    }
    const std::string read = "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"0\" statusSeverity=\"Info\">"
                             "<InvoiceRet><TxnID>T-9</TxnID></InvoiceRet></InvoiceQueryRs></QBXMLMsgsRs></QBXML>";
    // Dropped by the package (600, or 9002 for a stored answer it cannot
    // read): looked up by the TxnID the journal kept.
    for (const char* code : {"600", "9002"}) {
        SCOPED_TRACE(code);
        Script({SetStatus(code), read});
        const std::optional<std::string> answer = KeptQBMessageSetAnswer(test::kRecordedConnection, id);
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(answer->find("<InvoiceAddRs"), std::string::npos) << *answer;
        EXPECT_NE(answer->find("<TxnID>T-9</TxnID>"), std::string::npos) << *answer;
        EXPECT_NE(package_->requests[1].find("<TxnID>T-9</TxnID>"), std::string::npos);
    }
    for (const char* code : {"9001", "9004", "9005"}) {
        SCOPED_TRACE(code);
        Script({SetStatus(code)});
        EXPECT_THROW(KeptQBMessageSetAnswer(test::kRecordedConnection, id), EIBizQB);
    }
    // A set this kit never sent: nothing to find.
    Script({kUnknown});
    EXPECT_FALSE(KeptQBMessageSetAnswer(test::kRecordedConnection, NewQBMessageSetID()).has_value());
}

// A package too busy to take a set turns it away unrun (3011). The set is
// refused, never taken for an answer; a status check or a look-up turned
// away is a question unanswered, asked again later, never a reason to ask
// the user; the ids before a set turned away refuse the write unsent.
TEST_F(MessageSetRecovery, APackageTooBusyTurnsAwayAndNeverDecides) {
    const std::string busy = "<QBXML><QBXMLMsgsRs statusCode=\"3011\" statusSeverity=\"Error\" "
                             "statusMessage=\"The package is busy.\"/></QBXML>";
    const struct {
        const char* Case;
        std::vector<std::string> Script;
        std::vector<std::string> Sent;
        // 3011: refused; 620: unanswered, the set kept open.
        int Code;
    } cases[] = {
        {"the set", {There({}), busy}, {"ids", "set"}, qb_codes::kPackageBusy},
        {"the ids before it", {busy}, {"ids"}, qb_codes::kPackageBusy},
        {"the status check after its answer was lost", {There({}), kLost, busy}, {"ids", "set", "check"}, 620},
        {"the look-up after the check",
         {There({}), kLost, kUnknown, busy},
         {"ids", "set", "check", "look-up"},
         qb_codes::kPackageUnreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        Script(c.Script);
        try {
            pugi::xml_document document;
            CheckQBXMLStatus(ParseQBXMLResponse(Send(add_), document));
            ADD_FAILURE() << "taken as answered";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), c.Code) << error.what();
            if (c.Code == qb_codes::kPackageUnreachable) {
                EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
            }
        }
        EXPECT_EQ(Sent(), c.Sent);
        const std::vector<TJournalledMessageSet> open = Open();
        if (c.Code == qb_codes::kPackageBusy) {
            EXPECT_TRUE(open.empty()) << "nothing of it ran";
            continue;
        }
        ASSERT_EQ(open.size(), 1u);
        EXPECT_FALSE(open[0].Undecided) << "asked again, not settled by the user";
        // Asked about again once the package answers.
        Script({kKept});
        EXPECT_EQ(Send(add_), kKept);
        EXPECT_EQ(Sent(), std::vector<std::string>{"check"});
        EXPECT_TRUE(Open().empty());
    }
    // A set sent again under its id and turned away stays open: its first
    // sending may still have run.
    Clear();
    const std::string id = LeaveOpen(add_);
    Script({kUnknown, kNoneFound, busy});
    pugi::xml_document document;
    EXPECT_THROW(CheckQBXMLStatus(ParseQBXMLResponse(Send(add_), document)), EIBizQB);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check", "look-up", "set"}));
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(Open()[0].Id, id);
    EXPECT_FALSE(Open()[0].Undecided);
}

TEST_F(MessageSetRecovery, QueriesAndRefusalsAreNotRecovered) {
    // A query travels as it is and its lost answer is the caller's error.
    const std::string query = QBXMLRequestText("2.1", "<CustomerQueryRq/>");
    Script({kLost});
    EXPECT_THROW(Send(query), EIBizQB);
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_EQ(package_->requests[0], query);

    // A set the package answered with an error is not asked about.
    Script({There({}), "<QBXML><QBXMLMsgsRs statusCode=\"3000\" statusSeverity=\"Error\"/></QBXML>"});
    Send(add_);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ids", "set"}));
    EXPECT_TRUE(Open().empty());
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
