/*
 * Shows failures to the user in an error dialog. Constructing the application object installs a
 * reporter that turns an unhandled exception into a report and that report into dialog options.
 * Its notify override wraps Qt's event delivery, so an exception that leaves a handler ends at
 * HandleException instead of in Qt's event loop.
 */
#include "ExceptionHandlers.h"

#include <iostream>

#include "app/kit/TaskDialog.h"
#include "utils/widgets/EnterInFields.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

TTaskDialogOptions ErrorDialogOptions(const TErrorReport& report, const std::string& title) {
    TTaskDialogOptions options;
    options.Name = "ExceptionDialog";
    options.Title = title;
    options.MainIcon = TTaskDialogIcon::Error;
    if (report.Advice.empty() && report.Details.empty()) {
        // A message the program wrote for the user: shown as it stands.
        options.Content = report.Summary;
    } else {
        options.MainInstruction = report.Summary;
        options.Content = report.Advice;
    }
    options.ExpandedText = report.Details;
    options.ExpandButtonCaption = "Details";
    options.CollapseButtonCaption = "Hide details";
    options.CommonButtons = tcbOk;
    return options;
}

void ShowErrorReport(const TErrorReport& report, QWidget* parent) {
    TTaskDialog dialog(ErrorDialogOptions(report), parent ? parent : QApplication::activeWindow());
    dialog.Execute();
}

void InstallExceptionDialog() {
    SetDefaultExceptionReporter([](const std::exception* error, const std::string& message) {
        // Widgets need a live application object, so a failure reported before it exists or after
        // it is gone shows no dialog.
        if (QApplication::instance() == nullptr)
            return;
        // With no exception object to describe, the message becomes a summary alone, which
        // ErrorDialogOptions puts in the content, not the main instruction.
        ShowErrorReport(error ? DescribeError(*error) : TErrorReport{message, {}, {}});
    });
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallExceptionDialog();
    InstallPlainTextByDefault(*this);
    InstallEnterStaysInFields(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Every handler of ours catches its own exceptions (RunGuarded); one
        // that comes this far has already unwound through Qt's frames.
        std::cerr << "torvane: an exception escaped a handler of "
                  << (receiver ? receiver->metaObject()->className() : "an unknown object") << " into Qt" << std::endl;
        // The exception is current only inside this catch block, so it must be handed on from
        // here.
        HandleException(std::current_exception());
        return false;
    }
}

} // namespace torvane
