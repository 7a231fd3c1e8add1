/*
 * Keeps the typed text and the posted value apart. Text is read through ParseSolverNumber with the
 * locale's decimal separator, both for Qt's own validate and valueFromText calls and for the Value
 * and ValueText readers.
 */
#include "SolverSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "solvers/core/SolverInput.h"

namespace torvane {

TSolverSpinEdit::TSolverSpinEdit(QWidget* parent) : QDoubleSpinBox(parent) {
    // Values are never rounded to a number of places; the text shows the
    // shortest form of the value.
    setDecimals(15);
    setRange(0.01, std::numeric_limits<double>::max());
    setSingleStep(0.5);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(true);
}

std::string TSolverSpinEdit::DecimalSeparator() const { return locale().decimalPoint().toStdString(); }

QString TSolverSpinEdit::DisplayText() const { return lineEdit()->text(); }

// Makes no range check: a number below the minimum that parses is returned as typed, while value()
// still holds the last posted one.
double TSolverSpinEdit::Value() const {
    return ParseSolverNumber(DisplayText().toStdString(), DecimalSeparator()).value_or(value());
}

std::string TSolverSpinEdit::ValueText() const {
    const auto number = ParseSolverNumber(DisplayText().toStdString(), DecimalSeparator());
    return number ? NumberToKeptText(*number) : std::string();
}

QValidator::State TSolverSpinEdit::validate(QString& input, int&) const {
    const auto number = ParseSolverNumber(input.toStdString(), DecimalSeparator());
    if (number && *number >= minimum() && *number <= maximum())
        return QValidator::Acceptable;
    // Anything else may stand while the user types; it posts nothing.
    return QValidator::Intermediate;
}

double TSolverSpinEdit::valueFromText(const QString& text) const {
    return ParseSolverNumber(text.toStdString(), DecimalSeparator()).value_or(value());
}

QString TSolverSpinEdit::textFromValue(double value) const {
    QLocale shown = locale();
    // Group separators are left out because the text is parsed again with only the decimal
    // separator passed along.
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', QLocale::FloatingPointShortest);
}

void TSolverSpinEdit::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, which would move by ten single steps, 5 instead of 1 with the
    // default settings. setValue keeps the result in range, so Page Down from 0.5 stops at 0.01.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        const double step = event->key() == Qt::Key_PageUp ? largeIncrement_ : -largeIncrement_;
        setValue(value() + step);
        selectAll();
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

} // namespace torvane
