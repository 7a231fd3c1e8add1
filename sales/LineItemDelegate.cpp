/*
 * Runs one cell edit of the line grid from opening to release. createEditor builds the editor and
 * tags it with its place, eventFilter holds back keys and focus changes that would end a refused
 * entry, setModelData passes accepted text to the frame, and destroyEditor hands the picker back.
 * Picks and scans take another path: they write the row through the frame, mark the editor as
 * picked and call FinishEdit. The properties set on the editor carry this state between the
 * methods and the key filter.
 */
#include "LineItemDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "sales/LineItemModel.h"
#include "sales/ListSelectFrame.h"
#include "sales/core/ScannerBurst.h"
#include "sales/core/uQBInventory.h"
#include "sales/fClassSelect.h"
#include "sales/fInventorySelect.h"
#include "sales/fTransactionItems.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Both tags hold source model positions, which Refuses passes to the frame. A valid column tag is
// also how eventFilter knows an editor made by createEditor.
constexpr const char* kRowProperty = "lineRow";
constexpr const char* kColumnProperty = "lineColumn";
// A pick or scan wrote the row: the editor's own text is never written.
constexpr const char* kPickedProperty = "linePicked";
// The view let the editor go (it is deleted later).
constexpr const char* kReleasedProperty = "lineReleased";

bool IsPickerColumn(int column) {
    return column == TLineItemModel::ItemNameColumn || column == TLineItemModel::TaxCodeNameColumn ||
           column == TLineItemModel::ClassNameColumn;
}

// An editor of another kind gives an empty string.
QString EditorText(QWidget* editor) {
    if (auto* popup = qobject_cast<TPopupEdit*>(editor))
        return popup->Text();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    return {};
}

// The item picker's keys: every key-up feeds the scanner; Enter acts on its
// key-up only (a scan, else the focused item is chosen), so its key press
// never reaches the drop-down edit.
class TItemPickerKeys : public QObject {
public:
    // The edit owns the filter, while the tree list it watches belongs to the frame's picker and
    // outlives the edit. Qt drops a destroyed filter from the objects it watched, so filters do
    // not pile up from edit to edit.
    TItemPickerKeys(TTransactionItemsFrame* frame, TLineItemDelegate* delegate, TPopupEdit* editor)
        : QObject(editor), frame_(frame), delegate_(delegate), editor_(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (event->type() == QEvent::KeyPress)
            return enter;
        // A held key sends repeated releases; the final one is the key-up that counts.
        if (key->isAutoRepeat())
            return false;
        // Qt's codes for Enter and Shift lie far above 0x80, so they are mapped to the scanner's
        // own constants. The A key passes as 65, while F1 or an arrow becomes -1 and is not fed to
        // the scanner.
        const int code = enter                         ? TScannerBurst::kEnterKey
                         : key->key() == Qt::Key_Shift ? TScannerBurst::kShiftKey
                         : key->key() < 0x80           ? key->key()
                                                       : -1;
        if (code < 0)
            return false;
        // A scan may move the focus, which ends the edit: nothing typed is
        // written over what the scan chose.
        editor_->setProperty(kPickedProperty, true);
        bool scanned = false;
        RunGuarded([&] { scanned = frame_->TrackScannerKey(code); });
        // A key that completes no scan takes the mark back, so text typed into the cell can still
        // be written when the edit ends.
        editor_->setProperty(kPickedProperty, scanned);
        if (scanned) {
            // The scan may have moved on to another row, which ended this edit.
            if (!editor_->property(kReleasedProperty).toBool()) {
                editor_->ClosePopup();
                delegate_->FinishEdit(editor_);
            }
            return true;
        }
        if (!enter)
            return false;
        // With no item selected, Enter is swallowed and the edit stays open.
        if (TQBInventoryItem* item = frame_->InventorySelect()->GetSelectedItem()) {
            editor_->setProperty(kPickedProperty, true);
            editor_->ClosePopup();
            RunGuarded([&] { frame_->ChooseItem(*item); });
            delegate_->FinishEdit(editor_);
        }
        return true;
    }

private:
    TTransactionItemsFrame* frame_;
    TLineItemDelegate* delegate_;
    TPopupEdit* editor_;
};

} // namespace

