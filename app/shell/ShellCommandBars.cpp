/*
 * Turns contributed commands into QActions on the main window, then places those actions by name
 * in menus, the ribbon and the docked toolbars. BuildActions has to run first, because the other
 * methods look their actions up through FindAction. BuildMenus must come before BuildRibbon, which
 * hangs the menus made there on its buttons and on the application menu. BuildRibbon then makes
 * the tabs and calls BuildRibbonGroup for each contributed group. The form keeps plain pointers to
 * the main pieces, while Qt's parent and child tree owns the widgets.
 */
#include "ShellBuilder.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/kit/RibbonGroup.h"
#include "app/kit/RibbonTabs.h"
#include "app/kit/ScreenTip.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

// Makes one QAction per contributed command, owned by the form. The command's name serves as
// object name, as key in FActionsByName and as key of its handlers, so it must be unique: with a
// duplicate both actions stay in FActions, but the name leads to the later one.
void TShellBuilder::BuildActions(TMainForm& form) {
    for (const TCommandContribution& command : ContributedCommands()) {
        auto* action = new QAction(Q(command.Caption), &form);
        const std::string name = command.Name;
        action->setObjectName(Q(name));
        if (!command.Shortcut.empty())
            action->setShortcut(QKeySequence(Q(command.Shortcut)));
        // QAction has no members for these three, so they travel as dynamic properties. They are
        // found by the exact string, and a misspelt name yields an invalid QVariant instead of a
        // compile error.
        action->setProperty("ImageIndex", command.ImageIndex);
        action->setProperty("Category", Q(command.Category));
        action->setProperty("SalesList", command.Sales);
        action->setCheckable(command.Checkable);
        // The hint is the caption without its mnemonic marks. The pattern removes an ampersand
        // that no other follows, so "Printer &Setup" becomes "Printer Setup" and "A && B" becomes
        // "A & B". The replacement after it matters when a literal ampersand stands right before a
        // mnemonic: "&&&B" is first cut to "&&B" and then to "&B".
        QString hint = Q(command.Caption);
        hint.remove(QRegularExpression("&(?!&)"));
        hint.replace("&&", "&");
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // A shortcut works only while its action belongs to a widget of the active window. Adding
        // the action to the form itself keeps the keys alive for commands that sit on no visible
        // bar or button.
        form.addAction(action);
        // Where every command gets its handler: what the handler throws
        // goes to the exception handlers here, never through Qt.
        QObject::connect(action, &QAction::triggered, &form, Guarded([&form, name] {
                             // The handler is looked up when the action fires, not when it is
                             // connected, so SetActionHandlers may supply or replace it later. A
                             // command without an entry, or with an empty Execute, does nothing.
                             const auto handlers = form.FHandlers.find(name);
                             if (handlers != form.FHandlers.end() && handlers->second.Execute)
                                 handlers->second.Execute();
                         }));
        form.FActions.push_back(action);
        form.FActionsByName[name] = action;
        // A feature's command brings its effect and rule along.
        TMainForm::TActionExecute execute;
        TMainForm::TActionUpdate update;
        // The contributed function is copied into the wrapper, which therefore doesn't depend on
        // the loop's reference. The form is held by reference and passed on at each call.
        if (command.Execute)
            execute = [&form, run = command.Execute] { run(form); };
        if (command.Update)
            update = [&form, run = command.Update](QAction& target) { run(form, target); };
        // A command that brings neither function registers nothing here, so handlers set for that
        // name elsewhere are not overwritten with empty ones.
        if (execute || update)
            form.SetActionHandlers(name, std::move(execute), std::move(update));
    }
}

