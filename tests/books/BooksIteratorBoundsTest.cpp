// What one user's iterators may cost the package: the iterators of each user
// are bounded on their own, so one user's starts end no other user's; a
// request continues only a few, and an iterator keeps only a small query.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksIterators.h"
#include "books/BooksPackage.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

using books::TBooksIterators;

// Iterators need a version that has them.
constexpr const char* kIteratorVersion = "6.0";

struct TIteratorResponse {
    int Code = -1;
    std::string IteratorId;
};

std::vector<TIteratorResponse> IteratorResponses(const std::string& answer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
    std::vector<TIteratorResponse> responses;
    for (const pugi::xml_node rs : document.child("QBXML").child("QBXMLMsgsRs").children())
        responses.push_back({rs.attribute("statusCode").as_int(-1), rs.attribute("iteratorID").value()});
    return responses;
}

class BooksIteratorBounds : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        company_ = books::OpenCompanyFile(companyFile_);
    }
    void TearDown() override {
        company_.reset();
        BooksTest::TearDown();
    }

    std::vector<TIteratorResponse> Ask(const std::string& owner, const std::string& requests,
                                       bool continueOnError = false) {
        std::string request = QBXMLRequestText(kIteratorVersion, requests);
        if (continueOnError)
            request.replace(request.find("stopOnError"), 11, "continueOnError");
        return IteratorResponses(package_.Process(*company_, request, owner));
    }
    // A new iterator of the owner over the customers, a page of one.
    std::string Start(const std::string& owner) {
        const auto responses =
            Ask(owner, "<CustomerQueryRq iterator=\"Start\"><MaxReturned>1</MaxReturned></CustomerQueryRq>");
        EXPECT_EQ(responses.size(), 1u);
        EXPECT_EQ(responses.at(0).Code, 0);
        return responses.at(0).IteratorId;
    }
    static std::string Continue(const std::string& id) {
        return "<CustomerQueryRq iterator=\"Continue\" iteratorID=\"" + id +
               "\"><MaxReturned>1</MaxReturned></CustomerQueryRq>";
    }
    // Whether the owner's iterator is still kept (its next page answered).
    bool Kept(const std::string& owner, const std::string& id) {
        return Ask(owner, Continue(id)).at(0).Code == qb_codes::kNone;
    }
    void AddCustomers(int count) {
        std::string adds;
        for (int i = 0; i < count; ++i)
            adds += "<CustomerAddRq><CustomerAdd><Name>Paged " + std::to_string(i) +
                    "</Name></CustomerAdd></CustomerAddRq>";
        for (const TIteratorResponse& added : Ask("user:Admin", adds))
            ASSERT_EQ(added.Code, 0);
    }

    books::TBooksPackage package_;
    std::shared_ptr<server::TServerDatabase> company_;
};

TEST_F(BooksIteratorBounds, OneUsersStartsEndNoOtherUsersIterators) {
    // Enough rows that no iterator ends while the test pages through it.
    AddCustomers(40);
    const std::string clerks[] = {Start("user:Clerk"), Start("user:Clerk")};
    // Far more starts than any bound holds, by one user.
    std::vector<std::string> admins;
    for (std::size_t i = 0; i < TBooksIterators::kMaxIterators + TBooksIterators::kMaxIteratorsPerOwner; ++i)
        admins.push_back(Start("user:Admin"));
    for (const std::string& id : clerks)
        EXPECT_TRUE(Kept("user:Clerk", id)) << "another user's starts ended Clerk's iterator";
    // The starting user's own oldest made room; its newest are all kept.
    EXPECT_FALSE(Kept("user:Admin", admins.front()));
    for (std::size_t i = admins.size() - TBooksIterators::kMaxIteratorsPerOwner; i < admins.size(); ++i)
        EXPECT_TRUE(Kept("user:Admin", admins[i])) << i;
}

