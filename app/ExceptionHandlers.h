#pragma once
// The program's top-level exception handling. An exception that escapes an
// event handler reaches HandleException (through TApplication::notify); the
// registered handlers see it in registration order and the first that marks
// it handled ends its way. An exception no handler takes is reported to the
// user in an error dialog with its message, and the program goes on.
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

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

// Shows the report of an unhandled exception: an error dialog with its
// message (a test may replace it; an empty function restores the dialog).
using TExceptionReporter = std::function<void(const std::string& message)>;
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);

// The handler of the harmless focus error: takes an EInvalidOperation (or a
// class derived from it) whose message contains "cannot focus a disabled",
// compared without case.
void IgnoreDisabledFocusError(const std::exception& error, bool& handled);

// The application object: exceptions escaping an event go to HandleException.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace torvane
