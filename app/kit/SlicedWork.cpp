#include "app/kit/SlicedWork.h"

#include <QTimer>

#include "utils/ExceptionChain.h"

namespace torvane {

TSliceBudget::TSliceBudget(std::chrono::milliseconds budget) : budget_(budget.count()) { timer_.start(); }

TSlicedWork::TSlicedWork() : timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { RunStep(); });
}

TSlicedWork::~TSlicedWork() = default;

void TSlicedWork::Start(std::function<bool()> step) {
    ++started_;
    step_ = std::move(step);
    timer_->start();
}

void TSlicedWork::Cancel() {
    ++started_;
    timer_->stop();
    step_ = nullptr;
}

void TSlicedWork::Finish() {
    timer_->stop();
    while (step_)
        RunStep();
}

void TSlicedWork::RunStep() {
    if (!step_)
        return;
    // The step may cancel this work or start another one: it runs from a
    // copy, and its answer counts only while no newer start came.
    const unsigned start = started_;
    const std::function<bool()> step = step_;
    bool more = false;
    RunGuarded([&] { more = step(); });
    if (start != started_)
        return;
    if (more)
        timer_->start();
    else
        step_ = nullptr;
}

} // namespace torvane