// Builds the menu bar and the free-standing popup menus. The names given to FindAction must match
// the contributed ones letter for letter, since they are resolved at run time.
void TShellBuilder::BuildMenus(TMainForm& form) {
    auto action = [&form](const char* name) { return form.FindAction(name); };

    // The bar is hidden at once and this method doesn't install it with setMenuBar. Its menus
    // still exist as children of the form.
    form.FMainMenuBar = new QMenuBar(&form);
    form.FMainMenuBar->setObjectName("MainMenuBar");
    form.FMainMenuBar->hide();
    QMenu* file = form.FMainMenuBar->addMenu("&File");
    file->addActions({action("PrinterSetupAction"), action("PrintAction")});
    file->addSeparator();
    file->addAction(action("ExitAction"));
    QMenu* edit = form.FMainMenuBar->addMenu("&Edit");
    edit->addActions({action("UndoAction"), action("RedoAction")});
    edit->addSeparator();
    edit->addActions({action("CutAction"), action("CopyAction"), action("PasteAction"), action("DeleteAction")});
    edit->addSeparator();
    edit->addActions({action("SelectAllAction"), action("SearchAction")});
    QMenu* view = form.FMainMenuBar->addMenu("&View");
    view->addActions(
        {action("BackAction"), action("ForwardAction"), action("HomePageAction"), action("RefreshAction")});
    view->addSeparator();
    view->addActions({action("LogAction"), action("TranslationAction")});
    QMenu* appearance = view->addMenu("&Appearance");
    // Only the empty menu and its object name are made here; no skin is added in this method.
    form.FSkinsMenu = appearance->addMenu("Skins");
    form.FSkinsMenu->setObjectName("SkinsMenu");
    appearance->addActions(
        {action("StandardAction"), action("Office10Action"), action("Office11Action"), action("Office12Action")});
    form.FFavoritesMenu = form.FMainMenuBar->addMenu("F&avorites");
    form.FFavoritesMenu->setObjectName("FavoritesMenu");
    // The place name is a plain string key: items contributed under "Favorites" land here, and
    // those under "Tools" in the menu below.
    for (const TMenuItemContribution& item : ContributedMenuItems("Favorites"))
        form.FFavoritesMenu->addAction(action(item.Action.c_str()));
    QMenu* tools = form.FMainMenuBar->addMenu("&Tools");
    for (const TMenuItemContribution& item : ContributedMenuItems("Tools"))
        tools->addAction(action(item.Action.c_str()));
    QMenu* help = form.FMainMenuBar->addMenu("&Help");
    help->addActions(
        {action("HelpAction"), action("ContactInfoAction"), action("WebsiteAction"), action("AboutAction")});

    // From here on the menus hang on no bar. The form owns them, and the ribbon opens several:
    // this one from the Go To button, the two popups after it from Back and Forward. Those two
    // start empty.
    form.FGoToMenu = new QMenu("&Go To", &form);
    form.FGoToMenu->setObjectName("GoToSubItem");
    form.FGoToMenu->addActions({action("BackAction"), action("ForwardAction")});
    form.FGoToMenu->addSeparator();
    form.FGoToMenu->addAction(action("HomePageAction"));
    form.FBackPopup = new QMenu(&form);
    form.FBackPopup->setObjectName("BackPopup");
    form.FForwardPopup = new QMenu(&form);
    form.FForwardPopup->setObjectName("ForwardPopup");

    form.FEditPopup = new QMenu(&form);
    form.FEditPopup->setObjectName("EditPopup");
    form.FEditPopup->addActions({action("UndoAction"), action("RedoAction")});
    form.FEditPopup->addSeparator();
    form.FEditPopup->addActions(
        {action("CutAction"), action("CopyAction"), action("PasteAction"), action("DeleteAction")});
    form.FEditPopup->addSeparator();
    form.FEditPopup->addAction(action("SelectAllAction"));
    form.FEditPopup->addSeparator();
    form.FEditPopup->addAction(action("TranslateAction"));

    form.FContactUsMenu = new QMenu("&Contact Us", &form);
    form.FContactUsMenu->setObjectName("ContactUsSubItem");
    form.FContactUsMenu->addActions({action("ContactInfoAction"), action("CorvialAction"),
                                     action("VehicleSupportAction"), action("ApplicationSupportAction"),
                                     action("SubmitSolutionAction")});

    // Left empty here, yet it must exist before BuildRibbon, which gives it to the Appearance
    // button of the quick access bar.
    form.FAppearanceMenu = new QMenu("Appearance", &form);
    form.FAppearanceMenu->setObjectName("AppearanceSubItem");

    // Command states are brought up to date just before a menu opens. findChildren searches the
    // whole tree, so submenus such as Skins are included, but the loop reaches only menus that
    // exist by now. It therefore has to stay at the end of this method.
    for (QMenu* menu : form.findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, &form, Guarded([&form] { form.UpdateActions(); }));
}