TLineItemDelegate::TLineItemDelegate(TTransactionItemsFrame* frame) : TCellTextDelegate(frame), frame_(frame) {}

QWidget* TLineItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    // The view's rows may differ from the model's, and the frame is addressed by model row, so the
    // index is mapped before anything is read from it.
    const QModelIndex source = frame_->ItemView()->MapToSource(index);
    QWidget* editor = IsPickerColumn(source.column()) ? CreatePickerEditor(parent, source.row(), source.column())
                                                      : QStyledItemDelegate::createEditor(parent, option, index);
    editor->setProperty(kRowProperty, source.row());
    editor->setProperty(kColumnProperty, source.column());
    return editor;
}

QWidget* TLineItemDelegate::CreatePickerEditor(QWidget* parent, int row, int column) const {
    auto* editor = new TPopupEdit(parent);
    // createEditor is const in Qt's interface but FinishEdit is not, so the callbacks need a
    // non-const pointer.
    auto* self = const_cast<TLineItemDelegate*>(this);
    TTransactionItemsFrame* frame = frame_;
    switch (column) {
    case TLineItemModel::ItemNameColumn: {
        TInventorySelectPage* picker = frame->InventorySelect();
        editor->SetPopupControl(picker);
        editor->SetPopupSizeable(true);
        editor->SetPopupSize({450, 200});
        connect(editor, &TPopupEdit::AboutToPopup, frame, Guarded([frame, row] { frame->PrepareItemDropDown(row); }));
        // Returning nothing keeps "no item selected" apart from an item whose name is empty.
        editor->SetPickGrid(picker->InventoryTreeList(), [picker]() -> std::optional<QString> {
            if (picker->GetSelectedItem() == nullptr)
                return std::nullopt;
            return Q(picker->GetSelectedItemName());
        });
        // Installed after the pick grid's, so it sees the keys first.
        picker->InventoryTreeList()->installEventFilter(new TItemPickerKeys(frame, self, editor));
        // The list follows what is typed into the cell.
        connect(editor->Edit(), &QLineEdit::textEdited, picker,
                [picker](const QString& typed) { picker->FocusItemStartingWith(typed); });
        // The mark comes before the choice, so an edit that ends while the frame is writing the
        // row leaves the typed text unwritten. The edit is finished even when no item is selected.
        connect(editor, &TPopupEdit::Picked, frame, [frame, self, editor, picker] {
            editor->setProperty(kPickedProperty, true);
            RunGuarded([&] {
                if (TQBInventoryItem* item = picker->GetSelectedItem())
                    frame->ChooseItem(*item);
            });
            self->FinishEdit(editor);
        });
        break;
    }
    case TLineItemModel::TaxCodeNameColumn: {
        TTaxCodeSelectFrame* picker = frame->TaxCodeSelect();
        editor->SetPopupControl(picker);
        editor->SetPopupSize({200, 100});
        editor->Edit()->setReadOnly(true);
        connect(editor, &TPopupEdit::AboutToPopup, frame,
                Guarded([frame, row] { frame->PrepareTaxCodeDropDown(row); }));
        editor->SetPickGrid(picker->View(), [picker]() -> std::optional<QString> {
            if (picker->GetSelected() == nullptr)
                return std::nullopt;
            return Q(picker->GetSelectedName());
        });
        // The row captured here is the one the editor was opened on, so the tax code goes there
        // even if the grid's focus has moved; the item picker's ChooseItem is given no row.
        connect(editor, &TPopupEdit::Picked, frame, [frame, self, editor, picker, row] {
            editor->setProperty(kPickedProperty, true);
            RunGuarded([&] { frame->ChooseTaxCode(row, picker->FocusedId()); });
            self->FinishEdit(editor);
        });
        break;
    }
    // Only ClassNameColumn gets here: createEditor calls this method for the three picker columns,
    // and the other two have their own cases.
    default: {
        TClassSelectPage* picker = frame->ClassSelect();
        editor->SetPopupControl(picker);
        editor->SetPopupSize({250, 200});
        editor->Edit()->setReadOnly(true);
        connect(editor, &TPopupEdit::AboutToPopup, frame, Guarded([frame, row] { frame->PrepareClassDropDown(row); }));
        editor->SetPickGrid(picker->ClassTreeList(), [picker]() -> std::optional<QString> {
            if (picker->GetSelectedClassId().empty())
                return std::nullopt;
            return Q(picker->GetSelectedFullName());
        });
        connect(editor, &TPopupEdit::Picked, frame, [frame, self, editor, picker, row] {
            editor->setProperty(kPickedProperty, true);
            RunGuarded([&] { frame->ChooseClass(row, picker->GetSelectedClassId()); });
            self->FinishEdit(editor);
        });
        break;
    }
    }
    return editor;
}

