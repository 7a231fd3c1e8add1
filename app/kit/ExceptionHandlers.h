#pragma once
// The window side of the program's exception handling: the application
// object hands every exception that escapes an event to the handler chain
// (utils/ExceptionChain.h), and an exception no handler takes is shown in an
// error dialog.
#include <QApplication>
#include <string>

#include "app/kit/ErrorReport.h"
#include "app/kit/TaskDialog.h"
#include "utils/ExceptionChain.h"

namespace torvane {

// Makes the error dialog the report of unhandled exceptions.
void InstallExceptionDialog();

// The options of the error dialog for a failure: the report's summary as
// the main instruction, its advice as the content and its technical text
// under "Details". Title defaults to "Error".
TTaskDialogOptions ErrorDialogOptions(const TErrorReport& report, const std::string& title = "Error");
// Shows that dialog over the parent (the active window when null).
void ShowErrorReport(const TErrorReport& report, QWidget* parent = nullptr);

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