// Fills the application menu with a single widget: a column of command buttons on the left, the
// recent vehicles on the right and a row of buttons at the foot. It needs FContactUsMenu from
// BuildMenus.
void TShellBuilder::BuildApplicationMenu(TMainForm& form) {
    form.FApplicationMenu = new QMenu(&form);
    form.FApplicationMenu->setObjectName("ApplicationMenu");
    auto* pane = new QWidget(form.FApplicationMenu);
    pane->setObjectName("ApplicationMenuPane");
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* entries = new QVBoxLayout;
    entries->setSpacing(1);
    // Adds one button to the left column. Given an action, the button takes its text, icon,
    // enabled state and effect from it; given a menu, it only opens that menu.
    auto entry = [&form, pane, entries](QAction* action, QMenu* menu = nullptr) {
        auto* button = new QToolButton(pane);
        if (action)
            button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (menu) {
            button->setText(menu->title());
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            // A menu brings no image of its own, so one is set by index. 136 is also the index of
            // ContactInfoAction in the shell's command table.
            form.SetIconIndex(button, 136);
        } else {
            // A click on a widget inside a QWidgetAction doesn't close the menu around it, so the
            // button does that itself. The branch above leaves it out, because its click has to
            // open a submenu.
            QObject::connect(button, &QToolButton::clicked, form.FApplicationMenu, &QMenu::close);
        }
        entries->addWidget(button);
    };
    auto separator = [pane, entries] {
        auto* line = new QFrame(pane);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        entries->addWidget(line);
    };
    entry(form.FindAction("PrinterSetupAction"));
    entry(form.FindAction("PrintAction"));
    separator();
    entry(form.FindAction("UpdatedDataAction"));
    entry(form.FindAction("LogAction"));
    separator();
    entry(form.FindAction("UpdatesAction"));
    separator();
    entry(form.FindAction("WebsiteAction"));
    entry(nullptr, form.FContactUsMenu);
    // The stretch takes the spare height, which keeps the entries together at the top when the
    // recent list is taller.
    entries->addStretch(1);
    columns->addLayout(entries);

    auto* line = new QFrame(pane);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    columns->addWidget(line);

    auto* recent = new QVBoxLayout;
    auto* header = new QLabel("Recent Vehicles", pane);
    header->setObjectName("ApplicationMenuExtraPaneHeader");
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    recent->addWidget(header);
    // The list is created empty. Its fixed width keeps the menu from changing size with the length
    // of its entries.
    form.FRecentPane = new QListWidget(pane);
    form.FRecentPane->setObjectName("ApplicationMenuExtraPane");
    form.FRecentPane->setFrameShape(QFrame::NoFrame);
    form.FRecentPane->setFixedWidth(320);
    recent->addWidget(form.FRecentPane, 1);
    columns->addLayout(recent);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    // The stretch added before the loop pushes these buttons to the right edge. The shell
    // contributes Options and Exit to this place.
    for (const TMenuItemContribution& item : ContributedMenuItems("ApplicationMenuFoot")) {
        auto* button = new QToolButton(pane);
        button->setDefaultAction(form.FindAction(item.Action));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QObject::connect(button, &QToolButton::clicked, form.FApplicationMenu, &QMenu::close);
        foot->addWidget(button);
    }
    outer->addLayout(foot);

    // The menu can hold only actions, so the pane is wrapped in one. setDefaultWidget hands the
    // pane over to the QWidgetAction, which deletes it along with itself.
    auto* holder = new QWidgetAction(form.FApplicationMenu);
    holder->setDefaultWidget(pane);
    form.FApplicationMenu->addAction(holder);
    // This menu is made after the loop in BuildMenus has run, so it needs its own connection.
    QObject::connect(form.FApplicationMenu, &QMenu::aboutToShow, &form, Guarded([&form] { form.UpdateActions(); }));
}