// The edit role gives the plain form of a number: an amount displayed as 1,234.50 is put into the
// editor as 1234.50.
void TLineItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* popup = qobject_cast<TPopupEdit*>(editor))
        popup->SetText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TLineItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const {
    if (editor->property(kPickedProperty).toBool())
        return;
    const QModelIndex source = frame_->ItemView()->MapToSource(index);
    // The pickers' cells change only by a pick; an unchanged cell is left.
    if (source.column() == TLineItemModel::TaxCodeNameColumn || source.column() == TLineItemModel::ClassNameColumn)
        return;
    const QString text = EditorText(editor);
    // Compared with the same edit text that setEditorData loaded, so passing through a cell
    // without changing it never reaches EnterCell.
    if (text == source.data(Qt::EditRole).toString())
        return;
    RunGuarded([&] {
        // A refusal at this point is only recorded, without a dialog; lastError_ is mutable
        // because this method is const.
        if (const auto refused = frame_->EnterCell(source.row(), source.column(), text))
            lastError_ = *refused;
    });
}

void TLineItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    editor->setProperty(kReleasedProperty, true);
    // The picker is the frame's: it goes back before the edit is freed.
    if (auto* popup = qobject_cast<TPopupEdit*>(editor)) {
        if (QWidget* picker = popup->PopupControl()) {
            popup->SetPopupControl(nullptr);
            picker->hide();
            picker->setParent(frame_);
        }
        if (popup->Popup()->isVisible())
            popup->ClosePopup();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Only closeEditor is emitted, not commitData, and NoHint keeps the view from opening a
// neighbouring cell.
void TLineItemDelegate::FinishEdit(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::NoHint); }

// Asks the frame about the editor's current text. The error box takes the focus away, which sends
// a FocusOut back through eventFilter; showingError_ stays set until the box closes, so that event
// neither validates again nor opens a second box.
bool TLineItemDelegate::Refuses(QWidget* editor, bool show) {
    const int row = editor->property(kRowProperty).toInt();
    const int column = editor->property(kColumnProperty).toInt();
    const auto refused = frame_->ValidateEntry(row, column, EditorText(editor));
    if (!refused)
        return false;
    lastError_ = *refused;
    if (show && !showingError_) {
        showingError_ = true;
        MessageDlg(*refused, TMsgDlgType::mtError, tcbOk, editor);
        showingError_ = false;
        editor->setFocus();
    }
    return true;
}

bool TLineItemDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && editor->property(kColumnProperty).isValid()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool commits =
                key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            // Returning true keeps the key from the base class, which would commit the text and
            // close the editor. Escape is not among the checked keys, so a refused entry can still
            // be abandoned.
            if (commits && Refuses(editor, true))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving a refused entry keeps it in edit; the error shows on
            // Enter or Tab, never while a dialog takes the focus.
            if (!showingError_ && Refuses(editor, false))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace torvane
