// A write whose answer is lost after the package committed it, in-process
// and over HTTP: the kit's recovery (newMessageSetID, then oldMessageSetID)
// takes the answer the package kept, so a document is added once, also when
// the user saves the same again after the recovery itself went unanswered;
// kept answers are the owner's alone and bounded; a set of queries alone
// keeps nothing and holds no write lock.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksMessageSets.h"
#include "books/BooksPackage.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBSettleQuestion.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/ibqTransport.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

enum class TWay { Local, Remote };
enum class TKind { SalesOrder, Invoice };

const char* Name(TWay way) { return way == TWay::Local ? "in-process" : "over HTTP"; }
const char* AddName(TKind kind) { return kind == TKind::SalesOrder ? "SalesOrderAddRq" : "InvoiceAddRq"; }

class BooksMessageSets : public BooksTest {
protected:
    std::string Connection(TWay way) const { return way == TWay::Local ? LocalConnection() : RemoteConnection(); }
    books::TBooksPackage& PackageOf(TWay way) { return way == TWay::Local ? local_->Package() : *remotePackage_; }

    std::string NewCustomer(const std::string& name) {
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.CustomerName = name;
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        return customer.CustomerId;
    }

    // A one-line document of that kind for the customer, not yet added.
    static std::unique_ptr<TibqSalesTxn> Document(TKind kind, const std::string& connection,
                                                  const std::string& customerId) {
        std::unique_ptr<TibqSalesTxn> document;
        if (kind == TKind::SalesOrder)
            document = std::make_unique<TibqSalesOrder>();
        else
            document = std::make_unique<TibqInvoice>();
        document->QBConnectionString = connection;
        document->CustomerId = customerId;
        SetOneLine(*document, kLabor, 4500, kNotTaxable);
        return document;
    }

    // How many documents of that kind the customer has in the company file.
    int DocumentsOf(TKind kind, const std::string& customerName) {
        TibqObjSearch search;
        search.QBConnectionString = LocalConnection();
        search.QueryType = kind == TKind::SalesOrder ? 14 : 4;
        search.EntityName = customerName;
        search.Search();
        return search.ResultCount();
    }

    std::string Exchange(TWay way, const std::string& request) { return ExchangeQBXML(Connection(way), request); }
};

TEST_F(BooksMessageSets, ADocumentWhoseAnswerIsLostAfterTheCommitIsAddedOnce) {
    int serial = 0;
    for (TWay way : {TWay::Local, TWay::Remote})
        for (TKind kind : {TKind::SalesOrder, TKind::Invoice}) {
            SCOPED_TRACE(std::string(Name(way)) + " " + AddName(kind));
            const std::string customerName = "Lost Answer " + std::to_string(++serial);
            const std::string customerId = NewCustomer(customerName);
            PackageOf(way).LoseAnswers(AddName(kind));
            const auto document = Document(kind, Connection(way), customerId);
            ASSERT_NO_THROW(document->Add()) << "the kept answer is taken";
            EXPECT_FALSE(document->TxnId().empty());
            EXPECT_EQ(DocumentsOf(kind, customerName), 1);
        }
}

TEST_F(BooksMessageSets, SavingTheSameAgainAfterTheRecoveryWentUnansweredAddsNothingNew) {
    int serial = 0;
    for (TWay way : {TWay::Local, TWay::Remote})
        for (TKind kind : {TKind::SalesOrder, TKind::Invoice}) {
            SCOPED_TRACE(std::string(Name(way)) + " " + AddName(kind));
            const std::string customerName = "Unknown Outcome " + std::to_string(++serial);
            const std::string customerId = NewCustomer(customerName);
            // The add's answer and the status check's answer are both lost.
            PackageOf(way).LoseAnswers("*", 2);
            const auto document = Document(kind, Connection(way), customerId);
            try {
                document->Add();
                ADD_FAILURE() << "answered";
            } catch (const EIBizQB& error) {
                EXPECT_TRUE(error.Code() == qb_codes::kPackageUnreachable ||
                            error.Code() == qb_codes::kUnreadableAnswer)
                    << error.what();
                EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
            }
            EXPECT_EQ(DocumentsOf(kind, customerName), 1) << "the package committed it";

            // The user's OK again: the same request, the same set, answered from what was kept.
            const auto again = Document(kind, Connection(way), customerId);
            ASSERT_NO_THROW(again->Add());
            EXPECT_FALSE(again->TxnId().empty());
            EXPECT_EQ(DocumentsOf(kind, customerName), 1);
        }
}

