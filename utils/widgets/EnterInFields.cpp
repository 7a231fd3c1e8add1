#include "EnterInFields.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace torvane {

namespace {

const char* const kEnterStaysInFields = "EnterStaysInFields";
// On a widget: Enter typed in it or inside it stays there.
const char* const kKeepsEnter = "torvaneKeepsEnter";
// On a dialog, from its first showing: whether it had a default button then.
const char* const kOwnDefault = "torvaneOwnDefault";

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether Widget takes a name, value or row on Enter: a marked edit, a
// combo, a list or grid (a cell editor in it too), or an edit completing
// what is typed.
bool TakesEnter(const QWidget& widget, const QDialog& dialog) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && edit->completer())
        return true;
    for (const QWidget* at = &widget; at && at != &dialog; at = at->parentWidget())
        if (at->property(kKeepsEnter).toBool() || qobject_cast<const QComboBox*>(at) ||
            qobject_cast<const QAbstractItemView*>(at))
            return true;
    return false;
}

// A field whose Enter is the dialog's: a line of text, a number or date, a
// text box, a check box. Anything else keeps Enter.
bool IsPlainField(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget);
}

bool HasDefaultButton(const QDialog& dialog) {
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->window() == &dialog && button->isDefault())
            return true;
    return false;
}

// Before Qt makes the first push button of a dialog without a default into
// one (it does so as the dialog is shown, after this event), no button of
// such a dialog may become the default by itself or by having had the focus.
void FirstShown(QDialog& dialog) {
    if (dialog.property(kOwnDefault).isValid())
        return;
    const bool own = HasDefaultButton(dialog);
    dialog.setProperty(kOwnDefault, own);
    if (own)
        return;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->window() == &dialog)
            button->setAutoDefault(false);
}

// Enter that the focused widget did not take has reached Dialog, whose
// default button it would press. Answers whether it is kept from it.
bool KeepFromDefault(QDialog& dialog) {
    QWidget* origin = dialog.focusWidget();
    const QVariant shown = dialog.property(kOwnDefault);
    const bool own = shown.isValid() ? shown.toBool() : HasDefaultButton(dialog);
    if (!origin || origin == &dialog)
        return !own;
    if (TakesEnter(*origin, dialog))
        return true;
    if (auto* button = qobject_cast<QPushButton*>(origin)) {
        if (own)
            return false;
        // A dialog without a default: Enter presses the button it is typed on.
        if (button->isEnabled() && button->isVisible())
            button->click();
        return true;
    }
    if (qobject_cast<QAbstractButton*>(origin))
        return !own;
    return !own || !IsPlainField(*origin);
}

class TEnterStaysInFields : public QObject {
public:
    explicit TEnterStaysInFields(QObject* parent) : QObject(parent) { setObjectName(kEnterStaysInFields); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched);
                dialog && dialog->isWindow() && !qobject_cast<QFileDialog*>(dialog))
                FirstShown(*dialog);
            return false;
        }
        if (!IsEnter(event))
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Qt's file dialog takes the typed path or the listed file on Enter
        // by its own default button.
        if (!dialog || qobject_cast<QFileDialog*>(dialog) || !KeepFromDefault(*dialog))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void InstallEnterStaysInFields(QCoreApplication& application) {
    if (application.findChild<QObject*>(kEnterStaysInFields, Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new TEnterStaysInFields(&application));
}

void KeepEnterWithin(QWidget& widget) { widget.setProperty(kKeepsEnter, true); }

bool MarkedToKeepEnter(const QWidget& widget) { return widget.property(kKeepsEnter).toBool(); }

} // namespace torvane
