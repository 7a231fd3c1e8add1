#pragma once
// The program's chain of exception handlers. An exception that escapes an
// event handler reaches HandleException; the registered handlers see it in
// registration order and the first that marks it handled ends its way. An
// exception no handler takes is reported: through the reporter a test set,
// else through the user interface's (an error dialog), else on stderr. The
// program goes on either way.
#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/SysUtils.h"

namespace torvane {

// An operation the window library refuses, such as focusing a control that
// is disabled or hidden.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Sets Handled when it takes the exception; Handled starts false.
using TExceptionHandler = std::function<void(const std::exception& error, bool& handled)>;

// Registers a handler; answers its id for RemoveExceptionHandler.
int AddExceptionHandler(TExceptionHandler handler);
void RemoveExceptionHandler(int id);
void RemoveAllExceptionHandlers();

// Runs the handlers on the exception; reports it when none took it. Answers
// whether a handler took it. Never raises.
bool HandleException(std::exception_ptr error);

// Replaces the report of an unhandled exception (tests; an empty function
// restores the default report). Answers the previous one.
using TExceptionReporter = std::function<void(const std::string& message)>;
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);
// The user interface's report (the error dialog), used when no reporter was
// set. It sees the exception itself (null for one that is no std::exception),
// so it can tell a network failure from a message meant for the user.
using TExceptionDialog = std::function<void(const std::exception* error, const std::string& message)>;
void SetDefaultExceptionReporter(TExceptionDialog reporter);

// Qt's libraries are built without exception support, so an exception must
// never unwind through their frames: every handler of ours that Qt calls (an
// action's, a slot, a timer's, an event handler) runs through RunGuarded or
// Guarded, which hand what escapes the handler to HandleException. The
// application object's notify is only the last net.
template <class F, class... A> void RunGuarded(F&& handler, A&&... args) noexcept {
    try {
        std::invoke(std::forward<F>(handler), std::forward<A>(args)...);
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// The handler wrapped for connect() and the like: it takes whatever prefix of
// the signal's arguments the handler takes.
template <class F> class TGuardedHandler {
public:
    explicit TGuardedHandler(F handler) : handler_(std::move(handler)) {}

    template <class... A>
    requires std::invocable<F&, A...>
    void operator()(A&&... args) noexcept { RunGuarded(handler_, std::forward<A>(args)...); }

private:
    F handler_;
};

template <class F> TGuardedHandler<F> Guarded(F handler) { return TGuardedHandler<F>(std::move(handler)); }

// The handler of the harmless focus error: takes an EInvalidOperation (or a
// class derived from it) whose message contains "cannot focus a disabled",
// compared without case.
void IgnoreDisabledFocusError(const std::exception& error, bool& handled);

} // namespace torvane
