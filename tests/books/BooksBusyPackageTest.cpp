// The package serves the clients that wait for it: one user's sets hold at
// most half the slots and a bounded part of the queue, a set past the queue
// is turned away at once with a clear error (nothing of it run), and the sets
// of clients that went (closed their connections) leave the queue or stop
// running, so a burst of one user's long sets leaves the others answered
// while it lasts and once it is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksPackage.h"
#include "books/BooksWorkSlots.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "tests/books/BooksRequestTexts.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

using books::TBooksWorkSlots;
using TOutcome = TBooksWorkSlots::TOutcome;

// Waits (a minute or more at most) until done() holds; whether it did.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 6000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A set that waits on a thread of its own until it is granted a slot, turned
// away or told its caller went; it holds a granted slot until released.
class TWaitingSet {
public:
    TWaitingSet(TBooksWorkSlots& gate, std::string owner)
        : thread_([this, &gate, owner = std::move(owner)] {
              TOutcome outcome = TOutcome::Taken;
              TBooksWorkSlots::TSlot slot = gate.Take(
                  owner, TBooksWorkSlots::TClock::now() + std::chrono::hours(1), [this] { return gone_.load(); },
                  outcome);
              outcome_ = outcome;
              ended_ = true;
              while (slot && !release_)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }) {}
    ~TWaitingSet() {
        gone_ = true;
        release_ = true;
        thread_.join();
    }
    void Go() { gone_ = true; }
    void Release() { release_ = true; }
    bool Ended() const { return ended_; }
    TOutcome Outcome() const { return outcome_; }

private:
    std::atomic<bool> gone_{false};
    std::atomic<bool> release_{false};
    std::atomic<bool> ended_{false};
    std::atomic<TOutcome> outcome_{TOutcome::Taken};
    std::thread thread_;
};

// Two slots, one of them an owner's share; three sets may wait, two of one
// owner.
TEST(BooksWorkSlots, AnOwnerHoldsItsShareAndAQueuePastItsBoundTurnsSetsAwayAtOnce) {
    TBooksWorkSlots gate({2, 1, 3, 2});
    const auto now = [] { return TBooksWorkSlots::TClock::now(); };
    TOutcome outcome = TOutcome::Busy;
    TBooksWorkSlots::TSlot a = gate.Take("a", now(), nullptr, outcome);
    ASSERT_TRUE(a);
    // A free slot is not a's: its share is held. Another owner takes it.
    EXPECT_FALSE(gate.Take("a", now(), nullptr, outcome));
    EXPECT_EQ(outcome, TOutcome::TimeSpent);
    TBooksWorkSlots::TSlot b = gate.Take("b", now(), nullptr, outcome);
    ASSERT_TRUE(b);

    // a's two sets wait, and c's after them; a third of a's, and d's past
    // the whole queue, are turned away at once.
    TWaitingSet a2(gate, "a");
    TWaitingSet a3(gate, "a");
    ASSERT_TRUE(Eventually([&] { return gate.Counts().Waiting == 2; }));
    EXPECT_FALSE(gate.Take("a", now() + std::chrono::hours(1), nullptr, outcome));
    EXPECT_EQ(outcome, TOutcome::Busy);
    TWaitingSet c(gate, "c");
    ASSERT_TRUE(Eventually([&] { return gate.Counts().Waiting == 3; }));
    EXPECT_FALSE(gate.Take("d", now() + std::chrono::hours(1), nullptr, outcome));
    EXPECT_EQ(outcome, TOutcome::Busy);

    // b's slot goes to c, which came after a's sets: a holds its share.
    b = {};
    ASSERT_TRUE(Eventually([&] { return c.Ended(); }));
    EXPECT_EQ(c.Outcome(), TOutcome::Taken);
    EXPECT_FALSE(a2.Ended());
    // a's sets whose callers went leave the queue; its slot given back, the
    // next set of a's takes it.
    a3.Go();
    ASSERT_TRUE(Eventually([&] { return a3.Ended(); }));
    EXPECT_EQ(a3.Outcome(), TOutcome::Abandoned);
    a = {};
    ASSERT_TRUE(Eventually([&] { return a2.Ended(); }));
    EXPECT_EQ(a2.Outcome(), TOutcome::Taken);
    const TBooksWorkSlots::TCounts counts = gate.Counts();
    EXPECT_EQ(counts.Held, 2u);
    EXPECT_EQ(counts.Waiting, 0u);
    EXPECT_EQ(counts.Busy, 2u);
    EXPECT_EQ(counts.TimeSpent, 1u);
    EXPECT_EQ(counts.Abandoned, 1u);
}

