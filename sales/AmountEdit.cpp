/*
 * A right-aligned line edit for an optional amount, typed, read and written in the C locale, so
 * the decimal point stays a point under every system locale.
 */
#include "AmountEdit.h"

#include <QDoubleValidator>
#include <QLocale>

namespace torvane {

TAmountEdit::TAmountEdit(QWidget* parent) : QLineEdit(parent) {
    auto* validator = new QDoubleValidator(0, 1e12, 2, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    setValidator(validator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<double> TAmountEdit::Value() const {
    bool ok = false;
    // Empty text fails this conversion just as malformed text does; both give no value.
    const double value = text().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void TAmountEdit::SetValue(const std::optional<double>& value) {
    setText(value ? QString::number(*value, 'f', 2) : QString());
}

} // namespace torvane
