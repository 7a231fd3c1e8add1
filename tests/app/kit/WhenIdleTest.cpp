// Work left for an idle window thread: it waits while the thread is busy,
// runs once, runs even on a thread that never goes idle, and never after its
// context is gone.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/kit/WhenIdle.h"

using namespace torvane;

namespace {

// Keeps the thread busy (a few milliseconds of its time every few
// milliseconds) while it lives.
class TBusyThread {
public:
    TBusyThread() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 3) {
            }
        });
        timer_.start(2);
    }

private:
    QTimer timer_;
};

// Runs the event loop until done() or the timeout.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeout.count())
        QTest::qWait(5);
    return done();
}

} // namespace

TEST(WhenIdle, TheWorkWaitsForTheBusyThreadThenRunsOnce) {
    QObject context;
    int ran = 0;
    {
        TBusyThread busy;
        RunWhenIdle(context, [&ran] { ++ran; });
        QTest::qWait(static_cast<int>(kIdleSpan.count()) * 2);
        EXPECT_EQ(ran, 0) << "ran while the thread was busy";
    }
    EXPECT_TRUE(Eventually([&ran] { return ran > 0; }, kLongestIdleWait * 2));
    QTest::qWait(static_cast<int>(kIdleSpan.count()) * 2);
    EXPECT_EQ(ran, 1);
}

TEST(WhenIdle, AThreadThatNeverGoesIdleStillRunsTheWork) {
    QObject context;
    bool ran = false;
    TBusyThread busy;
    RunWhenIdle(context, [&ran] { ran = true; });
    EXPECT_TRUE(Eventually([&ran] { return ran; }, kLongestIdleWait * 3));
}

TEST(WhenIdle, AGoneContextTakesItsWorkAlong) {
    bool ran = false;
    auto context = std::make_unique<QObject>();
    RunWhenIdle(*context, [&ran] { ran = true; });
    context.reset();
    QTest::qWait(static_cast<int>(kIdleSpan.count()) * 3);
    EXPECT_FALSE(ran);
}
