/*
 * Asks the user for one day: the constructor builds the form around a date edit preset to the
 * given day, Ok and Cancel end the dialog as accepted or rejected, and Date() reads the edit
 * whenever it is called, so callers should use it after an accepted run.
 */
#include "scheduling/calendar/SchedulerGoToDateDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/core/SchedulerTexts.h"

namespace torvane {

TSchedulerGoToDateDialog::TSchedulerGoToDateDialog(TDateTime date, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GoToDateDialog"));
    // The menu entry's text without its accelerator and ellipsis.
    QString title = QString::fromStdString(SchedulerText(TSchedulerTextId::GoToDate));
    // Removes every ampersand; the ellipsis below is cut just when it ends the text as three full
    // stops.
    title.remove(QLatin1Char('&'));
    if (title.endsWith(QLatin1String("...")))
        title.chop(3);
    setWindowTitle(title);
    dateEdit_ = new QDateEdit(DateOf(date), this);
    dateEdit_->setObjectName(QStringLiteral("deDate"));
    dateEdit_->setCalendarPopup(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Date:"), dateEdit_);
    layout->addRow(buttons);
}

TDateTime TSchedulerGoToDateDialog::Date() const { return ToDateTime(dateEdit_->date()); }

} // namespace torvane
