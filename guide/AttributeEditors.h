#pragma once
// The value editors of the attribute sheet: which editor an attribute type
// gets (check box, whole or decimal number, pop-up memo, picture link, pick
// list or text), and the item delegate that opens them in the value column
// of the sheet's tree. Text typed into the text editors turns upper case.
#include "utils/widgets/CellTextDelegate.h"
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <string>

namespace torvane {

class ThvAttributeType;

enum class TAttributeEditorKind { Text, CheckBox, Integer, Float, Memo, ImageLink, PickList };

// The editor of an attribute of that type (null: no type found). The memo
// editor is only for users with the local right.
TAttributeEditorKind AttributeEditorKind(const ThvAttributeType* type, bool canLocal);
// Whether a user with these rights may change a value in that editor.
bool AttributeEditorEditable(TAttributeEditorKind kind, bool canEdit, bool canLocal);

// The roles of the value column the delegate reads.
inline constexpr int kEditorKindRole = Qt::UserRole + 10; // int(TAttributeEditorKind)
inline constexpr int kPickItemsRole = Qt::UserRole + 11;  // QStringList

// Turns lower-case ASCII letters typed into a widget to upper case.
class TUpperCaseTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TAttributeValueDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    explicit TAttributeValueDelegate(QObject* parent = nullptr);

    // The pop-up menu every editor shows (not owned; null: the editor's own).
    void SetEditorMenu(QMenu* menu) { menu_ = menu; }
    // The open editor; null when none.
    QWidget* ActiveEditor() const { return editor_; }
    // Closes the open editor without storing what it holds.
    void DropEditor();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // A yes/no value shows a drawn box with a check mark and the word "YES"
    // when ticked, the empty box otherwise.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A long value wraps at the column's width and the row grows with it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Enter stores the value and moves to the next row's value (in the memo
    // it starts a new line).
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    QPointer<QMenu> menu_;
    mutable QPointer<QWidget> editor_;
    bool dropping_ = false;
};

} // namespace torvane