// The package keeps the answers of its newest sets only (a real one may keep
// fewer): a set whose kept answer was dropped is answered 600, as one never
// run. Saved again, what its look-up finds by content is put to the user
// (another desk may have entered the very same), never taken alone and never
// added twice: held back while nobody answers, the user's choice once asked.
TEST_F(BooksMessageSets, ADocumentWhoseKeptAnswerWasDroppedIsPutToTheUserNotAddedAgain) {
    int serial = 0;
    for (TWay way : {TWay::Local, TWay::Remote})
        for (TKind kind : {TKind::SalesOrder, TKind::Invoice}) {
            SCOPED_TRACE(std::string(Name(way)) + " " + AddName(kind));
            const std::string customerName = "Dropped Answer " + std::to_string(++serial);
            const std::string customerId = NewCustomer(customerName);
            PackageOf(way).LoseAnswers("*", 2);
            EXPECT_THROW(Document(kind, Connection(way), customerId)->Add(), EIBizQB);
            EXPECT_EQ(DocumentsOf(kind, customerName), 1) << "the package committed it";
            // Later sets pushed its kept answer out.
            books::OpenCompanyFile(companyFile_)->ExecuteFixed("DELETE FROM message_sets");

            try {
                Document(kind, Connection(way), customerId)->Add();
                ADD_FAILURE() << "taken or sent with nobody to ask";
            } catch (const EIBizQB& error) {
                EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided) << error.what();
            }
            std::vector<TQBUndecidedWrite> asked;
            SetQBSettleQuestion([&](const TQBUndecidedWrite& write) {
                asked.push_back(write);
                return TQBSettleAnswer{TQBSettleChoice::InTheBooks, write.Candidates.at(0).Id};
            });
            const auto again = Document(kind, Connection(way), customerId);
            ASSERT_NO_THROW(again->Add());
            SetQBSettleQuestion({});
            ASSERT_EQ(asked.size(), 1u);
            ASSERT_EQ(asked[0].Candidates.size(), 1u);
            EXPECT_EQ(again->TxnId(), asked[0].Candidates[0].Id) << "the one the user chose";
            EXPECT_EQ(DocumentsOf(kind, customerName), 1) << "not added again";
        }
}

// While an earlier set's outcome cannot be learnt, only a write that could
// collide with it (an add for the same customer) is held back; once the
// package answers, the earlier set is settled first.
TEST_F(BooksMessageSets, OnlyAWriteThatCouldCollideWaitsWhileAnEarlierOneIsUnknown) {
    const std::string customerId = NewCustomer("Waiting Writes");
    local_->Package().LoseAnswers("*", 2);
    EXPECT_THROW(Document(TKind::Invoice, LocalConnection(), customerId)->Add(), EIBizQB);
    // The question about it goes unanswered again: an add for another
    // customer goes all the same.
    local_->Package().LoseAnswers("*", 1);
    local_->Package().ClearRequestLog();
    TibqCustomer other;
    other.QBConnectionString = LocalConnection();
    other.CustomerName = "Not Waiting";
    ASSERT_NO_THROW(other.Add());
    EXPECT_EQ(CountRequests("CustomerAddRq"), 1);
    // Another invoice for the same customer waits while it cannot be asked.
    local_->Package().LoseAnswers("*", 1);
    local_->Package().ClearRequestLog();
    const auto another = Document(TKind::Invoice, LocalConnection(), customerId);
    another->Memo = "another";
    try {
        another->Add();
        ADD_FAILURE() << "added while an earlier add for the customer is unknown";
    } catch (const EIBizQB& error) {
        EXPECT_NE(std::string(error.what()).find("nothing was sent"), std::string::npos) << error.what();
    }
    EXPECT_EQ(CountRequests("InvoiceAddRq"), 0);
    // The package answers again: the first invoice's set is settled, the
    // other added.
    ASSERT_NO_THROW(another->Add());
    EXPECT_EQ(CountRequests("InvoiceAddRq"), 1);
    EXPECT_EQ(DocumentsOf(TKind::Invoice, "Waiting Writes"), 2);
}

