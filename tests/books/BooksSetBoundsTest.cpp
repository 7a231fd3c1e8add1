// What one message set may make the package do: a set past its requests or
// its markup is refused whole before any of it runs, every response counts
// toward the answer's bound (a status alone too) and a kept answer toward its
// owner's bytes, a set's work in the company file is bounded (so a write
// set's queries cannot hold the write lock on and on), a set SQLite rolled
// back keeps no answer, and only so many sets are answered at once.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksMessageSets.h"
#include "books/BooksPackage.h"
#include "books/BooksSetBounds.h"
#include "books/BooksStatus.h"
#include "books/BooksWorkSlots.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "tests/books/BooksRequestTexts.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

class BooksSetBounds : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        company_ = books::OpenCompanyFile(companyFile_);
    }

    // The set's answer from a package of its own, as the user Admin.
    std::string Run(const std::string& request) { return package_.Process(*company_, request, "user:Admin"); }

    // Whether the company file holds a customer of that name.
    bool HasCustomer(const std::string& name) {
        const std::string answer =
            Run(QBXMLRequestText("2.1", "<CustomerQueryRq><FullName>" + name + "</FullName></CustomerQueryRq>"));
        return SetOf(answer).Statuses == std::vector<int>{0};
    }

    struct TSet {
        // The status on QBXMLMsgsRs (-1: none) and its message.
        int Status = -1;
        std::string Message;
        // Each response's status, in order.
        std::vector<int> Statuses;
    };
    static TSet SetOf(const std::string& answer) {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
        const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
        TSet set;
        set.Status = messages.attribute("statusCode").as_int(-1);
        set.Message = messages.attribute("statusMessage").value();
        for (const pugi::xml_node rs : messages.children())
            set.Statuses.push_back(rs.attribute("statusCode").as_int(-1));
        return set;
    }

    std::shared_ptr<server::TServerDatabase> company_;
    books::TBooksPackage package_;
};

// A set's requests and markup are counted before it is parsed or run (run
// whole, 250,000 queries of 58 bytes held the write lock for many seconds):
// a set past them adds nothing; one at the bound runs.
TEST_F(BooksSetBounds, ASetPastItsRequestsOrMarkupIsRefusedWholeBeforeAnyOfItRuns) {
    const std::size_t most = books::kMaxRequestsPerSet;
    const struct {
        const char* Case;
        std::string Requests; // after the add
        bool Runs;
    } cases[] = {
        {"as many requests as a set holds", ManyTimes(kQueryFindingNothing, most - 1), true},
        {"one request more", ManyTimes(kQueryFindingNothing, most), false},
        {"a query of more tags than a set holds",
         "<CustomerQueryRq>" + ManyTimes("<IncludeRetElement>Name</IncludeRetElement>", books::kMaxRequestMarkup / 2) +
             "</CustomerQueryRq>",
         false},
        {"requestIDs whose refusals alone pass the answer",
         "<CustomerQueryRq requestID=\"" + std::string(books::kMaxRefusedAnswerSize, '7') + "\"/>", false},
    };
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string name = "Bounded " + std::to_string(++added);
        const TSet set = SetOf(Run(ContinuingSetText(CustomerAddText(name) + c.Requests)));
        if (c.Runs) {
            EXPECT_EQ(set.Status, -1);
            ASSERT_EQ(set.Statuses.size(), most);
            EXPECT_EQ(set.Statuses.front(), 0) << "the add";
            EXPECT_TRUE(HasCustomer(name));
        } else {
            EXPECT_EQ(set.Status, qb_codes::kNotQBXML) << set.Message;
            EXPECT_TRUE(set.Statuses.empty());
            EXPECT_FALSE(HasCustomer(name)) << "nothing of the set ran";
        }
    }
    // The kit reports the refusal with its reason, over HTTP too.
    TibqQBObject raw;
    raw.QBConnectionString = RemoteConnection();
    try {
        raw.SendRequest(ContinuingSetText(ManyTimes(kQueryFindingNothing, most + 1)));
        ADD_FAILURE() << "answered";
    } catch (const EIBizQB& refused) {
        EXPECT_EQ(refused.Code(), qb_codes::kNotQBXML);
        EXPECT_NE(std::string(refused.what()).find("at most 500 requests"), std::string::npos) << refused.what();
    }
}

