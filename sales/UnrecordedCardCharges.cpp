#include "UnrecordedCardCharges.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/TaskDialog.h"
#include "sales/core/CardChargeJournal.h"

namespace torvane {

namespace {

constexpr int kPollMilliseconds = 500;

void Tell(const std::vector<TJournaledCharge>& charges, QWidget* parent) {
    if (charges.empty())
        return;
    ShowWarning(UnrecordedChargesMessage(charges), parent);
    TCardChargeJournal journal;
    for (const TJournaledCharge& charge : charges)
        journal.Remove(charge.Id);
}

// The program's main window once shown with no modal window over it.
QMainWindow* ShownMainWindow() {
    if (QApplication::activeModalWidget())
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Waits for the main window (a question shown over the log-in would be lost
// behind it), then tells about the charges found at start.
void TellWhenMainWindowShows(std::vector<TJournaledCharge> charges) {
    QMainWindow* window = ShownMainWindow();
    if (!window) {
        QTimer::singleShot(kPollMilliseconds, qApp,
                           [charges = std::move(charges)]() mutable { TellWhenMainWindowShows(std::move(charges)); });
        return;
    }
    try {
        Tell(charges, window);
    } catch (const std::exception& error) {
        ShowError(error.what(), window);
    }
}

} // namespace

void TellAboutUnrecordedCardCharges() { Tell(TCardChargeJournal().Entries(), QApplication::activeWindow()); }

void ScheduleUnrecordedCardChargesNotice() {
    std::vector<TJournaledCharge> charges = TCardChargeJournal().Entries();
    if (charges.empty() || !qApp)
        return;
    QTimer::singleShot(0, qApp,
                       [charges = std::move(charges)]() mutable { TellWhenMainWindowShows(std::move(charges)); });
}

} // namespace torvane
