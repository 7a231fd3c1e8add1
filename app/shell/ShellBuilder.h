#pragma once
// TShellBuilder: turns what the application and the features contributed
// (app/shell/Modules.h) into the main window's components: its commands,
// menus, ribbon, docked bars (ShellCommandBars.cpp), and its panels,
// navigation bar, Common Tasks links and status bars (ShellPanels.cpp).
// The main window calls it once while it is being built and keeps what it
// made; the window itself only hosts (pages, navigators, messages, state).
#include <string>

class QMenu;
class QWidget;

namespace torvane {

class TMainForm;
class TRibbonGroup;
struct TRibbonGroupContribution;

// The design width of the navigation bar.
inline constexpr int kNavBarDesignWidth = 233;
// The narrowest the user may make it, when its open group needs no more.
inline constexpr int kNavBarMinimumWidth = 140;

class TShellBuilder {
public:
    // In this order: the commands first (everything else places them).
    static void BuildActions(TMainForm& form);
    static void BuildMenus(TMainForm& form);
    static void BuildRibbon(TMainForm& form);
    static void BuildPanels(TMainForm& form);
    static void BuildStatusBars(TMainForm& form);
    static void BuildDockedBars(TMainForm& form);

    // The shell's own ribbon group with controls beside its commands.
    static void BuildNavigationRibbonGroup(TMainForm& form, TRibbonGroup& group);

private:
    static void BuildApplicationMenu(TMainForm& form);
    static void BuildRibbonGroup(TMainForm& form, QWidget& tab, const TRibbonGroupContribution& group);
    // The window's drop-down menu of that object name, made on first use.
    static QMenu* PopupMenu(TMainForm& form, const std::string& name);
    static void BuildNavigationBar(TMainForm& form);
    static void BuildTaskLinks(TMainForm& form);
};

} // namespace torvane
