/*
 * Jobs run on one of two thread pools, and their results return through the shared relay to the
 * window's thread. There Deliver compares start numbers, so an outdated result is dropped without
 * waiting for its worker. The number and busy flag have no lock, so Start and Cancel belong on
 * that thread too.
 */
#include "app/kit/BackgroundWork.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace torvane {

namespace background_detail {

namespace {
// A pool of our own, so waiting for it waits for nothing else of Qt's.
QThreadPool& Workers(TWorkKind kind) {
    static QThreadPool* computing = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        // Half the hardware threads, but at least two: 16 give 8, 2 give 2.
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return made;
    }();
    // Waiting costs no processor: as many as a few downloads at once.
    static QThreadPool* waiting = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(4);
        return made;
    }();
    return kind == TWorkKind::Waiting ? *waiting : *computing;
}
} // namespace

void RunOnWorker(std::function<void()> job, TWorkKind kind) { Workers(kind).start(std::move(job)); }

} // namespace background_detail

TBackgroundWork::TBackgroundWork(TWorkKind kind)
    : kind_(kind), relay_(std::make_shared<background_detail::TRelay>()), target_(std::make_unique<QObject>()) {
    relay_->Target = target_.get();
}

TBackgroundWork::~TBackgroundWork() {
    stop_.request_stop();
    // A worker holds this lock while checking Target and posting to it, so the target cannot
    // vanish in between.
    const std::lock_guard<std::mutex> hold(relay_->Lock);
    relay_->Target = nullptr;
}

void TBackgroundWork::Cancel() {
    stop_.request_stop();
    // Outdates a result already posted, which the stop request can no longer hold back.
    ++started_;
    busy_ = false;
}

void TBackgroundWork::Deliver(unsigned start, const std::function<void()>& deliver) {
    if (start != started_)
        return;
    // Cleared first, so a Start made inside deliver leaves it true.
    busy_ = false;
    deliver();
}

void TBackgroundWork::Fail(const std::function<void(std::exception_ptr)>& failed, std::exception_ptr error) {
    if (failed)
        RunGuarded(failed, error);
    else
        HandleException(error);
}

void WaitForBackgroundWork() {
    using background_detail::Workers;
    // Delivered results may start new work, hence another round.
    do {
        Workers(TWorkKind::Waiting).waitForDone();
        Workers(TWorkKind::Computing).waitForDone();
        QCoreApplication::sendPostedEvents();
    } while (Workers(TWorkKind::Waiting).activeThreadCount() > 0 ||
             Workers(TWorkKind::Computing).activeThreadCount() > 0);
}

} // namespace torvane
