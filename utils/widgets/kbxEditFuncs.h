#pragma once
// Clipboard and editing commands (cut, copy, paste, delete, undo, redo, select
// all) and the tests that enable them, for the focused editor: line edits,
// text edits (rich text and browsers included), plain text edits, editable
// combo boxes and spin boxes (through their line edit). Any other widget is
// not an editor: every test answers false for it and every command leaves it
// alone.
//
// Each test and command comes in two forms: one for a given widget and one
// for the active control (the focus widget of the active window); the latter
// answers false, does nothing or gives an empty text when there is none.
//
// The commands do not test their own condition; callers test the matching
// Can... function first. Whatever they do, they never change the text of a
// read-only editor.
//
// Texts are UTF-8; selection positions count UTF-16 units of the editor's
// plain text. The text of a password field (a line edit that hides what is
// typed) is never handed out, and it cannot be cut or copied.
#include <string>

class QWidget;

namespace torvane {

// The focus widget of the active window, or nullptr.
QWidget* ActiveControl();

// Building blocks.
std::string GetControlText(QWidget* control);
int GetControlSelStart(QWidget* control);  // -1 when there is no valid selection
int GetControlSelLength(QWidget* control); // -1 when there is no valid selection
std::string GetControlSelText(QWidget* control);
bool IsEditControl(QWidget* control);
bool IsReadOnlyControl(QWidget* control);
bool HasSelection(QWidget* control);

bool CanCut(QWidget* control);
bool CanCopy(QWidget* control);
bool CanPaste(QWidget* control);
bool CanDelete(QWidget* control);
bool CanUndo(QWidget* control);
bool CanRedo(QWidget* control);
bool CanSelectAll(QWidget* control);

void CutSelection(QWidget* control);
void CopySelection(QWidget* control);
void PasteText(QWidget* control);
void DeleteSelection(QWidget* control);
void UndoEdit(QWidget* control);
void RedoEdit(QWidget* control);
void SelectAllText(QWidget* control);

bool CanCut();
bool CanCopy();
bool CanPaste();
bool CanDelete();
bool CanUndo();
bool CanRedo();
bool CanSelectAll();

void CutSelection();
void CopySelection();
void PasteText();
void DeleteSelection();
void UndoEdit();
void RedoEdit();
void SelectAllText();

// The whole text of the active control (what the translation command sends).
std::string GetActiveControlText();

} // namespace torvane
