#pragma once
// Help requests of the dialogs. A dialog shows its Help button only while the
// main window's Help command is visible, which it is exactly when the help
// file "Torvane.chm" lies beside the program; without it there is no help to
// show and the buttons stay hidden.
//
// ShowHelpContext hands a context-help request to the application's help
// handler: the installed hook when there is one (tests record the context
// ids through it), else the help file is opened when it exists, else a
// message says it is missing.
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace torvane {

class TImageList;

// The help file beside the program.
inline constexpr const char* kHelpFileName = "Torvane.chm";
// What a help request shows while that file is missing.
inline constexpr const char* kMissingHelpText =
    "Help cannot be shown because the help file \"Torvane.chm\" is not installed beside the program.";

// The main window exists and its Help command is visible.
bool HelpCommandVisible();

// The help request for a context id; without the help file, the message
// above.
void ShowHelpContext(int context);

// Replaces the application's help handler (an empty function restores it);
// answers the previous one.
using THelpContextHook = std::function<void(int context)>;
THelpContextHook SetHelpContextHook(THelpContextHook hook);

// A window part's own help context (0: none), kept on the widget as its
// "HelpContext" property: F1 shows it while the focus is inside the part.
void SetWidgetHelpContext(QWidget& widget, int context);
int WidgetHelpContext(const QWidget& widget);

// The picture of a glyph index from the main window's image list of that
// size (16, 24, 32 or 48); the same picture drawn directly while there is no
// main window or its list is still empty.
QPixmap MainWindowImage(int index, int size);

// What the kit's dialogs and pictures need of the main window, which sets it
// while it exists (an empty host: there is no main window).
struct TMainWindowHost {
    // The window itself: the parent of dialogs opened from it.
    std::function<QWidget*()> Window;
    // Whether the window's Help command is visible.
    std::function<bool()> HelpCommandVisible;
    // The window's image list of that size; null when it has none.
    std::function<TImageList*(int size)> Images;
};
void SetMainWindowHost(TMainWindowHost host);
// The main window; null while there is none.
QWidget* MainWindowWidget();

} // namespace torvane