// Responses that are statuses alone were never counted: a set of queries
// that find nothing passed any bound. Each one counts now, and past the
// bound the rest are refused (3010); the refusals stay within the room the
// set's bounds leave for them.
TEST_F(BooksSetBounds, EveryResponseCountsTowardTheAnswersBoundAStatusAloneToo) {
    const std::size_t queries = 300;
    const std::string request = ContinuingSetText(ManyTimes(kQueryFindingNothing, queries));
    const std::size_t whole = Run(request).size();
    const std::size_t bound = whole / 3;
    package_.SetMaxAnswerSize(bound);
    const std::string answer = Run(request);
    const TSet set = SetOf(answer);
    ASSERT_EQ(set.Statuses.size(), queries);
    const auto answered = static_cast<std::size_t>(std::count(set.Statuses.begin(), set.Statuses.end(), 1));
    EXPECT_GT(answered, 0u);
    EXPECT_LT(answered, queries / 3 + 1) << "only what fits the bound is answered";
    // Answered first, refused after: never an answer after a refusal.
    EXPECT_TRUE(std::all_of(set.Statuses.begin() + static_cast<std::ptrdiff_t>(answered), set.Statuses.end(),
                            [](int code) { return code == qb_codes::kAnswerTooLarge; }));
    EXPECT_LE(answer.size(), bound + books::kMaxRefusedAnswerSize);
}

// A kept answer counts toward its owner's bytes as the older ones do: one
// that alone would pass them is not kept (its set cannot commit), rather
// than kept as the newest, which is never dropped.
TEST_F(BooksSetBounds, AnAnswerPastTheKeptBoundIsNeverKept) {
    const auto keptBytes = [&] {
        server::TSqlStatement kept =
            company_->Prepare("SELECT COALESCE(sum(length(CAST(answer AS BLOB))), 0) FROM message_sets");
        EXPECT_TRUE(kept.Step());
        return kept.Int64(0);
    };
    server::TSqlTransaction transaction(*company_);
    books::TBooksMessageSets::Keep(*company_, "user:Admin", "small", "<QBXML/>");
    const std::int64_t before = keptBytes();
    for (const std::size_t size :
         {books::TBooksMessageSets::kMaxKeptAnswerSize + 1, books::TBooksMessageSets::kKeptBytesPerOwner * 2}) {
        SCOPED_TRACE(size);
        try {
            books::TBooksMessageSets::Keep(*company_, "user:Admin", "large", std::string(size, 'a'));
            ADD_FAILURE() << "kept";
        } catch (const books::EBooksStatus& refused) {
            EXPECT_EQ(refused.Code(), qb_codes::kAnswerTooLarge);
        }
        EXPECT_EQ(keptBytes(), before);
        EXPECT_TRUE(books::TBooksMessageSets::Answer(*company_, "user:Admin", "small"));
    }
}

