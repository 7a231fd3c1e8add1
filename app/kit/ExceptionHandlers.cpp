#include "ExceptionHandlers.h"

#include <iostream>

#include "app/kit/TaskDialog.h"

namespace torvane {

void InstallExceptionDialog() {
    SetDefaultExceptionReporter([](const std::string& message) {
        if (QApplication::instance() == nullptr)
            return;
        TTaskDialogOptions options;
        options.Name = "ExceptionDialog";
        options.Title = "Error";
        options.MainIcon = TTaskDialogIcon::Error;
        options.Content = message;
        options.CommonButtons = tcbOk;
        TTaskDialog dialog(options, QApplication::activeWindow());
        dialog.Execute();
    });
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { InstallExceptionDialog(); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Every handler of ours catches its own exceptions (RunGuarded); one
        // that comes this far has already unwound through Qt's frames.
        std::cerr << "torvane: an exception escaped a handler of "
                  << (receiver ? receiver->metaObject()->className() : "an unknown object") << " into Qt" << std::endl;
        HandleException(std::current_exception());
        return false;
    }
}

} // namespace torvane
