// The application's own contributions to the shell: its commands and their
// places on the ribbon, in the menus and among the Common Tasks links. The
// features add theirs from their own folders.
#include "Modules.h"

#include <QAction>
#include <QToolButton>
#include <set>

#include "app/kit/RibbonGroup.h"
#include "app/shell/fHome.h"
#include "app/shell/fMain.h"

namespace torvane {

namespace {

// Orders of the application's commands; the features' commands take the
// places between them (see docs/architecture.md).
void ContributeShellCommands() {
    // A row holds only literals and plain values, so the table can be static. The loop below
    // copies each row into a full TCommandContribution.
    struct TRow {
        const char* Name;
        const char* Caption;
        // Text as QKeySequence reads it, such as "Ctrl+P". An empty string means no shortcut, and
        // BuildActions then sets none.
        const char* Shortcut;
        int ImageIndex;
        const char* Category;
        // The steps of ten leave room to put a command between two others without renumbering.
        int Order;
        bool Checkable;
    };
    // The names are the keys by which menus, ribbon items and links find a command, so renaming
    // one means changing each string that refers to it. An ampersand in a caption marks the
    // mnemonic, as in "E&xit". Shortcuts must differ from one another, because Qt doesn't trigger
    // either of two actions that share a key in the same window.
    static const TRow rows[] = {
        {"PrinterSetupAction", "Printer &Setup", "", 1, "File", 10, false},
        {"PrintAction", "&Print", "Ctrl+P", 0, "File", 20, false},
        {"ExitAction", "E&xit", "Alt+F4", 2, "File", 30, false},
        {"UndoAction", "&Undo", "Ctrl+Z", 3, "Edit", 40, false},
        {"RedoAction", "&Redo", "Ctrl+Y", 4, "Edit", 50, false},
        {"CutAction", "Cu&t", "Ctrl+X", 5, "Edit", 60, false},
        {"CopyAction", "&Copy", "Ctrl+C", 6, "Edit", 70, false},
        {"PasteAction", "&Paste", "Ctrl+V", 7, "Edit", 80, false},
        {"DeleteAction", "&Delete", "Del", 8, "Edit", 90, false},
        {"SelectAllAction", "Select All", "Ctrl+A", 9, "Edit", 100, false},
        {"RefreshAction", "&Refresh", "F5", 12, "View", 110, false},
        // 120 and 130: the vehicle guide's favourites.
        {"BackAction", "&Back", "Alt+Left", 18, "View", 140, false},
        {"ForwardAction", "&Forward", "Alt+Right", 19, "View", 150, false},
        {"HomePageAction", "&Home Page", "Alt+Home", 20, "View", 160, false},
        {"StandardAction", "&Standard", "", -1, "View", 170, true},
        {"Office10Action", "&Office XP", "", -1, "View", 180, true},
        {"Office11Action", "O&ffice 2003", "", -1, "View", 190, true},
        {"Office12Action", "Office 2007", "", -1, "View", 200, true},
        // 210 to 320: the areas and tools of the features.
        {"UpdatesAction", "Check for &Updates", "", 24, "Tools", 330, false},
        {"UpdatedDataAction", "&Updated Data Statistics", "", 30, "Tools", 340, false},
        {"OptionsAction", "&Application Options", "F10", 25, "Tools", 350, false},
        {"LogAction", "Method Call &Log", "Ctrl+L", 125, "View", 360, true},
        {"TranslationAction", "&Translation", "Ctrl+T", 48, "View", 370, true},
        {"TranslateAction", "&Translate", "Ctrl+Shift+T", 48, "Edit", 380, false},
        {"SearchAction", "Search", "Ctrl+F", 74, "Edit", 390, false},
        // 400 and 410: the vehicle guide's quick search and Go.
        {"HelpAction", "Torvane &Help", "", 28, "Help", 420, false},
        {"ContactInfoAction", "Contact Information", "", 136, "Help", 430, false},
        {"WebsiteAction", "Quillmark &Online", "", 26, "Help", 440, false},
        {"ApplicationSupportAction", "&Software Support", "", 78, "Help", 450, false},
        {"VehicleSupportAction", "&Vehicle Support", "", 77, "Help", 460, false},
        {"SubmitSolutionAction", "&Submit Solution", "", 81, "Help", 470, false},
        {"CorvialAction", "Live Chat", "", 72, "Help", 480, false},
        {"MECPAction", "MECP Documentation", "", 134, "Help", 490, false},
        {"AboutAction", "&About Torvane", "", 31, "Help", 500, false},
        // 510 and on: the sales action list.
    };
    // What a web page may run: see TCommandContribution::WebPageMayRun.
    static const std::set<std::string> webPageMayRun = {"HomePageAction", "BackAction", "ForwardAction",
                                                        "UpdatesAction"};
    // No row brings an Execute or Update function, so BuildActions creates these commands without
    // registering handlers for them.
    for (const TRow& row : rows) {
        TCommandContribution command;
        command.WebPageMayRun = webPageMayRun.count(row.Name) > 0;
        // The conversion to std::string makes this a comparison of text; two const char pointers
        // would be compared by address. UpdatesAction is the only command here that gets an
        // internal link.
        if (std::string(row.Name) == "UpdatesAction")
            command.InternalLink = "AUTO_UPDATE.INTERNAL";
        command.Name = row.Name;
        command.Caption = row.Caption;
        command.Shortcut = row.Shortcut;
        command.ImageIndex = row.ImageIndex;
        command.Category = row.Category;
        command.Order = row.Order;
        command.Checkable = row.Checkable;
        ContributeCommand(std::move(command));
    }
}

// Tabs, groups and items are tied together by strings: a group names its tab's Name, an item its
// group's Caption. The "Clipboard" items below thus land in the group with that caption, which
// stands on "HomeTab". The number in each entry is its order, and gaps such as 20 between the
// first two tabs are free for others.
void ContributeShellRibbon() {
    ContributeRibbonTab({"HomeTab", "Home", 10});
    ContributeRibbonTab({"InstallationTab", "Installation", 30});
    // The name and the caption differ here: groups must refer to "RibbonTab1", while the user sees
    // "Help". The group called "Help" further down is a separate thing.
    ContributeRibbonTab({"RibbonTab1", "Help", 40});

    // This group gets its buttons from a function instead of from items, since Back, Forward and
    // Go To need menus that belong to the form.
    ContributeRibbonGroup({"HomeTab", "Navigation", 10,
                           [](TMainForm& form, TRibbonGroup& group) { form.BuildNavigationRibbonGroup(group); }});
    // Only the group is made here, with its place in the tab; this function contributes no items
    // to it. The same holds for "Installation Areas".
    ContributeRibbonGroup({"HomeTab", "Areas", 20, {}});
    ContributeRibbonGroup({"HomeTab", "Clipboard", 30, {}});
    ContributeRibbonItem({"Clipboard", {"PasteAction"}, TRibbonButtonSize::Large, 10});
    ContributeRibbonItem({"Clipboard", {"CutAction"}, TRibbonButtonSize::Small, 20});
    ContributeRibbonItem({"Clipboard", {"CopyAction"}, TRibbonButtonSize::Small, 30});
    // The Row size is what lets one item show two commands; a Small or Large item would show only
    // the first.
    ContributeRibbonItem({"Clipboard", {"UndoAction", "RedoAction"}, TRibbonButtonSize::Row, 40});
    // The closing true asks for a separator before the item, which sets Translate apart from the
    // editing commands. VehicleSupportAction uses it the same way.
    ContributeRibbonItem({"Clipboard", {"TranslateAction"}, TRibbonButtonSize::Small, 50, true});

    // 10 and 30: the vehicle guide's Select Vehicle and Favorites groups.
    ContributeRibbonGroup({"InstallationTab", "Installation Areas", 20, {}});

    ContributeRibbonGroup({"RibbonTab1", "Support", 10, {}});
    ContributeRibbonItem({"Support", {"ContactInfoAction"}, TRibbonButtonSize::Large, 10});
    ContributeRibbonItem({"Support", {"VehicleSupportAction"}, TRibbonButtonSize::Small, 20, true});
    ContributeRibbonItem({"Support", {"ApplicationSupportAction"}, TRibbonButtonSize::Small, 30});
    ContributeRibbonItem({"Support", {"SubmitSolutionAction"}, TRibbonButtonSize::Small, 40});
    ContributeRibbonItem({"Support", {"CorvialAction"}, TRibbonButtonSize::Large, 50});
    ContributeRibbonGroup({"RibbonTab1", "Help", 20, {}});
    ContributeRibbonItem({"Help", {"HelpAction"}, TRibbonButtonSize::Large, 10});
    ContributeRibbonItem({"Help", {"AboutAction"}, TRibbonButtonSize::Large, 20});
}

// The first string of a menu item is the place that asks for it: BuildMenus reads "Tools" and
// BuildApplicationMenu reads "ApplicationMenuFoot". Nothing checks the spelling, so an item under
// a name no builder asks for would simply not appear.
void ContributeShellMenusAndLinks() {
    ContributeMenuItem({"Tools", "UpdatesAction", 10});
    ContributeMenuItem({"Tools", "OptionsAction", 20});
    // OptionsAction is contributed twice, once per place. Both entries lead to the same QAction,
    // so its enabled state and handler are shared.
    ContributeMenuItem({"ApplicationMenuFoot", "OptionsAction", 20});
    ContributeMenuItem({"ApplicationMenuFoot", "ExitAction", 30});
    // 10 to 110 and 150 on: the features' links.
    ContributeTaskLink({"MECPAction", "MECP Documentation", 80});
    // A link carries its own caption, written without the ampersand that the command's caption has
    // for its mnemonic.
    ContributeTaskLink({"UpdatesAction", "Check for Updates", 120});
    ContributeTaskLink({"CorvialAction", "Live Chat", 130});
    ContributeTaskLink({"VehicleSupportAction", "Vehicle Support", 140});
}

} // namespace

// Records the shell's contributions and creates no widgets. It must run before TShellBuilder,
// which reads the lists once while the window is being built; a command added afterwards would get
// no QAction from it.
void RegisterShellModule() {
    ContributePage({PageClassOf<THomePage>(), "Torvane Home", 20, 10});
    ContributeShellCommands();
    ContributeShellRibbon();
    ContributeShellMenusAndLinks();
    ContributeNavigationGroup({"TasksGroup", "Common Tasks", 114, "", "", 10});
}

} // namespace torvane
