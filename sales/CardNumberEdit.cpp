/*
 * Keeps the full card number beside a masked display, with an empty kept number marking text that
 * was typed and not yet committed.
 */
#include "CardNumberEdit.h"

#include <QFocusEvent>

#include "utils/ExceptionChain.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

TCardNumberEdit::TCardNumberEdit(QWidget* parent) : QLineEdit(parent) {
    // Typing, pasting and cutting; not the masked text set here.
    connect(this, &QLineEdit::textEdited, this, Guarded([this] { kept_.clear(); }));
}

void TCardNumberEdit::SetCardNumber(const std::string& number) {
    setText(QString::fromUtf8(MaskCardNumber(number).c_str()));
    kept_ = number;
}

void TCardNumberEdit::Commit() {
    // While a number is kept the text is its mask, and committing that would overwrite the number
    // with the mask.
    if (kept_.empty())
        SetCardNumber(text().toUtf8().toStdString());
}

void TCardNumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        RunGuarded([this] { Commit(); });
}

} // namespace torvane
