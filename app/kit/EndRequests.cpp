/*
 * Turns SIGTERM into an ordinary call: the handler writes a byte to the pipe, the notifier wakes
 * the event loop, and Received empties the pipe and calls end_.
 */
#include "app/kit/EndRequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace torvane {

namespace {

// The pipe's writing end while a TEndRequests lives, else -1.
volatile sig_atomic_t gEndRequestPipe = -1;

extern "C" void WriteEndRequest(int) {
    // The write may change errno under the code the signal interrupted.
    const int saved = errno;
    const int fd = gEndRequestPipe;
    if (fd >= 0) {
        const char byte = 'e';
        (void)!::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TEndRequests::TEndRequests(std::function<void()> end) : end_(std::move(end)) {
    if (gEndRequestPipe >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signal keeps its own handling
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Received(); });
    // Set before the handler is installed, so that the first signal already finds the pipe.
    gEndRequestPipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = WriteEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGTERM, &action, &previous_) == 0;
}

TEndRequests::~TEndRequests() {
    // The old handling returns before the pipe closes, so no later signal writes to a closed
    // descriptor.
    if (installed_)
        ::sigaction(SIGTERM, &previous_, nullptr);
    if (pipe_[1] >= 0) {
        gEndRequestPipe = -1;
        notifier_.reset();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
}

void TEndRequests::Received() {
    // Emptied before end_ runs, so several waiting requests give one call.
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    if (end_)
        end_();
}

} // namespace torvane
