/*
 * Checks the free functions that ask what can be done to a text control, carry out those edits,
 * and read its text and selection. The earlier tests pass the control in, several of them
 * comparing seven yes/no answers at once as a TCan; the last one uses the forms without an
 * argument, which work on the focused control. The clipboard is shared by the whole process, so a
 * test that depends on it puts known content there first, and a cut or copy replaces what later
 * steps would paste.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/WidgetShot.h"
#include "utils/widgets/kbxEditFuncs.h"

using namespace torvane;

namespace {

// The Can... answers for one control, in one comparable value.
struct TCan {
    // The order matters: Answers, ActiveAnswers and the expected values in the tests fill these by
    // position, so a reordering would compile and silently compare the wrong answers.
    bool Cut, Copy, Paste, Delete, Undo, Redo, SelectAll;
    bool operator==(const TCan&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints both values with it when
// EXPECT_EQ fails; without it the failure would not name the answers that differ.
std::ostream& operator<<(std::ostream& out, const TCan& c) {
    return out << "cut " << c.Cut << " copy " << c.Copy << " paste " << c.Paste << " delete " << c.Delete << " undo "
               << c.Undo << " redo " << c.Redo << " selectAll " << c.SelectAll;
}

TCan Answers(QWidget* control) {
    return {CanCut(control),  CanCopy(control), CanPaste(control),    CanDelete(control),
            CanUndo(control), CanRedo(control), CanSelectAll(control)};
}

TCan ActiveAnswers() { return {CanCut(), CanCopy(), CanPaste(), CanDelete(), CanUndo(), CanRedo(), CanSelectAll()}; }

void PutTextOnClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Leaves the clipboard with image data and no text, which tells "not empty" apart from "can be
// pasted into an editor".
void PutPictureOnClipboard() {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto* data = new QMimeData;
    data->setImageData(picture);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Types text into a line edit as a user would (so there is something to undo).
void TypeInto(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    // insert() is recorded in the undo history, whereas setText() clears that history and would
    // leave nothing to undo.
    edit.insert(text);
}

} // namespace

TEST(EditFuncs, LineEditWithAPartialSelection) {
    QLineEdit edit;
    edit.setText("abc");
    // One character from position 1 of "abc" selects "b". Undo and redo are expected false below
    // because setText() starts with an empty history, and select all is true because two
    // characters are still unselected.
    edit.setSelection(1, 1);
    PutTextOnClipboard("x");
    EXPECT_EQ(GetControlSelText(&edit), "b");
    EXPECT_EQ(GetControlSelStart(&edit), 1);
    EXPECT_EQ(GetControlSelLength(&edit), 1);
    EXPECT_EQ(GetControlText(&edit), "abc");
    EXPECT_EQ(Answers(&edit), (TCan{true, true, true, true, false, false, true}));

    edit.selectAll();
    EXPECT_FALSE(CanSelectAll(&edit)) << "whole text selected";
    edit.deselect();
    EXPECT_TRUE(CanSelectAll(&edit)) << "nothing selected";
    EXPECT_EQ(GetControlSelLength(&edit), 0);
    EXPECT_EQ(GetControlSelStart(&edit), edit.cursorPosition()) << "no selection: the caret";

    edit.clear();
    EXPECT_FALSE(CanSelectAll(&edit)) << "empty";
    EXPECT_FALSE(CanCopy(&edit));
    // Pasting needs no text in the control, just text on the clipboard, which still holds "x".
    EXPECT_TRUE(CanPaste(&edit));
}

TEST(EditFuncs, ReadOnlyEditorsCanOnlyCopy) {
    // With text on the clipboard, a false paste answer below must come from the read-only state
    // and not from an empty clipboard.
    PutTextOnClipboard("x");
    QLineEdit line;
    QTextEdit text;
    QPlainTextEdit plain;
    QSpinBox spin;
    line.setText("abcdef");
    line.setSelection(1, 3);
    line.setReadOnly(true);
    text.setPlainText("abcdef");
    text.selectAll();
    text.setReadOnly(true);
    plain.setPlainText("abcdef");
    QTextCursor cursor = plain.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection of "cd" (positions 2 to 4) reaches the editor
    // only when the cursor is set back.
    plain.setTextCursor(cursor);
    plain.setReadOnly(true);
    spin.setValue(42);
    spin.selectAll();
    spin.setReadOnly(true);

    for (QWidget* w : std::initializer_list<QWidget*>{&line, &text, &plain, &spin}) {
        EXPECT_TRUE(IsReadOnlyControl(w)) << w->metaObject()->className();
        const TCan can = Answers(w);
        EXPECT_TRUE(can.Copy) << w->metaObject()->className();
        // SelectAll is left out because the answer differs by control: line and plain hold partial
        // selections, text and spin are fully selected.
        EXPECT_FALSE(can.Cut || can.Paste || can.Delete || can.Undo || can.Redo) << w->metaObject()->className();
    }

    // The commands leave a read-only text alone.
    CutSelection(&line);
    // "bcd" is still selected here, so a delete that ignored the read-only state would leave
    // "aef".
    DeleteSelection(&line);
    PasteText(&line);
    DeleteSelection(&text);
    EXPECT_EQ(line.text(), "abcdef");
    EXPECT_EQ(text.toPlainText(), "abcdef");
}

TEST(EditFuncs, CommandsActOnEveryKindOfEditor) {
    QLineEdit line;
    QTextEdit text;
    QPlainTextEdit plain;
    QComboBox combo;
    combo.setEditable(true);
    QSpinBox spin;
    // A spin box stops at 99 by default and would clamp the 1234 set below.
    spin.setRange(0, 99999);

    // Select all, copy, paste and delete through the same calls everywhere.
    line.setText("one two");
    text.setPlainText("one two");
    plain.setPlainText("one two");
    combo.setEditText("one two");
    spin.setValue(1234);
    for (QWidget* w : std::initializer_list<QWidget*>{&line, &text, &plain, &combo, &spin}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(IsEditControl(w));
        EXPECT_FALSE(IsReadOnlyControl(w));
        // Taken from the control instead of written out, since the spin box holds "1234" and the
        // others "one two".
        const std::string whole = GetControlText(w);
        ASSERT_TRUE(CanSelectAll(w));
        SelectAllText(w);
        EXPECT_FALSE(CanSelectAll(w));
        EXPECT_EQ(GetControlSelText(w), whole);
        ASSERT_TRUE(CanCopy(w));
        CopySelection(w);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), whole);
        ASSERT_TRUE(CanDelete(w));
        // Relies on the selection surviving the copy: everything is still selected, so the delete
        // empties the control and the paste then restores exactly what was copied.
        DeleteSelection(w);
        EXPECT_EQ(GetControlText(w), "");
        ASSERT_TRUE(CanPaste(w));
        PasteText(w);
        EXPECT_EQ(GetControlText(w), whole);
    }

    // Cut, undo and redo.
    QLineEdit edit;
    TypeInto(edit, "hello world");
    // Six characters from position 5 are " world" with its leading space, so the cut leaves
    // "hello".
    edit.setSelection(5, 6);
    ASSERT_TRUE(CanCut(&edit));
    CutSelection(&edit);
    EXPECT_EQ(edit.text(), "hello");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " world");
    ASSERT_TRUE(CanUndo(&edit));
    EXPECT_FALSE(CanRedo(&edit));
    UndoEdit(&edit);
    EXPECT_EQ(edit.text(), "hello world");
    ASSERT_TRUE(CanRedo(&edit));
    RedoEdit(&edit);
    EXPECT_EQ(edit.text(), "hello");

    QTextEdit memo;
    memo.setPlainText("first line\nsecond line");
    QTextCursor cursor = memo.textCursor();
    // "first line" takes positions 0 to 9 and the line break 10, so "second" runs from 11 up to
    // 17. The space after it is not selected and stays at the start of the second line.
    cursor.setPosition(11);
    cursor.setPosition(17, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    EXPECT_EQ(GetControlSelText(&memo), "second");
    EXPECT_EQ(GetControlSelStart(&memo), 11);
    CutSelection(&memo);
    EXPECT_EQ(memo.toPlainText(), "first line\n line");
    // setPlainText() resets the history, so the cut is the one step that can be undone here.
    ASSERT_TRUE(CanUndo(&memo));
    UndoEdit(&memo);
    EXPECT_EQ(memo.toPlainText(), "first line\nsecond line");
    EXPECT_TRUE(CanRedo(&memo));
}

TEST(EditFuncs, ClipboardMustHoldTextToPaste) {
    QLineEdit edit;
    PutTextOnClipboard("pasted");
    EXPECT_TRUE(CanPaste(&edit));
    PutPictureOnClipboard();
    EXPECT_FALSE(CanPaste(&edit));
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(CanPaste(&edit));
}

TEST(EditFuncs, WidgetsThatAreNotEditorsAnswerFalse) {
    PutTextOnClipboard("x");
    QPushButton button("Find");
    QComboBox list; // not editable: a drop-down list
    list.addItems({"Alpha", "Beta"});
    for (QWidget* w : std::initializer_list<QWidget*>{&button, &list, static_cast<QWidget*>(nullptr)}) {
        EXPECT_EQ(Answers(w), (TCan{false, false, false, false, false, false, false}))
            << (w ? w->metaObject()->className() : "no control");
        EXPECT_FALSE(IsEditControl(w));
        // -1 means "not an editor"; an editor without a selection gives its caret position and a
        // length of 0 instead.
        EXPECT_EQ(GetControlSelStart(w), -1);
        EXPECT_EQ(GetControlSelLength(w), -1);
        EXPECT_EQ(GetControlSelText(w), "");
        // The commands must simply return for these controls, the null one included. The text
        // checks after the loop also show that the button's caption and the list's choice were
        // left alone.
        SelectAllText(w);
        PasteText(w);
        CutSelection(w);
    }
    EXPECT_EQ(GetControlText(&button), "Find") << "a caption is the control's text";
    // A combo box makes the first item added to it current, hence "Alpha".
    EXPECT_EQ(GetControlText(&list), "Alpha");
    EXPECT_EQ(GetControlText(nullptr), "");
}

TEST(EditFuncs, PasswordTextIsNeverHandedOut) {
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    password.setText("s3cret");
    // With everything selected, the refusals below can only be due to the echo mode, not to a
    // missing selection.
    password.selectAll();
    PutTextOnClipboard("before");
    EXPECT_EQ(GetControlText(&password), "");
    EXPECT_EQ(GetControlSelText(&password), "");
    EXPECT_FALSE(CanCopy(&password));
    EXPECT_FALSE(CanCut(&password));
    // Deleting and pasting stay allowed because neither gives the hidden text away.
    EXPECT_TRUE(CanDelete(&password));
    EXPECT_TRUE(CanPaste(&password));
    // Called although CanCopy is false: the command must refuse by itself and leave the clipboard
    // as it was.
    CopySelection(&password);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST(EditFuncs, ActiveControlFormsFollowTheFocus) {
    QWidget window;
    // The layout belongs to the window, and the widgets added to it become the window's children,
    // so they are deleted with it.
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit("abc");
    auto* browser = new QTextBrowser;
    browser->setPlainText("read only text");
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setEditText("combo text");
    auto* button = new QPushButton("Go");
    layout->addWidget(edit);
    layout->addWidget(browser);
    layout->addWidget(combo);
    layout->addWidget(button);
    PutTextOnClipboard("x");

    // No active control: every test false, commands do nothing, text empty.
    window.hide();
    EXPECT_EQ(ActiveAnswers(), (TCan{false, false, false, false, false, false, false}));
    EXPECT_EQ(GetActiveControlText(), "");
    SelectAllText();
    CutSelection();

    ASSERT_TRUE(test::ShowAndActivate(window));
    edit->setFocus();
    // Focus may arrive through the event loop, so each step waits until ActiveControl reports the
    // change before asking anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveControl() == edit; }));
    edit->setSelection(1, 1);
    EXPECT_EQ(ActiveAnswers(), (TCan{true, true, true, true, false, false, true}));
    EXPECT_EQ(GetActiveControlText(), "abc");
    CutSelection();
    EXPECT_EQ(edit->text(), "ac");
    ASSERT_TRUE(CanUndo());
    UndoEdit();
    EXPECT_EQ(edit->text(), "abc");

    browser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveControl() == browser; }));
    SelectAllText();
    // Select all is false because the line above has already selected everything; copy is the one
    // command a read-only view with a selection offers.
    EXPECT_EQ(ActiveAnswers(), (TCan{false, true, false, false, false, false, false}));
    EXPECT_EQ(GetActiveControlText(), "read only text");

    combo->setFocus();
    // Waits for the browser to lose the focus instead of naming the new control, so the test holds
    // whether the combo box or its inner line edit is reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveControl() != browser; }));
    combo->lineEdit()->setSelection(0, 5);
    EXPECT_TRUE(CanCopy());
    EXPECT_EQ(GetControlSelText(ActiveControl()), "combo");
    EXPECT_EQ(GetActiveControlText(), "combo text");

    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveControl() == button; }));
    EXPECT_EQ(ActiveAnswers(), (TCan{false, false, false, false, false, false, false}));
    EXPECT_EQ(GetActiveControlText(), "Go");
}
