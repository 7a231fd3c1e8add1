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

void Tell(const std::vector<TJournaledCharge>& charges) {
    if (charges.empty())
        return;
    ShowWarning(UnrecordedChargesMessage(charges), QApplication::activeWindow());
    TCardChargeJournal journal;
    for (const TJournaledCharge& charge : charges)
        journal.Remove(charge.Id);
}

// Waits for the main window (a question shown over the log-in would be lost
// behind it), then tells about the charges found at start.
void TellWhenMainWindowShows(std::vector<TJournaledCharge> charges) {
    auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    if (!window || !window->isVisible()) {
        QTimer::singleShot(kPollMilliseconds, qApp,
                           [charges = std::move(charges)]() mutable { TellWhenMainWindowShows(std::move(charges)); });
        return;
    }
    try {
        Tell(charges);
    } catch (const std::exception& error) {
        ShowError(error.what(), window);
    }
}

} // namespace

void TellAboutUnrecordedCardCharges() { Tell(TCardChargeJournal().Entries()); }

void ScheduleUnrecordedCardChargesNotice() {
    std::vector<TJournaledCharge> charges = TCardChargeJournal().Entries();
    if (charges.empty() || !qApp)
        return;
    QTimer::singleShot(0, qApp,
                       [charges = std::move(charges)]() mutable { TellWhenMainWindowShows(std::move(charges)); });
}

} // namespace torvane
