#pragma once
// Helpers many forms and pages share: the standard set-up of every grid, one
// shared pop-up menu per grid, the edit commands for the focused grid cell,
// and the Windows version and feature questions as this platform answers
// them.
#include <string>

class QWidget;

namespace torvane {

class TGridView;
class TGridPopupMenu;

// The standard options: locale-aware sorting; the empty text "There are no
// items to show in this view."; no group-by box; horizontal grid lines only;
// row separator width 0; the grid's shared pop-up menu; incremental search;
// appending, deleting, editing and inserting rows exactly when AllowEditing.
void SetupGridView(TGridView* view, bool allowEditing);

// The pop-up menu attached to Grid, created on first request and kept in a
// list; a menu is freed with its grid (the rest at program end).
TGridPopupMenu* GetGridPopupMenu(TGridView* grid);
int GridPopupMenuCount();

// Edit commands for the focused grid cell. A grid counts when it (or its
// viewport) has the application's focus.
TGridView* GetActiveGridView();
// The focused row's focused column as displayed; empty without one.
std::string GetFocusedCellText(TGridView* view);
std::string GetActiveGridText();
bool GridCanCopy(); // the trimmed focused-cell text is not empty
void GridCopy();    // the focused cell's display text onto the clipboard
bool GridCanCut();
bool GridCanPaste();
bool GridCanDelete();
bool GridCanUndo();
bool GridCanRedo();
bool GridCanSelectAll();
void GridCut();
void GridPaste();
void GridDelete();
void GridUndo();
void GridRedo();
void GridSelectAll();

// The Windows questions. This platform is a current system: Vista or later
// is true, user account control is false; desktop composition is whatever
// the window system reports (Wayland always composes; on X11 a compositing
// manager must own the screen's compositing selection; offscreen false).
bool IsWindowsVistaOrLater();
bool IsUACEnabled();
bool IsDwmCompositionEnabled();

// Upgrades a form's font to "Segoe UI", one point larger, when it does not
// use it yet and the font is installed; otherwise changes nothing.
void SetVistaFont(QWidget* form);
// The same with the font's availability given (for tests).
void SetVistaFont(QWidget* form, bool fontInstalled);
bool IsFontInstalled(const std::string& family);

} // namespace torvane
