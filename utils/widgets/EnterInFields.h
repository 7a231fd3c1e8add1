#pragma once
// Enter is a key for the field it is typed in. A picker, a drop-down, a
// search, a completer or a list takes the name, value or row on Enter and
// keeps the key: it never goes on to press a dialog's default button. Only a
// plain field (a line of text, a number, a date, a check box) hands Enter to
// the dialog's default, and only to a default the dialog was given before it
// was first shown: Qt's own choice of one (the first push button of a dialog
// without a default) never acts, and a dialog without a default of its own
// presses only the push button Enter is typed on.
//
// The rule is installed once for the whole application, so every window,
// edit and list follows it without asking; what it cannot tell from the
// widget's kind is marked (KeepEnterWithin).
class QCoreApplication;
class QWidget;

namespace torvane {

// Installed once, by the program's application object and by the window
// tests'.
void InstallEnterStaysInFields(QCoreApplication& application);

// Enter typed in Widget or in any widget inside it stays there: an edit built
// of plain parts that takes a name or a value on Enter (a picker's edit, a
// search box).
void KeepEnterWithin(QWidget& widget);
// Whether Widget itself is so marked (the walk over the windows finds the
// edits it must try by it).
bool MarkedToKeepEnter(const QWidget& widget);

} // namespace torvane
