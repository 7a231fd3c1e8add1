/*
 * Chooses a value editor from an attribute's type name and the user's rights, and runs that editor
 * inside the cells of the sheet. The chosen kind travels through the model under kEditorKindRole;
 * creation, geometry and painting branch on it, while filling and storing go by the widget's
 * actual class. The open editor is remembered from creation to destruction so that it can be
 * dropped without storing. Number editors carry a touched flag that filling clears and storing
 * checks, so an editor has to be filled before it is stored.
 */
#include "guide/AttributeEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeView>
#include <limits>

#include "app/kit/YesNoMark.h"
#include "guide/core/hvAttributeStructure.h"
#include "platform/SysUtils.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

// A null type matches no name, so the callers need no check of their own.
bool TypeIs(const ThvAttributeType* type, const char* name) {
    return type && SameTextAscii(type->AttributeType(), name);
}

// A cell without the role gives an invalid variant, which converts to 0 and so to Text, the first
// kind.
TAttributeEditorKind KindOf(const QModelIndex& index) {
    return static_cast<TAttributeEditorKind>(index.data(kEditorKindRole).toInt());
}

// Only the letters a to z change.
QString UpperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

// Set once the user changed a number editor, so that opening an empty
// value and leaving it stores no 0.
constexpr const char* kTouchedProperty = "torvaneTouched";

} // namespace

// The first match wins, so a named type beats its own pick list: an Integer type with pick items
// still gets the number editor. A Note without the local right falls through to the pick list if
// it has items, else to plain text.
TAttributeEditorKind AttributeEditorKind(const ThvAttributeType* type, bool canLocal) {
    if (TypeIs(type, "Boolean") || TypeIs(type, "Locale"))
        return TAttributeEditorKind::CheckBox;
    if (TypeIs(type, "Integer"))
        return TAttributeEditorKind::Integer;
    if (TypeIs(type, "Float"))
        return TAttributeEditorKind::Float;
    if (TypeIs(type, "Note") && canLocal)
        return TAttributeEditorKind::Memo;
    if (TypeIs(type, "Image"))
        return TAttributeEditorKind::ImageLink;
    if (type && type->PickList().GetCount() > 0)
        return TAttributeEditorKind::PickList;
    return TAttributeEditorKind::Text;
}

// Memo needs no look at the rights here because AttributeEditorKind gives it out only when
// canLocal is set.
bool AttributeEditorEditable(TAttributeEditorKind kind, bool canEdit, bool canLocal) {
    switch (kind) {
    case TAttributeEditorKind::Memo:
        return true;
    case TAttributeEditorKind::ImageLink:
        return false;
    default:
        return canEdit || canLocal;
    }
}

bool TUpperCaseTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString upper = UpperAscii(key->text());
        if (upper != key->text()) {
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                               static_cast<ushort>(key->count()));
            // The replacement comes through this filter again, but its text is already upper case,
            // so the second pass lets it go on to the widget. Returning true then swallows the
            // original key, so typing a enters one A.
            QApplication::sendEvent(watched, &replaced);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TAttributeValueDelegate::TAttributeValueDelegate(QObject* parent) : TCellTextDelegate(parent) {}

void TAttributeValueDelegate::DropEditor() {
    if (!editor_)
        return;
    // setModelData returns at once while this flag is set, so a commit raised while the view
    // closes the editor stores nothing. The signal is handled before the flag is cleared as long
    // as the view is connected directly.
    dropping_ = true;
    emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
    dropping_ = false;
}