// Builds the ribbon in three parts: the application button in the left corner, the quick access
// bar and help button in the right one, and the contributed tabs between them.
void TShellBuilder::BuildRibbon(TMainForm& form) {
    form.FRibbon = new TRibbonTabs(&form);
    form.FRibbon->setObjectName("Ribbon");
    form.FRibbon->setDocumentMode(true);
    form.FRibbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Has to come before the application button is set up, which takes FApplicationMenu as it
    // stands at that moment.
    BuildApplicationMenu(form);

    form.FApplicationButton = new QToolButton(form.FRibbon);
    form.FApplicationButton->setObjectName("ApplicationButton");
    form.FApplicationButton->setText("Torvane");
    // The image indexes in this method recur in the shell's command table: 20 belongs to
    // HomePageAction, 25 to OptionsAction and 28 to HelpAction.
    form.SetIconIndex(form.FApplicationButton, 20);
    form.FApplicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form.FApplicationButton->setPopupMode(QToolButton::InstantPopup);
    form.FApplicationButton->setMenu(form.FApplicationMenu);
    SetScreenTip(*form.FApplicationButton, "Application Button",
                 "Click here to change application settings, check for updates, contact support, and more.",
                 "Press F1 for more help.");
    // The selectors name the object, so the style stays on this one button. The last rule hides
    // the arrow Qt draws on a button that has a menu.
    form.FApplicationButton->setStyleSheet(
        "QToolButton#ApplicationButton { color: white; font-weight: bold; padding: 2px 10px; "
        "border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a86d4, stop:1 #1f4f9a); }"
        " QToolButton#ApplicationButton::menu-indicator { image: none; }");
    form.FRibbon->setCornerWidget(form.FApplicationButton, Qt::TopLeftCorner);

    // A tab widget takes one widget per corner, so the bar and the help button share a container.
    auto* corner = new QWidget(form.FRibbon);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    cornerLayout->setSpacing(2);
    form.FQuickAccessBar = new QToolBar("Quick Access Toolbar", corner);
    form.FQuickAccessBar->setObjectName("QuickAccessBar");
    form.FQuickAccessBar->setIconSize(QSize(16, 16));
    form.FQuickAccessBar->setMovable(false);
    auto* appearance = new QToolButton(form.FQuickAccessBar);
    appearance->setObjectName("AppearanceButton");
    appearance->setMenu(form.FAppearanceMenu);
    appearance->setPopupMode(QToolButton::InstantPopup);
    form.SetIconIndex(appearance, 25);
    appearance->setToolTip("Appearance");
    form.FQuickAccessBar->addWidget(appearance);
    form.FQuickAccessBar->addAction(form.FindAction("PrintAction"));
    form.FQuickAccessBar->addSeparator();
    form.FQuickAccessBar->addAction(form.FindAction("HelpAction"));
    form.FQuickAccessBar->addAction(form.FindAction("AboutAction"));
    cornerLayout->addWidget(form.FQuickAccessBar);
    form.FRibbonHelpButton = new QToolButton(corner);
    form.FRibbonHelpButton->setObjectName("RibbonHelpButton");
    form.SetIconIndex(form.FRibbonHelpButton, 28);
    form.FRibbonHelpButton->setAutoRaise(true);
    SetScreenTip(*form.FRibbonHelpButton, "Help (F1)", "Get help using the program");
    // The "?" button and F1 always answer: with the help, or with the message
    // that it is not installed. F1 asks for the active page's context.
    QObject::connect(form.FRibbonHelpButton, &QToolButton::clicked, &form, [&form] { RibbonHelpButtonClick(form); });
    // HelpAction deliberately carries no F1 in the command table: with two owners of one key in a
    // window, Qt reports the shortcut as ambiguous and activated isn't emitted.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    helpKey->setObjectName("HelpShortcut");
    QObject::connect(helpKey, &QShortcut::activated, &form, [&form] { HelpKeyPressed(form); });
    cornerLayout->addWidget(form.FRibbonHelpButton);
    form.FRibbon->setCornerWidget(corner, Qt::TopRightCorner);

    // Groups find their tab by its Name; the Caption is only what the user reads. Each tab must
    // have a QHBoxLayout before its groups are built, because BuildRibbonGroup casts to that type
    // unchecked.
    for (const TRibbonTabContribution& contributed : ContributedRibbonTabs()) {
        auto* tab = new QWidget(form.FRibbon);
        tab->setObjectName(Q(contributed.Name));
        auto* layout = new QHBoxLayout(tab);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        form.FRibbon->addTab(tab, Q(contributed.Caption));
        for (const TRibbonGroupContribution& group : ContributedRibbonGroups(contributed.Name))
            BuildRibbonGroup(form, *tab, group);
        // Takes the free width after the last group, so the groups stay packed to the left.
        layout->addStretch(1);
        // A step of the start-up each: built under the look's style sheet,
        // the whole ribbon at once held the window's thread too long.
        TMainForm::BetweenStartupSteps();
    }
    form.FRibbon->setCurrentIndex(0);
}

