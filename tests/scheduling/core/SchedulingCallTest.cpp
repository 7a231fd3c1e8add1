// A scheduling call made on a worker thread, against the stand-in server in
// process and over HTTP: its channel and message are its own, so it can run
// while the window's thread calls the service on the shared ones, and a
// failure that is no forgotten session is not made again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/core/dmApplication.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "scheduling/core/SchedulingCall.h"
#include "tests/scheduling/core/ShopServiceFixture.h"

namespace torvane::test {
namespace {

constexpr TDateTime kCallMarch = 47178; // 1 March 2029
// March has 31 days, so this is 1 April, day 47209.
constexpr TDateTime kCallApril = kCallMarch + 31;

class SchedulingCallTest : public ShopServiceFixture {
protected:
    // Puts 20 appointments in each month, on its first 20 days. They start at 9:36, as 0.4 * 24 =
    // 9.6 hours, and last one hour. All of them fall inside the 28 days that Month reads.
    void SetUp() override {
        StartShopService("torvane-scheduling-call-");
        for (int day = 0; day < 20; ++day) {
            Add(kCallMarch + day + 0.4, "March " + std::to_string(day));
            Add(kCallApril + day + 0.4, "April " + std::to_string(day));
        }
    }
    void Add(TDateTime start, const std::string& subject) {
        hvScheduledInstall5 install;
        install.Bays = "1";
        install.Subject = subject;
        install.StartTime = start;
        install.EndTime = start + 1.0 / 24;
        // The lambda is given the service and the session id by CallSchedulingService, which uses
        // the shared channel. install is passed by address and lives in this method until the call
        // has returned.
        CallSchedulingService(&session_, [&](IhvSchedulingServices& service, const std::string& id) {
            std::int32_t newId = 0;
            service.AddScheduledInstall4(id, &install, newId);
            return newId;
        });
    }
    // The subjects of the month starting at `from`, as one call reads them.
    static std::vector<std::string> Month(IhvSchedulingServices& service, const std::string& session, TDateTime from) {
        // The range of 28 days keeps the months apart: the one for March ends at 47206, before
        // April begins at 47209. The array is created by the call and owned here; the loop checks
        // for null, so a reply without an array gives an empty list.
        std::unique_ptr<hvScheduledInstall5Array> installs;
        service.GetScheduledInstalls5(session, from, from + 28, installs);
        std::vector<std::string> subjects;
        for (int i = 0; installs && i < installs->Count(); ++i)
            subjects.push_back(installs->GetItems(i)->Subject);
        return subjects;
    }
};

TEST_P(SchedulingCallTest, AWorkersCallHasAChannelAndMessageOfItsOwnWithoutTheSharedFailureHandler) {
    const TSchedulingCall shared = BeginSchedulingCall(&session_);
    const TSchedulingCall worker = BeginWorkerSchedulingCall(&session_);
    // The second worker call shows that workers do not share a channel or message with each other
    // either, not just with the window's thread. All of them still use the one session.
    const TSchedulingCall other = BeginWorkerSchedulingCall(&session_);
    EXPECT_EQ(worker.SessionId, shared.SessionId);
    EXPECT_NE(worker.Channel, shared.Channel);
    EXPECT_NE(worker.Message, shared.Message);
    EXPECT_NE(worker.Channel, other.Channel);
    EXPECT_NE(worker.Message, other.Message);
    EXPECT_TRUE(shared.Channel->OnFailure) << "the shared channel signs in again on the window's thread";
    EXPECT_FALSE(worker.Channel->OnFailure);
    EXPECT_FALSE(worker.Channel->OnLoginNeeded);
    // A message of its own must still speak the same format as the shared one, as both talk to the
    // same server.
    EXPECT_EQ(worker.Message->Format(), shared.Message->Format());
}

TEST_P(SchedulingCallTest, AWorkersReadsRunWhileTheWindowsThreadCallsOnTheSharedChannel) {
    // The expected lists are read before the thread starts, one call at a time. The temporary
    // TSchedulingCall lives until the end of the full expression, so its service is still there
    // while Month runs.
    const std::vector<std::string> march =
        Month(*BeginSchedulingCall(&session_).Service, session_.GetSessionID(), kCallMarch);
    const std::vector<std::string> april =
        Month(*BeginSchedulingCall(&session_).Service, session_.GetSessionID(), kCallApril);
    ASSERT_EQ(march.size(), 20u);
    ASSERT_EQ(april.size(), 20u);

    constexpr int kRounds = 40;
    // Begun before the thread starts. The worker then uses only this call and the session id
    // stored in it, and does not touch session_.
    const TSchedulingCall call = BeginWorkerSchedulingCall(&session_);
    // The worker writes these two without a lock, so they may be read only after the join.
    int workerWrong = 0;
    std::string workerFailure;
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the whole process, so its text is kept
        // and compared later.
        try {
            for (int round = 0; round < kRounds; ++round)
                workerWrong += Month(*call.Service, call.SessionId, kCallApril) != april;
        } catch (const std::exception& error) {
            workerFailure = error.what();
        }
    });
    // The two threads ask for different months, so a reply that reached the wrong caller would
    // show up as a wrong list. Each mismatch adds 1.
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round)
        wrong += CallSchedulingService(&session_, [&](IhvSchedulingServices& service, const std::string& id) {
                     return Month(service, id, kCallMarch);
                 }) != march;
    worker.join();
    EXPECT_EQ(workerFailure, "");
    EXPECT_EQ(workerWrong, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_P(SchedulingCallTest, AFailureOtherThanAForgottenSessionIsNotMadeAgain) {
    // The call is prepared while the server still runs, so the failure comes from the request and
    // not from setting it up.
    const TSchedulingCall call = BeginWorkerSchedulingCall(&session_);
    StopServer();
    // In process there is no connection to lose. The dispatcher has to be unregistered as well, or
    // the call would still find it.
    if (GetParam() == TServiceTransport::InProcess)
        UnregisterInProcessServer(&Dispatcher());
    std::exception_ptr failure;
    try {
        Month(*call.Service, call.SessionId, kCallMarch);
    } catch (...) {
        // Kept as an exception_ptr because SignedInAgainAfter takes the failure in that form.
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the server is gone";
    // False means that no new sign-in took place and the caller should not repeat the call. A null
    // failure or a null session gives the same answer.
    EXPECT_FALSE(SignedInAgainAfter(&session_, call, failure));
    EXPECT_FALSE(SignedInAgainAfter(&session_, call, nullptr));
    EXPECT_FALSE(SignedInAgainAfter(nullptr, call, failure));
}

// Runs each test of the suite once in process and once over HTTP; GetParam tells them which.
INSTANTIATE_TEST_SUITE_P(Transports, SchedulingCallTest,
                         ::testing::Values(TServiceTransport::InProcess, TServiceTransport::Http), TransportName);

} // namespace
} // namespace torvane::test
