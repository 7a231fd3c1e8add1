#pragma once
// How a feature plugs into the shell. A feature folder has one Register...
// function that the program calls at start; it contributes here its pages,
// navigation groups with their navigator frames, commands with their places
// on the ribbon, in the menus and among the Common Tasks links, options
// panels (app/options/OptionsPanels.h), post-start checks
// (app/core/PostStartChecks.h) and hooks into the main window's steps. The
// main window and the options dialog build themselves from what was
// contributed; they hold no table of features.
//
// Every contribution is keyed by its name: contributing the same name again
// replaces the earlier one, so a Register... function may run more than once
// (tests do). Lists come out sorted by Order, ties in contribution order.
#include <QMetaObject>
#include <functional>
#include <string>
#include <vector>

#include "app/core/PostStartChecks.h"
#include "app/options/OptionsPanels.h"
#include "app/shell/fBase.h"

class QAction;
class QToolBar;

namespace torvane {

class TMainForm;
class TRibbonGroup;

// Every field of a contribution has an initialiser, so a contribution lists
// only its leading fields without a missing-initialiser warning.

// A page the main window hosts (one per class, in a tab whose tab is never
// shown). Pages are known by class name: a class of the same name stands in
// for the contributed one (tests do that).
struct TPageContribution {
    TPageClass PageClass = nullptr; // PageClassOf<T>()
    std::string Caption{};          // tab caption ("THomePage": the short title + " Home")
    int ImageIndex = -1;
    int Order = 0;
};

// A group of the navigation bar and the navigator frame it holds.
struct TNavigationGroupContribution {
    std::string Name{};       // "VehiclesGroup"
    std::string Caption{};    // "Vehicles"
    int ImageIndex = -1;      // large image
    std::string FrameClass{}; // registered navigator frame class; empty: a group of links
    std::string FrameName{};  // object name of the frame
    int Order = 0;
};

// A command: one QAction of the main window, named Name.
struct TCommandContribution {
    std::string Name{};     // "PrintAction"
    std::string Caption{};  // "&Print"; "&" marks the accelerator; the hint is made from it
    std::string Shortcut{}; // portable key text ("Ctrl+P"); empty: none
    int ImageIndex = -1;
    std::string Category{}; // bar category ("File", "Edit", ...)
    bool Sales = false;     // belongs to the sales action list
    bool Checkable = false;
    int Order = 0;
    // The caption the main window sets once the titles are known (empty:
    // the caption stays).
    std::string ShownCaption{};
    // Effect and enabling rule; either may be empty. The window runs them
    // guarded: what they throw goes to the exception handlers.
    std::function<void(TMainForm& form)> Execute{};
    std::function<void(TMainForm& form, QAction& action)> Update{};
    // A web page shown in the program may run the command by a link
    // ("<Name>.Execute"): only commands that open a page or an area, select
    // or browse vehicles or check for updates; and by InternalLink
    // ("VEHICLE_SELECTION.INTERNAL") when one is given.
    bool WebPageMayRun = false;
    std::string InternalLink{};
};

// The command, marked as one a web page may run (and by InternalLink).
inline TCommandContribution WebPageCommand(TCommandContribution command, std::string internalLink = {}) {
    command.WebPageMayRun = true;
    command.InternalLink = std::move(internalLink);
    return command;
}

struct TRibbonTabContribution {
    std::string Name{};    // object name ("HomeTab")
    std::string Caption{}; // "Home"
    int Order = 0;
};

// A group of a ribbon tab, named by its caption. Build, when given, fills
// the group's own controls before its items.
struct TRibbonGroupContribution {
    std::string Tab{};     // the tab's name
    std::string Caption{}; // "Navigation"
    int Order = 0;
    std::function<void(TMainForm& form, TRibbonGroup& group)> Build{};
};

enum class TRibbonButtonSize { Small, Large, Row };

// A button of a ribbon group for a command (Row: several commands side by
// side in one small row).
struct TRibbonItemContribution {
    std::string Group{}; // the group's caption
    std::vector<std::string> Actions{};
    TRibbonButtonSize Size = TRibbonButtonSize::Small;
    int Order = 0;
    bool SeparatorBefore = false;
    std::string Menu{};       // object name of a drop-down menu of the main window
    std::string ButtonText{}; // text of the button when it reads otherwise than its command
};

// A link of the Common Tasks group.
struct TTaskLinkContribution {
    std::string Action{};
    std::string Caption{};
    int Order = 0;
};

// An entry of one of the main window's menus ("Tools": the Tools menu;
// "Favorites": the Favorites menu; "ApplicationMenuFoot": the buttons at the
// foot of the application menu)
// or of a contributed tool bar (by its name).
struct TMenuItemContribution {
    std::string Menu{};
    std::string Action{};
    int Order = 0;
};

// A docked tool bar (shown when the ribbon is not); its buttons are the
// menu items contributed under its Name, after what Build put on it (the
// controls of a bar that holds more than commands).
struct TToolBarContribution {
    std::string Name{};    // object name ("SalesBar")
    std::string Caption{}; // "Sales and Scheduling"
    int Order = 0;
    std::function<void(TMainForm& form, QToolBar& bar)> Build{};
};

// The steps of the main window a feature joins.
enum class TShellStep {
    WindowBuilt,     // the window's components exist: message handlers, menus
    SettingsApplied, // the settings were (re)applied to the window
    TitlesSet,       // the titles are known: captions that follow them
    LayoutApplied,   // the ribbon layout is in use: places in the navigation bar
    RightsApplied,   // the user's rights are known: which commands show
    BeforeHomePage,  // the window is placed, the home page comes next: what
                     // the features' bars show is filled
    PostStart,       // the first activation's message: after the defaults-restored
                     // message, before the post-start checks
    StartedUp,       // the start-up completed: the command line's vehicles,
                     // what serves other programs
    ShuttingDown,    // the window is being freed: what listens to the
                     // application data module stops, before pages and
                     // controls go
};

struct TShellHookContribution {
    std::string Name{};
    TShellStep Step = TShellStep::SettingsApplied;
    int Order = 0;
    std::function<void(TMainForm& form)> Run{};
};

// --- contributing
void ContributePage(TPageContribution page);
void ContributeNavigationGroup(TNavigationGroupContribution group);
void ContributeCommand(TCommandContribution command);
void ContributeRibbonTab(TRibbonTabContribution tab);
void ContributeRibbonGroup(TRibbonGroupContribution group);
void ContributeRibbonItem(TRibbonItemContribution item);
void ContributeTaskLink(TTaskLinkContribution link);
void ContributeMenuItem(TMenuItemContribution item);
void ContributeToolBar(TToolBarContribution bar);
void ContributeShellHook(TShellHookContribution hook);
// A page class that plays a role (kPreviewPageRole and the others of
// app/core/dmApplication.h), by name as the pages are registered.
void ContributePageRole(const std::string& role, const std::string& pageClassName);

// --- what was contributed, sorted by Order
std::vector<TPageContribution> ContributedPages();
std::vector<TNavigationGroupContribution> ContributedNavigationGroups();
std::vector<TCommandContribution> ContributedCommands();
std::vector<TRibbonTabContribution> ContributedRibbonTabs();
std::vector<TRibbonGroupContribution> ContributedRibbonGroups(const std::string& tab);
std::vector<TRibbonItemContribution> ContributedRibbonItems(const std::string& group);
std::vector<TTaskLinkContribution> ContributedTaskLinks();
std::vector<TMenuItemContribution> ContributedMenuItems(const std::string& menu);
std::vector<TToolBarContribution> ContributedToolBars();
std::vector<TShellHookContribution> ContributedShellHooks(TShellStep step);
// The page classes that play a role, in contribution order.
std::vector<std::string> PageClassesOfRole(const std::string& role);
// The command of that name; null when none was contributed.
const TCommandContribution* FindContributedCommand(const std::string& name);

// The shell's own contributions (the commands, ribbon, menus and links of
// the application itself). The main window contributes them when it is
// built; calling it again changes nothing.
void RegisterShellModule();

} // namespace torvane