// Users enough to fill the bound of all: a newcomer's starts push out one
// other user's iterator at most (the oldest of all, for its first), then
// its own.
TEST_F(BooksIteratorBounds, ANewcomerPastTheBoundOfAllPushesOutItsOwnOldest) {
    AddCustomers(10);
    std::vector<std::pair<std::string, std::string>> others;
    const std::size_t users = TBooksIterators::kMaxIterators / TBooksIterators::kMaxIteratorsPerOwner;
    for (std::size_t user = 0; user < users; ++user)
        for (std::size_t i = 0; i < TBooksIterators::kMaxIteratorsPerOwner; ++i) {
            const std::string owner = "user:Shop" + std::to_string(user);
            others.emplace_back(owner, Start(owner));
        }
    std::vector<std::string> newcomers;
    for (int i = 0; i < 10; ++i)
        newcomers.push_back(Start("user:Newcomer"));
    int ended = 0;
    for (const auto& [owner, id] : others)
        ended += Kept(owner, id) ? 0 : 1;
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Kept(others.front().first, others.front().second)) << "the oldest of all made room";
    EXPECT_TRUE(Kept("user:Newcomer", newcomers.back()));
}

TEST_F(BooksIteratorBounds, ARequestOfManyContinuesIsAnsweredOnlyUpToItsCount) {
    const int many = 3 * TBooksIterators::kMaxContinuesPerRequest;
    AddCustomers(many + 2);
    const std::string id = Start("user:Admin");
    std::string continues;
    for (int i = 0; i < many; ++i)
        continues += Continue(id);
    for (const bool continueOnError : {true, false}) {
        SCOPED_TRACE(continueOnError ? "continue on error" : "stop on error");
        const std::vector<TIteratorResponse> responses = Ask("user:Admin", continues, continueOnError);
        ASSERT_EQ(responses.size(),
                  continueOnError ? std::size_t(many) : std::size_t(TBooksIterators::kMaxContinuesPerRequest + 1));
        for (std::size_t i = 0; i < responses.size(); ++i)
            EXPECT_EQ(responses[i].Code, i < std::size_t(TBooksIterators::kMaxContinuesPerRequest)
                                             ? int(qb_codes::kNone)
                                             : int(qb_codes::kAnswerTooLarge))
                << i;
    }
    // The iterator went on by the pages answered, no more: the next request continues it.
    EXPECT_TRUE(Kept("user:Admin", id));
}

TEST_F(BooksIteratorBounds, AnIteratorKeepsOnlyASmallQuery) {
    const auto start = [&](const std::string& requestId) {
        return Ask("user:Admin", "<CustomerQueryRq requestID=\"" + requestId +
                                     "\" iterator=\"Start\"><MaxReturned>1</MaxReturned></CustomerQueryRq>");
    };
    const struct {
        const char* Case;
        std::size_t Padding;
        int Code; // kNotQBXML: the whole set is refused, unrun
    } cases[] = {
        {"a query of its usual size", 40, qb_codes::kNone},
        {"a query just within the bound", TBooksIterators::kMaxKeptRequestSize - 200, qb_codes::kNone},
        {"a query past the bound", TBooksIterators::kMaxKeptRequestSize + 1, qb_codes::kAnswerTooLarge},
        // Its answer would echo the padding even refused (BooksSetBounds.h).
        {"megabytes of padding", std::size_t(8) << 20, qb_codes::kNotQBXML},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::vector<TIteratorResponse> responses = start(std::string(c.Padding, 'p'));
        if (c.Code == qb_codes::kNotQBXML) {
            EXPECT_TRUE(responses.empty());
            continue;
        }
        ASSERT_EQ(responses.size(), 1u);
        const TIteratorResponse& started = responses.front();
        EXPECT_EQ(started.Code, c.Code);
        EXPECT_EQ(started.IteratorId.empty(), c.Code != qb_codes::kNone);
        if (c.Code == qb_codes::kNone) {
            EXPECT_TRUE(Kept("user:Admin", started.IteratorId));
        }
    }
}

} // namespace
} // namespace torvane::test
