#include "app/kit/BackgroundWork.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace torvane {

namespace background_detail {

namespace {
// A pool of our own, so waiting for it waits for nothing else of Qt's.
QThreadPool& Workers() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return made;
    }();
    return *pool;
}
} // namespace

void RunOnWorker(std::function<void()> job) { Workers().start(std::move(job)); }

} // namespace background_detail

TBackgroundWork::TBackgroundWork()
    : relay_(std::make_shared<background_detail::TRelay>()), target_(std::make_unique<QObject>()) {
    relay_->Target = target_.get();
}

TBackgroundWork::~TBackgroundWork() {
    stop_.request_stop();
    const std::lock_guard<std::mutex> hold(relay_->Lock);
    relay_->Target = nullptr;
}

void TBackgroundWork::Cancel() {
    stop_.request_stop();
    ++started_;
    busy_ = false;
}

void TBackgroundWork::Deliver(unsigned start, const std::function<void()>& deliver) {
    if (start != started_)
        return;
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
    do {
        background_detail::Workers().waitForDone();
        QCoreApplication::sendPostedEvents();
    } while (background_detail::Workers().activeThreadCount() > 0);
}

} // namespace torvane
