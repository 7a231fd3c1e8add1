/*
 * Runs a call on a worker while the window's thread waits for it, first blocked for kQuickAnswer,
 * then in a local event loop under a notice. TWaitState carries the end and any exception back;
 * its fields are read and written under Lock. It is held by shared_ptr, so the worker can still
 * release the lock after the waiting thread has returned.
 */
#include "app/kit/WorkerWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <exception>
#include <mutex>

#include "app/kit/BackgroundWork.h"
#include "app/kit/ProgressNotice.h"

namespace torvane {

namespace {

QString WaitText(const QString& waitingFor, qint64 milliseconds) {
    // Whole seconds, cut off: 12900 ms shows as 12 s.
    return QStringLiteral("%1 … %2 s").arg(waitingFor).arg(milliseconds / 1000);
}

// What the worker and the waiting thread share.
struct TWaitState {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    std::exception_ptr Error;
    // The loop to wake once done; cleared before it goes.
    QEventLoop* Loop = nullptr;
};

bool OnWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// A window the user closes while the call it made is out stays: the close
// is input too, which the event loop's flag does not hold back.
class TCloseRefusal : public QObject {
public:
    TCloseRefusal() { qApp->installEventFilter(this); }
    ~TCloseRefusal() override { qApp->removeEventFilter(this); }
    TCloseRefusal(const TCloseRefusal&) = delete;
    TCloseRefusal& operator=(const TCloseRefusal&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        // A spontaneous close comes from the window system, so the user's is refused while a
        // close() from the program's code still passes.
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

TWaitNotice::TWaitNotice(QWidget* over, QString waitingFor)
    : notice_(std::make_unique<TProgressNotice>(over, WaitText(waitingFor, TProgressNotice::kDelay.count()))) {
    notice_->setObjectName(QStringLiteral("WaitNotice"));
    // A child of the notice, so the ticking ends with it. The lambda holds its own copy of the
    // started timer, since it outlives the constructor.
    auto* tick = new QTimer(notice_.get());
    tick->setInterval(1000);
    QElapsedTimer since;
    since.start();
    TProgressNotice* notice = notice_.get();
    QObject::connect(tick, &QTimer::timeout, notice,
                     [notice, since, waitingFor] { notice->SetText(WaitText(waitingFor, since.elapsed())); });
    tick->start();
}

// Defined here because unique_ptr needs the complete TProgressNotice to delete it.
TWaitNotice::~TWaitNotice() = default;

bool WaitOnWorker(const QString& waitingFor, const std::function<void()>& work) {
    if (!OnWindowThread())
        return false;
    const auto state = std::make_shared<TWaitState>();
    // The caller waits for the end, so the work may be taken by reference.
    background_detail::RunOnWorker(
        [state, &work] {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard hold(state->Lock);
            state->Done = true;
            state->Error = error;
            // Loop is set only once the quick wait has run out; before that notify_all does the
            // waking. The quit is queued because the worker may get here before exec has started,
            // and a direct quit would then be lost.
            if (state->Loop)
                QMetaObject::invokeMethod(
                    state->Loop, [loop = state->Loop] { loop->quit(); }, Qt::QueuedConnection);
            state->Ended.notify_all();
        },
        TWorkKind::Waiting);
    std::unique_lock held(state->Lock);
    if (!state->Ended.wait_for(held, kQuickAnswer, [&] { return state->Done; })) {
        QWidget* over =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        const TWaitNotice notice(over, waitingFor);
        TCloseRefusal refusal;
        QEventLoop loop;
        state->Loop = &loop;
        // Done decides, not the return of exec, which may come for another reason. The lock is let
        // go during exec, or the worker could never set Done.
        while (!state->Done) {
            held.unlock();
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            held.lock();
        }
        // Cleared under the lock, so the worker cannot post to a loop that is gone.
        state->Loop = nullptr;
    }
    const std::exception_ptr error = state->Error;
    held.unlock();
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace torvane
