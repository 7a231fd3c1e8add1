/*
 * Carries out clipboard, undo and selection commands on a given widget or on the one with the
 * focus, and tells beforehand whether each would apply. EditorOf turns the widget into a TEditor,
 * looking inside editable combo boxes and spin boxes, and the queries and commands work on that. A
 * line edit whose echo mode is not Normal counts as secret: its text is not returned, and cutting
 * and copying are reported as unavailable. The forms without an argument pass on ActiveControl.
 */
#include "kbxEditFuncs.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace torvane {

namespace {

// The editor behind a widget: at most one of the three is set.
struct TEditor {
    // The pointers are borrowed from the widgets, so a TEditor is made anew in each call and not
    // kept.
    QLineEdit* Line = nullptr;
    QTextEdit* Text = nullptr;
    QPlainTextEdit* Plain = nullptr;
    explicit operator bool() const { return Line || Text || Plain; }

    // Runs action on whichever editor is set (the three share the names of
    // their edit slots); nothing when none is.
    template <class Action> void Apply(Action action) const {
        // The three classes share no base that declares these slots, so action has to be a generic
        // lambda, compiled once for each class.
        if (Line)
            action(*Line);
        else if (Text)
            action(*Text);
        else if (Plain)
            action(*Plain);
    }
};

// A combo box that is not editable gives an empty TEditor, so the edit commands pass it by. A spin
// box keeps its lineEdit() protected, which is why the line edit is searched for among its direct
// children.
TEditor EditorOf(QWidget* control) {
    TEditor editor;
    if (!control)
        return editor;
    if (auto* line = qobject_cast<QLineEdit*>(control))
        editor.Line = line;
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        editor.Text = text;
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        editor.Plain = plain;
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        editor.Line = combo->isEditable() ? combo->lineEdit() : nullptr;
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        editor.Line = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return editor;
}

// Covers password fields and also fields that echo nothing or echo only while being edited.
bool IsSecret(const TEditor& editor) { return editor.Line && editor.Line->echoMode() != QLineEdit::Normal; }

QString RawText(const TEditor& editor) {
    if (editor.Line)
        return editor.Line->text();
    if (editor.Text)
        return editor.Text->toPlainText();
    if (editor.Plain)
        return editor.Plain->toPlainText();
    return {};
}

// Start and end of the selection, or of the caret when nothing is selected.
bool SelectionRange(const TEditor& editor, int& start, int& end) {
    // With "ell" selected in "hello" the range is 1 to 4; with only a caret after the "h" it is 1
    // to 1. The false result sets a missing editor apart from an empty selection.
    if (editor.Line) {
        if (editor.Line->hasSelectedText()) {
            start = editor.Line->selectionStart();
            end = editor.Line->selectionEnd();
        } else {
            start = end = editor.Line->cursorPosition();
        }
    } else if (editor.Text || editor.Plain) {
        const QTextCursor cursor = editor.Text ? editor.Text->textCursor() : editor.Plain->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    } else {
        return false;
    }
    return 0 <= start && start <= end;
}

QString RawSelText(const TEditor& editor) {
    int start = 0;
    int end = 0;
    if (!SelectionRange(editor, start, end) || end == start)
        return {};
    // Cut out of the plain text, which has one character per document position, so the offsets
    // match. QTextCursor::selectedText would give U+2029 between paragraphs where this gives a
    // line feed.
    return RawText(editor).mid(start, end - start);
}

// False also when there is no editor, so this alone does not mean that text can be changed;
// Writable tests both.
bool ReadOnly(const TEditor& editor) {
    if (editor.Line)
        return editor.Line->isReadOnly();
    if (editor.Text)
        return editor.Text->isReadOnly();
    if (editor.Plain)
        return editor.Plain->isReadOnly();
    return false;
}

bool Writable(const TEditor& editor) { return editor && !ReadOnly(editor); }

// Null for a line edit, and for a text editor whose undo history is switched off.
QTextDocument* DocumentOf(const TEditor& editor) {
    if (editor.Text)
        return editor.Text->isUndoRedoEnabled() ? editor.Text->document() : nullptr;
    if (editor.Plain)
        return editor.Plain->isUndoRedoEnabled() ? editor.Plain->document() : nullptr;
    return nullptr;
}

// Whether a writable editor can undo (or redo, by the getters given): a line
// edit answers itself, a text editor through its document.
bool HistoryStepAvailable(const TEditor& editor, bool (QLineEdit::*lineCan)() const,
                          bool (QTextDocument::*documentCan)() const) {
    // A read-only editor reports no step even if its history holds some, in keeping with UndoEdit
    // and RedoEdit, which leave it alone.
    if (!Writable(editor))
        return false;
    if (editor.Line)
        return (editor.Line->*lineCan)();
    const QTextDocument* document = DocumentOf(editor);
    return document && (document->*documentCan)();
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

QWidget* ActiveControl() { return QApplication::focusWidget(); }

std::string GetControlText(QWidget* control) {
    const TEditor editor = EditorOf(control);
    // Must come before the general branch below, which would hand out the text of a secret field.
    if (IsSecret(editor))
        return {};
    if (editor)
        return ToUtf8(RawText(editor));
    if (!control)
        return {};
    // Only combo boxes that are not editable get here; an editable one was answered through its
    // line edit.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return ToUtf8(combo->currentText());
    // Buttons, labels and other widgets with a caption.
    const QVariant text = control->property("text");
    // A widget without such a property gives an invalid value, and so an empty string.
    return text.typeId() == QMetaType::QString ? ToUtf8(text.toString()) : std::string();
}

// Positions and lengths count UTF-16 units and do not index the UTF-8 string GetControlText
// returns: "é" is one unit here but two bytes there. Without an editor the answer is -1, since 0
// is a valid position.
int GetControlSelStart(QWidget* control) {
    int start = 0;
    int end = 0;
    return SelectionRange(EditorOf(control), start, end) ? start : -1;
}

int GetControlSelLength(QWidget* control) {
    int start = 0;
    int end = 0;
    return SelectionRange(EditorOf(control), start, end) ? end - start : -1;
}

std::string GetControlSelText(QWidget* control) {
    const TEditor editor = EditorOf(control);
    return IsSecret(editor) ? std::string() : ToUtf8(RawSelText(editor));
}

bool IsEditControl(QWidget* control) { return bool(EditorOf(control)); }

bool IsReadOnlyControl(QWidget* control) { return ReadOnly(EditorOf(control)); }

bool HasSelection(QWidget* control) {
    int start = 0;
    int end = 0;
    return SelectionRange(EditorOf(control), start, end) && end > start;
}

// Cutting would put the text on the clipboard, so a secret field is refused here, whereas
// CanDelete allows it because deleting reveals nothing.
bool CanCut(QWidget* control) {
    return HasSelection(control) && !IsReadOnlyControl(control) && !IsSecret(EditorOf(control));
}

bool CanCopy(QWidget* control) { return HasSelection(control) && !IsSecret(EditorOf(control)); }

namespace {

// Whether the clipboard holds text. Asking the clipboard is a round trip to
// the display server, and the command updates ask several times a second, so
// the answer is kept until the clipboard reports a change (its own or another
// program's).
bool ClipboardHasText() {
    static QPointer<QClipboard> watched;
    static bool hasText = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // True on the first call, and again if the clipboard object was replaced, since the QPointer
    // turns null when its object is destroyed.
    if (watched != clipboard) {
        const auto read = [clipboard] {
            const QMimeData* data = clipboard->mimeData();
            hasText = data && data->hasText();
        };
        // The clipboard is also the context object, so the connection ends together with it.
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, read);
        watched = clipboard;
        // dataChanged reports later changes only, so what the clipboard holds now has to be read
        // once by hand.
        read();
    }
    return hasText;
}

} // namespace

// The editor is tested first, so the clipboard is neither asked nor watched until a writable
// editor needs the answer.
bool CanPaste(QWidget* control) { return Writable(EditorOf(control)) && ClipboardHasText(); }

bool CanDelete(QWidget* control) { return HasSelection(control) && !IsReadOnlyControl(control); }

bool CanUndo(QWidget* control) {
    return HistoryStepAvailable(EditorOf(control), &QLineEdit::isUndoAvailable, &QTextDocument::isUndoAvailable);
}

bool CanRedo(QWidget* control) {
    return HistoryStepAvailable(EditorOf(control), &QLineEdit::isRedoAvailable, &QTextDocument::isRedoAvailable);
}

bool CanSelectAll(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (!editor)
        return false;
    const QString text = RawText(editor);
    // Also false when everything is selected already, as the command would then change nothing.
    return !text.isEmpty() && text != RawSelText(editor);
}

void CutSelection(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (Writable(editor))
        editor.Apply([](auto& edit) { edit.cut(); });
}

// Copying changes no text, so read-only editors are served too.
void CopySelection(QWidget* control) {
    EditorOf(control).Apply([](auto& edit) { edit.copy(); });
}

void PasteText(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (Writable(editor))
        editor.Apply([](auto& edit) { edit.paste(); });
}

void DeleteSelection(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (!Writable(editor))
        return;
    if (editor.Line) {
        // Without a selection, del() would delete the character after the caret.
        if (editor.Line->hasSelectedText())
            editor.Line->del();
    } else {
        // textCursor() returns a copy. Removing the text through it changes the document, and
        // setting it back gives the editor the collapsed cursor. With nothing selected the removal
        // does nothing.
        QTextCursor cursor = editor.Text ? editor.Text->textCursor() : editor.Plain->textCursor();
        cursor.removeSelectedText();
        if (editor.Text)
            editor.Text->setTextCursor(cursor);
        else
            editor.Plain->setTextCursor(cursor);
    }
}

// Undoing changes the text, so a read-only editor is left as it is.
void UndoEdit(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (Writable(editor))
        editor.Apply([](auto& edit) { edit.undo(); });
}

void RedoEdit(QWidget* control) {
    const TEditor editor = EditorOf(control);
    if (Writable(editor))
        editor.Apply([](auto& edit) { edit.redo(); });
}

void SelectAllText(QWidget* control) {
    EditorOf(control).Apply([](auto& edit) { edit.selectAll(); });
}

// The focus is looked up at each call. With no focused widget the pointer is null, EditorOf
// returns an empty TEditor, and so the tests answer false, the commands do nothing and the text is
// empty.
bool CanCut() { return CanCut(ActiveControl()); }
bool CanCopy() { return CanCopy(ActiveControl()); }
bool CanPaste() { return CanPaste(ActiveControl()); }
bool CanDelete() { return CanDelete(ActiveControl()); }
bool CanUndo() { return CanUndo(ActiveControl()); }
bool CanRedo() { return CanRedo(ActiveControl()); }
bool CanSelectAll() { return CanSelectAll(ActiveControl()); }

void CutSelection() { CutSelection(ActiveControl()); }
void CopySelection() { CopySelection(ActiveControl()); }
void PasteText() { PasteText(ActiveControl()); }
void DeleteSelection() { DeleteSelection(ActiveControl()); }
void UndoEdit() { UndoEdit(ActiveControl()); }
void RedoEdit() { RedoEdit(ActiveControl()); }
void SelectAllText() { SelectAllText(ActiveControl()); }

std::string GetActiveControlText() { return GetControlText(ActiveControl()); }

} // namespace torvane