// Builds one group, followed by a vertical line. Object names come from the caption stripped to
// letters and digits: "Installation Areas" gives "InstallationAreasRibbonGroup", and its line adds
// "Separator". The caption is also the key of FRibbonGroups and of the items, so groups with equal
// captions would share items, and the later would replace the earlier in the map.
void TShellBuilder::BuildRibbonGroup(TMainForm& form, QWidget& tab, const TRibbonGroupContribution& contributed) {
    const QString caption = Q(contributed.Caption);
    const QString name = QString(caption).remove(QRegularExpression("[^A-Za-z0-9]")) + "RibbonGroup";
    auto* group = new TRibbonGroup(name, caption, &tab);
    auto* layout = static_cast<QHBoxLayout*>(tab.layout());
    layout->addWidget(group);
    auto* line = new QFrame(&tab);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setObjectName(name + "Separator");
    layout->addWidget(line);
    form.FRibbonGroups[contributed.Caption] = group;
    // Runs before the items are added, so a group's own controls stand in front of its contributed
    // commands.
    if (contributed.Build)
        contributed.Build(form, *group);
    for (const TRibbonItemContribution& item : ContributedRibbonItems(contributed.Caption)) {
        std::vector<QAction*> actions;
        for (const std::string& actionName : item.Actions)
            if (QAction* action = form.FindAction(actionName))
                actions.push_back(action);
        // Names without an action were dropped above. An item left with none is skipped before its
        // separator is drawn, so no stray line remains.
        if (actions.empty())
            continue;
        if (item.SeparatorBefore)
            group->AddGroupSeparator();
        QMenu* menu = item.Menu.empty() ? nullptr : PopupMenu(form, item.Menu);
        QToolButton* button = nullptr;
        // Small and Large show only the first action of the item. Row shows them all and leaves
        // button null, so ButtonText has no effect there.
        switch (item.Size) {
        case TRibbonButtonSize::Small:
            button = group->AddSmall(actions.front(), menu);
            break;
        case TRibbonButtonSize::Large:
            button = group->AddLarge(actions.front(), menu);
            break;
        case TRibbonButtonSize::Row:
            group->AddButtonRow(actions);
            break;
        }
        if (button != nullptr && !item.ButtonText.empty()) {
            const QString text = Q(item.ButtonText);
            button->setText(text);
            // A tool button copies its default action's text again whenever the action changes,
            // even if only its enabled state did. The item's own text is therefore put back after
            // each change. With the button as context, the connection ends when the button is
            // destroyed.
            QObject::connect(actions.front(), &QAction::changed, button, [button, text] { button->setText(text); });
        }
    }
}

// Items that give the same menu name share one menu. Only direct children of the form are
// searched, which includes popups from BuildMenus such as "BackPopup"; a new menu is returned
// empty.
QMenu* TShellBuilder::PopupMenu(TMainForm& form, const std::string& name) {
    if (auto* menu = form.findChild<QMenu*>(Q(name), Qt::FindDirectChildrenOnly))
        return menu;
    auto* menu = new QMenu(&form);
    menu->setObjectName(Q(name));
    return menu;
}

// Adds the navigation buttons by hand, because they open menus the form keeps as members.
// BuildMenus must have made those first.
void TShellBuilder::BuildNavigationRibbonGroup(TMainForm& form, TRibbonGroup& navigation) {
    auto action = [&form](const char* name) { return form.FindAction(name); };
    navigation.AddSmall(action("BackAction"), form.FBackPopup);
    navigation.AddSmall(action("ForwardAction"), form.FForwardPopup);
    navigation.AddLarge(action("HomePageAction"));
    navigation.AddGroupSeparator();
    // This action is not a contributed command and has no handler; it only carries the caption,
    // the image and the menu. That is why its button is set to open the menu on a plain click.
    auto* goTo = new QAction("&Go To", &form);
    goTo->setObjectName("GoToSubItemAction");
    form.SetIconIndex(goTo, 35);
    goTo->setMenu(form.FGoToMenu);
    QToolButton* goToButton = navigation.AddSmall(goTo);
    goToButton->setPopupMode(QToolButton::InstantPopup);
    navigation.AddLarge(action("RefreshAction"));
}

// Adds the fixed Standard bar, then one bar per contribution, all in the top area. The contributed
// ones are also kept in FFeatureBars, in the order they were made.
void TShellBuilder::BuildDockedBars(TMainForm& form) {
    form.FStandardBar = new QToolBar("Standard", &form);
    form.FStandardBar->setObjectName("StandardBar");
    form.FStandardBar->addActions({form.FindAction("BackAction"), form.FindAction("ForwardAction"),
                                   form.FindAction("HomePageAction"), form.FindAction("RefreshAction"),
                                   form.FindAction("PrintAction")});
    form.addToolBar(Qt::TopToolBarArea, form.FStandardBar);

    for (const TToolBarContribution& contributed : ContributedToolBars()) {
        auto* bar = new QToolBar(Q(contributed.Caption), &form);
        // The name does double duty: the loop below finds the bar's menu items by it, and
        // QMainWindow recognises toolbars by object name when it saves and restores their layout.
        bar->setObjectName(Q(contributed.Name));
        if (contributed.Build)
            contributed.Build(form, *bar);
        // Contributed items follow whatever Build put on the bar. A name without an action is
        // passed over.
        for (const TMenuItemContribution& item : ContributedMenuItems(contributed.Name))
            if (QAction* action = form.FindAction(item.Action))
                bar->addAction(action);
        form.addToolBar(Qt::TopToolBarArea, bar);
        form.FFeatureBars.push_back(bar);
    }
}

} // namespace torvane