TEST_F(BooksMessageSets, TheStatusCheckAnswersTheKeptAnswerOrThatTheSetIsUnknown) {
    for (TWay way : {TWay::Local, TWay::Remote}) {
        SCOPED_TRACE(Name(way));
        const std::string add = QBXMLRequestText("2.1", std::string("<CustomerAddRq><CustomerAdd><Name>Checked ") +
                                                            Name(way) + "</Name></CustomerAdd></CustomerAddRq>");
        const std::string id = NewQBMessageSetID();
        ASSERT_LE(id.size(), kQBMessageSetIdMaxLength);

        pugi::xml_document unknown;
        EXPECT_TRUE(
            QBMessageSetUnknownAnswer(ParseQBXMLResponse(Exchange(way, QBMessageSetCheckText("2.1", id)), unknown)));

        // A set with an id is kept with its answer and answered again from
        // it, not run twice (a second add of the name would be refused, 805).
        const std::string tagged = WithQBMessageSetID(add, id);
        ASSERT_FALSE(tagged.empty());
        const std::string first = Exchange(way, tagged);
        EXPECT_NE(first.find("newMessageSetID=\"" + id + "\" messageSetStatusCode=\"0\""), std::string::npos) << first;
        EXPECT_NE(first.find("statusCode=\"0\""), std::string::npos) << first;
        EXPECT_EQ(Exchange(way, QBMessageSetCheckText("2.1", id)), first);
        EXPECT_EQ(Exchange(way, tagged), first);
    }
}

TEST_F(BooksMessageSets, KeptAnswersAreTheOwnersAlone) {
    const std::string customerId = NewCustomer("Owner");
    const std::string id = NewQBMessageSetID();
    // The set the program kept in-process is unknown to a remote user of the same file.
    books::TBooksPackage package;
    const auto company = books::OpenCompanyFile(companyFile_);
    const std::string add = QBXMLRequestText("2.1", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customerId +
                                                        "</ListID></CustomerRef></InvoiceAdd></InvoiceAddRq>");
    const std::string kept = package.Process(*company, WithQBMessageSetID(add, id), "program:Torvane");
    EXPECT_EQ(package.Process(*company, QBMessageSetCheckText("2.1", id), "program:Torvane"), kept);
    EXPECT_EQ(package.Process(*company, QBMessageSetCheckText("2.1", id), "user:Admin"),
              books::UnknownMessageSetAnswer());
    pugi::xml_document overHttp;
    EXPECT_TRUE(QBMessageSetUnknownAnswer(
        ParseQBXMLResponse(Exchange(TWay::Remote, QBMessageSetCheckText("2.1", id)), overHttp)));
}

TEST_F(BooksMessageSets, EachOwnerKeepsItsNewestAnswersOnly) {
    const auto company = books::OpenCompanyFile(companyFile_);
    const std::size_t kept = books::TBooksMessageSets::kKeptPerOwner;
    {
        server::TSqlTransaction transaction(*company);
        books::TBooksMessageSets::Keep(*company, "user:Other", "other", "<QBXML/>");
        for (std::size_t i = 0; i <= kept; ++i)
            books::TBooksMessageSets::Keep(*company, "user:Admin", "set" + std::to_string(i), std::to_string(i));
        transaction.Commit();
    }
    EXPECT_FALSE(books::TBooksMessageSets::Answer(*company, "user:Admin", "set0")) << "the oldest is dropped";
    EXPECT_EQ(books::TBooksMessageSets::Answer(*company, "user:Admin", "set1"), "1");
    EXPECT_EQ(books::TBooksMessageSets::Answer(*company, "user:Admin", "set" + std::to_string(kept)),
              std::to_string(kept));
    EXPECT_EQ(books::TBooksMessageSets::Answer(*company, "user:Other", "other"), "<QBXML/>");
}