// A set's requests run until its time is spent: the request running then is
// interrupted and refused (3010), and so is each one after it, whatever the
// onError. What ran before stays: a write set commits its add and keeps its
// answer. Times differ from machine to machine, so a budget of SQLite steps
// ends the set here at one place; a set whose time is spent before it starts
// runs nothing.
TEST_F(BooksSetBounds, ASetsWorkIsBoundedAndWhatRanBeforeTheBoundStays) {
    // A few of the sample's every customer.
    constexpr std::int64_t kSmallBudget = 200'000;
    const std::string everyone = "<CustomerQueryRq/>";
    const struct {
        const char* Case;
        bool Kept;
        bool ContinueOnError;
    } cases[] = {
        {"a write set, stopping on an error", true, false},
        {"a write set, continuing on errors", true, true},
        {"a set without an id", false, true},
    };
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string name = "Worked " + std::to_string(++added);
        const std::size_t queries = 200;
        std::string request = CustomerAddText(name) + ManyTimes(everyone, queries);
        request = c.ContinueOnError ? ContinuingSetText(request) : QBXMLRequestText("2.1", request);
        const std::string id = NewQBMessageSetID();
        if (c.Kept)
            request = WithQBMessageSetID(request, id);
        package_.SetWorkBudget(std::nullopt, kSmallBudget);
        const std::string answer = Run(request);
        const TSet set = SetOf(answer);
        ASSERT_FALSE(set.Statuses.empty());
        EXPECT_EQ(set.Statuses.front(), 0) << "the add";
        const auto first = std::find(set.Statuses.begin(), set.Statuses.end(), qb_codes::kAnswerTooLarge);
        ASSERT_NE(first, set.Statuses.end()) << "the budget ends the set part way";
        EXPECT_TRUE(std::all_of(set.Statuses.begin() + 1, first, [](int code) { return code == 0; }));
        EXPECT_TRUE(std::all_of(first, set.Statuses.end(), [](int code) { return code == qb_codes::kAnswerTooLarge; }));
        EXPECT_EQ(set.Statuses.size(),
                  c.ContinueOnError ? queries + 1 : static_cast<std::size_t>(first - set.Statuses.begin()) + 1);
        EXPECT_NE(answer.find("more work of the company file"), std::string::npos);
        package_.SetWorkBudget(std::nullopt);
        EXPECT_TRUE(HasCustomer(name)) << "the add before the bound stays";
        if (c.Kept) {
            EXPECT_EQ(Run(QBMessageSetCheckText("2.1", id)), answer) << "and its answer is kept";
        }
    }
    // No time left: nothing runs, and the kit is told so.
    package_.SetWorkBudget(std::chrono::milliseconds(0));
    const TSet none = SetOf(Run(ContinuingSetText(CustomerAddText("Too late") + everyone)));
    EXPECT_EQ(none.Statuses, (std::vector<int>{qb_codes::kAnswerTooLarge, qb_codes::kAnswerTooLarge}));
    package_.SetWorkBudget(std::nullopt);
    EXPECT_FALSE(HasCustomer("Too late"));
}

// SQLite rolls a whole transaction back when one of its writes fails for
// want of memory or room, is interrupted or is ended by a trigger: the set's
// earlier writes are gone then, and an answer kept for it would tell the
// kit's recovery they were made. Nothing of such a set is kept.
TEST_F(BooksSetBounds, ASetWhoseTransactionWasRolledBackKeepsNoAnswer) {
    company_->ExecuteFixed("CREATE TEMP TRIGGER roll_back_all AFTER INSERT ON customers WHEN NEW.name = 'Second' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END");
    const std::string id = NewQBMessageSetID();
    const TSet set =
        SetOf(Run(WithQBMessageSetID(ContinuingSetText(CustomerAddText("First") + CustomerAddText("Second")), id)));
    EXPECT_EQ(set.Status, qb_codes::kCompanyFileFailed) << set.Message;
    EXPECT_TRUE(set.Statuses.empty());
    company_->ExecuteFixed("DROP TRIGGER temp.roll_back_all");
    EXPECT_FALSE(HasCustomer("First"));
    pugi::xml_document check;
    EXPECT_TRUE(QBMessageSetUnknownAnswer(ParseQBXMLResponse(Run(QBMessageSetCheckText("2.1", id)), check)))
        << "no answer is kept for writes that were undone";
    // The set sent again runs whole.
    const TSet again =
        SetOf(Run(WithQBMessageSetID(ContinuingSetText(CustomerAddText("First") + CustomerAddText("Second")), id)));
    EXPECT_EQ(again.Statuses, (std::vector<int>{0, 0}));
}

// However many clients send at once, only so many sets are worked on; the
// others wait their turn and are all answered.
TEST(BooksWorkSlots, NoMoreSetsRunAtOnceThanTheSlotsAndEveryOneGetsItsTurn) {
    constexpr std::size_t kSlots = 3;
    books::TBooksWorkSlots gate({kSlots, kSlots, 24, 1});
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> done{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 24; ++i)
        clients.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                const books::TBooksWorkSlots::TSlot slot = gate.Take("user:" + std::to_string(i));
                const int now = ++running;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::yield();
                --running;
            }
            ++done;
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(done.load(), 24);
    EXPECT_LE(most.load(), static_cast<int>(kSlots));
    EXPECT_GE(most.load(), 1);
}

} // namespace
} // namespace torvane::test
