// Work off the window's thread and in slices: results arrive on the window's
// thread, only the newest start's result counts, a gone owner gets nothing,
// failures reach their handler; slices give the event loop its turns; the
// progress notice waits before it shows, or shows its text at once and its
// bar only later.
#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/ProgressNotice.h"
#include "app/kit/SlicedWork.h"

using namespace torvane;

// The lambdas write this test's locals by reference, so the locals have to outlive the work and
// are read only after WaitForBackgroundWork returns.
TEST(BackgroundWork, TheResultArrivesOnTheWindowsThreadAfterTheWorkRanOnAnother) {
    TBackgroundWork work;
    std::thread::id workedOn;
    std::thread::id deliveredOn;
    int delivered = 0;
    work.Start(
        [&] {
            workedOn = std::this_thread::get_id();
            return 42;
        },
        [&](int result) {
            deliveredOn = std::this_thread::get_id();
            delivered = result;
        });
    // True even if the work has already finished: its result is handed over on this thread, which
    // has not yet reached the wait.
    EXPECT_TRUE(work.Busy());
    WaitForBackgroundWork();
    EXPECT_EQ(delivered, 42);
    EXPECT_FALSE(work.Busy());
    EXPECT_NE(workedOn, std::this_thread::get_id());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(BackgroundWork, OnlyTheNewestStartsResultIsDeliveredAndTheOlderIsAskedToStop) {
    TBackgroundWork work;
    // Holds the first work at its wait until the second Start has been made. Released any earlier,
    // it could finish first and never see a stop request.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the work's thread writes it and this thread reads it.
    std::atomic<bool> olderSawStop{false};
    std::vector<int> delivered;
    work.Start(
        [released, &olderSawStop](const std::stop_token& stop) {
            released.wait();
            olderSawStop = stop.stop_requested();
            return 1;
        },
        [&](int result) { delivered.push_back(result); });
    work.Start([] { return 2; }, [&](int result) { delivered.push_back(result); });
    release.set_value();
    // This wait has to cover the superseded work too, or olderSawStop could still be unset when it
    // is checked.
    WaitForBackgroundWork();
    // Braces make this one element of value 2; parentheses would make two zeros. The older work
    // still returns its 1, which is dropped.
    EXPECT_EQ(delivered, std::vector<int>{2});
    EXPECT_TRUE(olderSawStop);

    // Cancel drops a result on its way too.
    work.Start([] { return 3; }, [&](int result) { delivered.push_back(result); });
    work.Cancel();
    EXPECT_FALSE(work.Busy());
    WaitForBackgroundWork();
    EXPECT_EQ(delivered, std::vector<int>{2});
}

TEST(BackgroundWork, AnOwnerGoneBeforeTheResultGetsNothing) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool delivered = false;
    {
        // The inner scope destroys the owner while its work is still held. The release comes only
        // afterwards, so a destructor that waited for the work would hang here.
        TBackgroundWork work;
        work.Start(
            [released] {
                released.wait();
                return std::string(1000, 'x');
            },
            [&](std::string) { delivered = true; });
    }
    release.set_value();
    WaitForBackgroundWork();
    EXPECT_FALSE(delivered);
}

TEST(BackgroundWork, WhatTheWorkThrowsReachesTheFailureHandlerOnTheWindowsThread) {
    TBackgroundWork work;
    std::string message;
    std::thread::id failedOn;
    bool done = false;
    // The return type is spelled out because a lambda that only throws would deduce void, while
    // the result handler takes an int.
    work.Start([]() -> int { throw std::runtime_error("The package stopped."); }, [&](int) { done = true; },
               [&](std::exception_ptr error) {
                   failedOn = std::this_thread::get_id();
                   // An exception_ptr cannot be looked into directly; rethrowing it is how its
                   // message is reached.
                   try {
                       std::rethrow_exception(error);
                   } catch (const std::exception& e) {
                       message = e.what();
                   }
               });
    WaitForBackgroundWork();
    EXPECT_FALSE(done);
    EXPECT_EQ(message, "The package stopped.");
    EXPECT_EQ(failedOn, std::this_thread::get_id());
    EXPECT_FALSE(work.Busy());
}

TEST(SlicedWork, StepsRunInSeparateTurnsOfTheEventLoopUntilDone) {
    TSlicedWork work;
    int steps = 0;
    // A step returns true while more is left: 1 < 3 and 2 < 3 go on, 3 < 3 ends it, so three steps
    // run.
    work.Start([&] { return ++steps < 3; });
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(work.Busy());
    // One pass over the pending events runs one step, not the whole chain.
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
    QTRY_VERIFY(!work.Busy());
    EXPECT_EQ(steps, 3);

    // Finish runs what is left at once; a newer start replaces the old steps.
    int older = 0;
    int newer = 0;
    work.Start([&] { return ++older < 100; });
    // Replaces the older steps before the event loop has had a turn, so none of them ran. The
    // newer ones stop when 5 < 5 is false.
    work.Start([&] { return ++newer < 5; });
    work.Finish();
    EXPECT_EQ(older, 0);
    EXPECT_EQ(newer, 5);
    EXPECT_FALSE(work.Busy());
}

TEST(SlicedWork, AStepThatStartsNewWorkOrThrowsEndsItsOwnWork) {
    TSlicedWork work;
    int second = 0;
    work.Start([&] {
        work.Start([&] { return ++second < 2; });
        // Asks for another turn, but the work it belongs to was just replaced. Were this answer
        // applied to the new work, or this step run again, the count of 2 would not be reliable.
        return true;
    });
    work.Finish();
    EXPECT_EQ(second, 2);

    work.Start([]() -> bool { throw std::runtime_error("bad row"); });
    // The step's exception must not come out of Finish, or the test would fail here; it only ends
    // the work.
    work.Finish();
    EXPECT_FALSE(work.Busy());
}

// A notice shown at once: its text over the middle, no bar moving until the
// work has taken the delay.
TEST(ProgressNotice, ShownAtOnceItsBarJoinsOnlyForLongWork) {
    QWidget page;
    page.resize(800, 600);
    page.show();
    // Declared after the page, so it is destroyed first; otherwise the page would delete a child
    // that lives on the stack.
    TProgressNotice notice(&page, "Reading items...");
    notice.ShowTextNow();
    auto* bar = notice.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(notice.geometry().center(), page.rect().center());
    // Taken before the bar joins, to show that the notice then grows and is centred again at its
    // new height.
    const int textOnly = notice.height();
    // The 5000 ms is only the longest wait allowed, not the notice's delay; the check passes as
    // soon as the bar shows.
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
    EXPECT_GT(notice.height(), textOnly);
    EXPECT_EQ(notice.geometry().center(), page.rect().center());
}

TEST(ProgressNotice, QuickWorkShowsNothingAndLongWorkShowsTheNoticeOverTheMiddle) {
    QWidget page;
    page.resize(800, 600);
    page.show();
    auto* notice = new TProgressNotice(&page, "Reading transactions...");
    EXPECT_FALSE(notice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
    EXPECT_EQ(notice->geometry().center(), page.rect().center());
    notice->SetProgress(250, 1000);
    notice->SetText("Grouping transactions...");
    EXPECT_EQ(notice->Text(), "Grouping transactions...");
    // Nothing is called on the notice here: it has to follow its page's new size by itself,
    // staying within the width and centred.
    page.resize(400, 300);
    EXPECT_LE(notice->width(), 400);
    EXPECT_EQ(notice->geometry().center(), page.rect().center());
    delete notice;
}