class BooksBusyPackage : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        company_ = books::OpenCompanyFile(companyFile_);
        // A shop's years of invoices: each scan of them takes a while, and
        // a set of them far longer than the test's steps.
        AddInvoices(*company_, 100000);
        AddRemoteUser(*company_, "Clerk");
        // The sets run until they are stopped, however slow the machine.
        remotePackage_->SetWorkBudget(std::chrono::minutes(10));
    }

    // A customer add sent through the kit as the user: "" when answered,
    // else the error's code and text.
    std::string AddCustomer(const std::string& user, const std::string& name) {
        TibqQBObject raw;
        raw.QBConnectionString = RemoteConnection("books-demo", user);
        try {
            raw.SendRequest(QBXMLRequestText("2.1", CustomerAddText(name)));
            return {};
        } catch (const EIBizQB& error) {
            return std::to_string(error.Code()) + ": " + error.what();
        }
    }
    bool HasCustomer(const std::string& name) {
        const std::string answer = local_->Package().Process(
            *company_, QBXMLRequestText("2.1", "<CustomerQueryRq><FullName>" + name + "</FullName></CustomerQueryRq>"));
        return answer.find("statusCode=\"0\"") != std::string::npos;
    }
    books::TBooksPackage::TWorkCounts Counts() const { return remotePackage_->WorkCounts(); }

    std::shared_ptr<server::TServerDatabase> company_;
};

// One user's burst of long query sets on more connections than its share of
// the slots and queue: the sets past them are turned away at once (their
// connections closed), and the user's own add with the clear error, nothing
// of it saved; another user's add is answered while the burst lasts. Once
// the burst's clients go, its waiting sets leave and its running ones stop,
// and both users are answered again.
TEST_F(BooksBusyPackage, ABurstOfOneUserLeavesTheOthersAnsweredAndGoesWithItsClients) {
    constexpr std::size_t kRunning = books::TBooksPackage::kSetsAtOncePerOwner;
    constexpr std::size_t kWaiting = books::TBooksPackage::kWaitingSetsPerOwner;
    constexpr std::size_t kTurnedAway = 6;
    const std::string longSet = ContinuingSetText(ManyTimes(kQueryScanningInvoices, 500));
    std::vector<std::unique_ptr<TRawBooksClient>> burst;
    for (std::size_t i = 0; i < kRunning + kWaiting + kTurnedAway; ++i)
        burst.push_back(std::make_unique<TRawBooksClient>(http_->Port(), "Admin", longSet));
    ASSERT_TRUE(Eventually([&] {
        const auto counts = Counts();
        return counts.Running == kRunning && counts.Waiting == kWaiting && counts.Busy == kTurnedAway;
    })) << Counts().Running
        << " running, " << Counts().Waiting << " waiting, " << Counts().Busy << " turned away";

    // Those turned away were told so, and their connections end.
    const auto told = [&] {
        return std::count_if(burst.begin(), burst.end(), [](const auto& client) { return client->Answered(); });
    };
    EXPECT_TRUE(Eventually([&] { return told() == static_cast<std::ptrdiff_t>(kTurnedAway); })) << told();
    for (auto& client : burst) {
        if (!client->Answered())
            continue;
        const std::string answer = client->ReadToEnd();
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer.substr(0, 300);
        EXPECT_NE(answer.find("statusCode=\"3011\""), std::string::npos) << answer.substr(0, 600);
        client->Go();
    }

    // The bursting user's add is turned away with the clear error, unsaved.
    const std::string refused = AddCustomer("Admin", "Bursting Buyer");
    EXPECT_EQ(refused.substr(0, 5), "3011:") << refused;
    EXPECT_NE(refused.find("busy"), std::string::npos) << refused;
    EXPECT_FALSE(HasCustomer("Bursting Buyer"));
    // Another user is answered while the burst lasts.
    EXPECT_EQ(AddCustomer("Clerk", "Patient Buyer"), "");
    EXPECT_TRUE(HasCustomer("Patient Buyer"));

    // The burst's clients go: nothing of theirs is left waiting or running.
    burst.clear();
    ASSERT_TRUE(Eventually([&] { return Counts().Running == 0 && Counts().Waiting == 0; }))
        << Counts().Running << " running, " << Counts().Waiting << " waiting";
    EXPECT_EQ(Counts().LeftWaiting, kWaiting);
    EXPECT_EQ(Counts().StoppedRunning, kRunning);
    for (const char* user : {"Clerk", "Admin"}) {
        SCOPED_TRACE(user);
        const std::string name = std::string("Later Buyer of ") + user;
        EXPECT_EQ(AddCustomer(user, name), "");
        EXPECT_TRUE(HasCustomer(name));
    }
}

} // namespace
} // namespace torvane::test
