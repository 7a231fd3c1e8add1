#include "UnrecordedCardCharges.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/TaskDialog.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/CardChargeJournal.h"
#include "sales/core/JournalFile.h"
#include "sales/core/RecordedCardCharges.h"

namespace torvane {

namespace {

constexpr int kPollMilliseconds = 500;

// Whether the package of the desk's company file holds the charge's payment.
bool RecordedInPackage(const TJournaledCharge& charge) {
    return PackageRecordsCharge(AccountingSession().GetConnectionString(), charge.CustomerListID,
                                charge.CustomerFullName, charge.TransactionId);
}

// Tells about the charges the package does not hold; those told about leave
// the journal.
void Tell(QWidget* parent) {
    TCardChargeJournal journal;
    const TUnrecordedChargeNotice notice = ReadUnrecordedCharges(journal, &RecordedInPackage);
    const std::string text = notice.Text();
    if (text.empty())
        return;
    ShowWarning(text, parent);
    for (const TJournaledCharge& charge : notice.Unrecorded)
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
// behind it), then tells about the charges.
void TellWhenMainWindowShows() {
    QMainWindow* window = ShownMainWindow();
    if (!window) {
        QTimer::singleShot(kPollMilliseconds, qApp, [] { TellWhenMainWindowShows(); });
        return;
    }
    try {
        Tell(window);
    } catch (const std::exception& error) {
        ShowError(error.what(), window);
    }
}

} // namespace

void TellAboutUnrecordedCardCharges() { Tell(QApplication::activeWindow()); }

void ScheduleUnrecordedCardChargesNotice() {
    const TCardChargeJournal journal;
    journal.RemoveStrayCopies();
    TJournalContents contents;
    try {
        contents = journal.Read();
    } catch (const EJournalUnreadable&) {
        // Told once the main window shows (reading it there raises again).
        contents.Unreadable = 1;
    }
    if ((contents.Entries.empty() && contents.Unreadable == 0) || !qApp)
        return;
    QTimer::singleShot(0, qApp, [] { TellWhenMainWindowShows(); });
}

} // namespace torvane