QWidget* TAttributeValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const {
    QWidget* editor = nullptr;
    QWidget* typed = nullptr; // the widget whose typing turns upper case
    switch (KindOf(index)) {
    case TAttributeEditorKind::Integer: {
        auto* spin = new QSpinBox(parent);
        // A spin box starts with the range 0 to 99 and would clamp a stored 250 to 99, hence the
        // full range of int.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        editor = spin;
        break;
    }
    case TAttributeEditorKind::Float: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setRange(-1e12, 1e12);
        // The box rounds to this many decimals, so 1.23456 is held as 1.2346.
        spin->setDecimals(4);
        editor = spin;
        break;
    }
    case TAttributeEditorKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        editor = memo;
        typed = memo;
        break;
    }
    case TAttributeEditorKind::PickList: {
        auto* list = new QComboBox(parent);
        list->setEditable(true);
        // Without this, pressing Enter would add the typed text to the drop-down list.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->addItems(CellTexts(index.data(kPickItemsRole).toStringList()));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        editor = list;
        typed = list->lineEdit();
        break;
    }
    case TAttributeEditorKind::Text: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
        typed = line;
        break;
    }
    // With no widget returned the view opens no editor, and editor_ keeps its value.
    case TAttributeEditorKind::CheckBox:
    case TAttributeEditorKind::ImageLink:
        return nullptr;
    }
    // The filter is a child of the editor and is destroyed with it. For a pick list it sits on the
    // inner line edit, which is what receives the typing.
    if (typed)
        typed->installEventFilter(new TUpperCaseTyping(editor));
    if (menu_) {
        QWidget* target = typed ? typed : editor;
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        // The target is also the context object, so the connection ends with the widget. The
        // lambda holds a QPointer copy, which turns null if the menu is destroyed while the editor
        // is open.
        connect(target, &QWidget::customContextMenuRequested, target, [menu = menu_, target](const QPoint& at) {
            if (menu)
                menu->exec(target->mapToGlobal(at));
        });
    }
    editor_ = editor;
    return editor;
}

void TAttributeValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Empty text or text that is no whole number gives 0, which is why an untouched editor
        // must not be stored.
        spin->setValue(text.trimmed().toInt());
        // Cleared after setValue, because on a repeated fill the connection from the earlier one
        // would already have set the flag.
        spin->setProperty(kTouchedProperty, false);
        connect(
            spin, &QSpinBox::valueChanged, spin, [spin] { spin->setProperty(kTouchedProperty, true); },
            Qt::UniqueConnection);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        spin->setValue(text.trimmed().toDouble());
        spin->setProperty(kTouchedProperty, false);
        connect(
            spin, &QDoubleSpinBox::valueChanged, spin, [spin] { spin->setProperty(kTouchedProperty, true); },
            Qt::UniqueConnection);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // In an editable box this sets the edit text, so a value that is not among the items is
        // still shown.
        list->setCurrentText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void TAttributeValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (dropping_)
        return;
    QString text;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        if (!spin->property(kTouchedProperty).toBool())
            return;
        text = QString::number(spin->value());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        if (!spin->property(kTouchedProperty).toBool())
            return;
        // Up to 12 significant digits without trailing zeros: 2.5000 is stored as 2.5.
        text = QString::number(spin->value(), 'g', 12);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        text = memo->toPlainText();
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        text = list->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    } else {
        return;
    }
    model->setData(index, text, Qt::EditRole);
}

// Editors take the cell's rectangle. A memo keeps its top, left and width but becomes five rows
// high, at least 100 pixels: a row of 18 gives 100, a row of 24 gives 120.
void TAttributeValueDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const {
    QRect area = option.rect;
    // The memo opens below the cell, several lines high.
    if (KindOf(index) == TAttributeEditorKind::Memo)
        area.setHeight(std::max(area.height() * 5, 100));
    editor->setGeometry(area);
}

bool TAttributeValueDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress && !qobject_cast<QPlainTextEdit*>(editor)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The commit has to come first, since closing lets the view destroy the editor whose
            // value is being read.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Wrapping needs the column width, so the delegate's parent must be the tree view; with another
// parent, or with text that fits on one line, the standard size stands.
QSize TAttributeValueDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto* view = qobject_cast<const QTreeView*>(parent());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!view || text.isEmpty())
        return size;
    const int width = view->columnWidth(index.column()) - 8;
    const QFontMetrics metrics(option.font);
    if (width <= 0 || metrics.horizontalAdvance(text) <= width)
        return size;
    // The huge height leaves the width as the sole limit. Wrapped text 48 pixels high asks for a
    // row of 52, unless the standard hint is already taller.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    size.setHeight(std::max(size.height(), bounds.height() + 4));
    return size;
}

void TAttributeValueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (KindOf(index) != TAttributeEditorKind::CheckBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // A partially checked state counts as no.
    const bool yes = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    PaintYesNoCell(painter, cell, yes, yes ? QStringLiteral("YES") : QString());
}

void TAttributeValueDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Another editor may have been opened before this one is destroyed; its pointer must survive.
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace torvane
