/*
 * Makes a date edit that can hold no date by giving up its lowest day: Date and SetDate translate
 * between that day and nullopt, so the day itself cannot be stored.
 */
#include "NullableDateEdit.h"

#include <QKeyEvent>
#include <QLocale>

namespace torvane {

namespace {

// The lowest date stands for none and shows as an empty text.
const QDate kNoDate(1900, 1, 1);

} // namespace

QString LocaleDateFormat() { return QLocale().dateFormat(QLocale::ShortFormat); }

TNullableDateEdit::TNullableDateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setMinimumDate(kNoDate);
    // Qt shows this text in place of the minimum date, but treats an empty one as unset, hence the
    // space.
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(LocaleDateFormat());
    Clear();
}

std::optional<QDate> TNullableDateEdit::Date() const {
    const QDate value = date();
    return value == kNoDate ? std::nullopt : std::optional<QDate>(value);
}

void TNullableDateEdit::SetDate(const std::optional<QDate>& value) { setDate(value ? *value : kNoDate); }

void TNullableDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        Clear();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace torvane
