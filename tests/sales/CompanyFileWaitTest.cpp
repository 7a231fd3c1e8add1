// Desk commands given while the company file is still opening ahead: the
// window's thread goes on handling events, the busy cursor shows, each
// command runs once when the open ends (in the order given, a repeated one
// with its newest form), a command whose window went is dropped, and the
// file is opened once, on a worker. Another opener holding the file's
// openers lock alone (as one still checking the file does) keeps the open
// waiting for as long as the test likes.
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "scheduling/CompanyFileWait.h"
#include "tests/sales/HeldOpeners.h"
#include "tests/sales/SalesPackageFixture.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

class CompanyFileWaitTest : public SalesPackageTest {
protected:
    // Lets the event loop run for a while; answers how many times a timer
    // of the window's thread fired meanwhile.
    static int TicksWhile(int milliseconds) {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(5);
        WaitFor([] { return false; }, milliseconds);
        return ticks;
    }
    // Whether a timer of the window's thread fires the given number of times
    // while the event loop runs: a loaded machine may take its time, a window
    // thread held in the open never gets there.
    static bool Ticks(int count) {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(5);
        return WaitFor([&ticks, count] { return ticks >= count; }, 30000);
    }
    void ExpectOpenedOnceOnAWorker() {
        const auto opens = books_->OpensByThread();
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_NE(opens.begin()->first, std::this_thread::get_id()) << "never opened on the window's thread";
        EXPECT_EQ(opens.begin()->second, 1u) << "opened once";
    }
};

TEST_F(CompanyFileWaitTest, CommandsGivenWhileTheFileOpensRunOnceWhenTheOpenEnds) {
    THeldOpeners other(companyFile_);
    ASSERT_TRUE(other.Held());
    AccountingSession().OpenCompanyFileAhead();
    ASSERT_TRUE(AccountingSession().CompanyFileOpenWait()) << "the open waits for the other opener";
    const int waitCursors = WaitCount();

    std::vector<std::string> ran;
    std::string companyName;
    RunWhenCompanyFileOpen("Company", nullptr, [&] {
        ran.push_back("Company (first)");
        companyName = AccountingSession().GetCompany().CompanyName;
    });
    RunWhenCompanyFileOpen("Other", nullptr, [&] { ran.push_back("Other"); });
    RunWhenCompanyFileOpen("Company", nullptr, [&] {
        ran.push_back("Company");
        companyName = AccountingSession().GetCompany().CompanyName;
    });
    auto gone = std::make_unique<QObject>();
    RunWhenCompanyFileOpen("OfAClosedWindow", gone.get(), [&] { ran.push_back("OfAClosedWindow"); });
    gone.reset();

    EXPECT_TRUE(ran.empty()) << "nothing runs on the window's thread while the file opens";
    EXPECT_TRUE(TCompanyFileWait::Instance().Waiting());
    EXPECT_EQ(WaitCount(), waitCursors + 1) << "the busy cursor shows once";
    EXPECT_TRUE(Ticks(10)) << "the window's thread handles its timers while the file opens";
    EXPECT_TRUE(AccountingSession().CompanyFileOpenWait()) << "the window's thread handles its events meanwhile";
    EXPECT_TRUE(ran.empty());

    other.Release();
    ASSERT_TRUE(WaitFor([&] { return !TCompanyFileWait::Instance().Waiting(); }, 30000));
    EXPECT_EQ(ran, (std::vector<std::string>{"Company", "Other"}))
        << "in the order given, a repeated command once in its newest form, a closed window's dropped";
    EXPECT_FALSE(companyName.empty());
    EXPECT_EQ(WaitCount(), waitCursors);
    EXPECT_FALSE(AccountingSession().CompanyFileOpenWait());
    ExpectOpenedOnceOnAWorker();

    TicksWhile(50);
    EXPECT_EQ(ran.size(), 2u) << "nothing runs twice";
}

TEST_F(CompanyFileWaitTest, ACommandRunsAtOnceWhenNoOpenIsUnderWay) {
    int runs = 0;
    // Not opened ahead: the command opens the file itself, as before.
    RunWhenCompanyFileOpen("Company", nullptr, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    AccountingSession().OpenCompanyFileAhead();
    ASSERT_TRUE(WaitFor([] { return !AccountingSession().CompanyFileOpenWait(); }, 30000));
    RunWhenCompanyFileOpen("Company", nullptr, [&] {
        ++runs;
        AccountingSession().GetCompany();
    });
    EXPECT_EQ(runs, 2) << "an open that has ended holds nothing back";
    EXPECT_FALSE(TCompanyFileWait::Instance().Waiting());
    ExpectOpenedOnceOnAWorker();
}

} // namespace
} // namespace torvane::test
