#pragma once
// The window side of the program's exception handling: the application
// object hands every exception that escapes an event to the handler chain
// (utils/ExceptionChain.h), and an exception no handler takes is shown in an
// error dialog.
#include <QApplication>

#include "utils/ExceptionChain.h"

namespace torvane {

// Makes the error dialog the report of unhandled exceptions.
void InstallExceptionDialog();

// The application object. Handlers catch their own exceptions (RunGuarded in
// utils/ExceptionChain.h); an exception that still escapes an event is logged
// here, as the last net, and goes to HandleException.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace torvane