// The status codes of the response elements, in order.
std::vector<int> SetStatuses(const std::string& answer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
    std::vector<int> codes;
    for (const pugi::xml_node rs : document.child("QBXML").child("QBXMLMsgsRs").children())
        codes.push_back(rs.attribute("statusCode").as_int(-1));
    return codes;
}

std::string RepeatedText(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

constexpr const char* kSomeCustomers = "<CustomerQueryRq><MaxReturned>200</MaxReturned></CustomerQueryRq>";

// The rows and bytes of the kept answers of an owner (all owners: empty).
std::pair<std::int64_t, std::int64_t> KeptRowsAndBytes(server::TServerDatabase& company,
                                                       const std::string& owner = {}) {
    server::TSqlStatement table =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'message_sets'");
    if (!table.Step())
        return {0, 0};
    server::TSqlStatement kept = company.Prepare("SELECT count(*), COALESCE(sum(length(CAST(answer AS BLOB))), 0) "
                                                 "FROM message_sets WHERE ?1 = '' OR owner = ?1");
    kept.Bind(1, owner);
    EXPECT_TRUE(kept.Step());
    return {kept.Int64(0), kept.Int64(1)};
}

// Queries alone change nothing: running them again is as good as an answer
// kept, so they neither grow the company file nor hold its write lock (which
// would make every other user's add wait, then fail).
TEST_F(BooksMessageSets, ASetOfQueriesAloneKeepsNothingAndTakesNoWriteLock) {
    books::TBooksPackage package;
    const auto company = books::OpenCompanyFile(companyFile_);
    const auto before = KeptRowsAndBytes(*company);
    // Another user's add holds the write lock all the while.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(companyFile_.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string id = NewQBMessageSetID();
    const std::string queries = "<?xml version=\"1.0\" ?><?qbxml version=\"2.1\"?><QBXML><QBXMLMsgsRq "
                                "onError=\"stopOnError\" newMessageSetID=\"" +
                                id + "\">" + RepeatedText(kSomeCustomers, 40) + "</QBXMLMsgsRq></QBXML>";
    for (int run = 0; run < 2; ++run) {
        const std::string answer = package.Process(*company, queries, "user:Admin");
        EXPECT_EQ(SetStatuses(answer), std::vector<int>(40, 0)) << answer.substr(0, 400);
    }
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(KeptRowsAndBytes(*company), before);
    pugi::xml_document unknown;
    EXPECT_TRUE(QBMessageSetUnknownAnswer(
        ParseQBXMLResponse(package.Process(*company, QBMessageSetCheckText("2.1", id), "user:Admin"), unknown)));
}

// A set that changes the company file keeps its answer whole: the answer is
// held below the kept bound as any answer is held below the package's (3010
// past it), and an owner's kept answers stay within their bytes, the newest
// always kept.
TEST_F(BooksMessageSets, KeptAnswersStayWithinTheOwnersBytes) {
    books::TBooksPackage package;
    const auto company = books::OpenCompanyFile(companyFile_);
    const std::size_t oneQuery = package.Process(*company, QBXMLRequestText("2.1", kSomeCustomers)).size();
    const std::size_t queries = books::TBooksMessageSets::kMaxKeptAnswerSize / oneQuery + 2;
    std::string last;
    std::string lastId;
    for (int set = 0; set < 3; ++set) {
        lastId = NewQBMessageSetID();
        std::string request = QBXMLRequestText("2.1", "<CustomerAddRq><CustomerAdd><Name>Kept " + std::to_string(set) +
                                                          "</Name></CustomerAdd></CustomerAddRq>" +
                                                          RepeatedText(kSomeCustomers, queries));
        request.replace(request.find("stopOnError"), 11, "continueOnError");
        last = package.Process(*company, WithQBMessageSetID(request, lastId), "user:Admin");
        const std::vector<int> codes = SetStatuses(last);
        ASSERT_EQ(codes.size(), queries + 1);
        EXPECT_EQ(codes.front(), 0) << "the add";
        EXPECT_EQ(codes.back(), qb_codes::kAnswerTooLarge);
        EXPECT_LE(last.size(), books::TBooksMessageSets::kMaxKeptAnswerSize + (queries + 1) * 300);
        EXPECT_LE(KeptRowsAndBytes(*company, "user:Admin").second,
                  static_cast<std::int64_t>(books::TBooksMessageSets::kKeptBytesPerOwner));
    }
    EXPECT_EQ(books::TBooksMessageSets::Answer(*company, "user:Admin", lastId), last) << "the newest is kept";

    // Many answers of a megabyte: the oldest go, another owner's stay.
    {
        server::TSqlTransaction transaction(*company);
        books::TBooksMessageSets::Keep(*company, "user:Other", "other", "<QBXML/>");
        const std::size_t many = books::TBooksMessageSets::kKeptBytesPerOwner / (1 << 20) + 4;
        for (std::size_t i = 0; i < many; ++i)
            books::TBooksMessageSets::Keep(*company, "user:Admin", "big" + std::to_string(i),
                                           std::string(1 << 20, static_cast<char>('a' + i % 26)));
        transaction.Commit();
        EXPECT_TRUE(books::TBooksMessageSets::Answer(*company, "user:Admin", "big" + std::to_string(many - 1)));
        EXPECT_FALSE(books::TBooksMessageSets::Answer(*company, "user:Admin", "big0"));
    }
    EXPECT_LE(KeptRowsAndBytes(*company, "user:Admin").second,
              static_cast<std::int64_t>(books::TBooksMessageSets::kKeptBytesPerOwner));
    EXPECT_EQ(books::TBooksMessageSets::Answer(*company, "user:Other", "other"), "<QBXML/>");
}

TEST_F(BooksMessageSets, MalformedIdsAndChecksHoldingRequestsAreRefused) {
    books::TBooksPackage package;
    const auto company = books::OpenCompanyFile(companyFile_);
    const std::string query = "<CompanyQueryRq/>";
    const struct {
        const char* Case;
        std::string Request;
    } cases[] = {
        {"an empty id", "<?xml version=\"1.0\" ?><?qbxml version=\"2.1\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\" "
                        "newMessageSetID=\"\">" +
                            query + "</QBXMLMsgsRq></QBXML>"},
        {"an id too long (9004)", "<?xml version=\"1.0\" ?><?qbxml version=\"2.1\"?><QBXML><QBXMLMsgsRq "
                                  "onError=\"stopOnError\" newMessageSetID=\"" +
                                      std::string(kQBMessageSetIdMaxLength + 1, 'a') + "\">" + query +
                                      "</QBXMLMsgsRq></QBXML>"},
        {"a check with a request", "<?xml version=\"1.0\" ?><?qbxml version=\"2.1\"?><QBXML><QBXMLMsgsRq "
                                   "onError=\"stopOnError\" oldMessageSetID=\"abc\">" +
                                       query + "</QBXMLMsgsRq></QBXML>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string answer = package.Process(*company, c.Request, "user:Admin");
        const bool tooLong = std::string(c.Case).find("9004") != std::string::npos;
        EXPECT_NE(answer.find(tooLong ? "messageSetStatusCode=\"9004\"" : "statusCode=\"3000\""), std::string::npos)
            << answer;
    }
}

} // namespace
} // namespace torvane::test
