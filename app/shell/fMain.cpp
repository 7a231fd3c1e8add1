#include "fMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <iterator>

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/AppImages.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/RibbonGroup.h"
#include "app/kit/ToolBars.h"
#include "app/shell/Modules.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellApplicationUi.h"
#include "app/shell/fHome.h"
#include "app/shell/fLog.h"
#include "app/shell/fMainCommands.h"
#include "app/shell/fSplash.h"
#include "app/translation/fTranslate.h"
#include "guide/core/hvDocumentPaths.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/FormSaver.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/ImageListIcon.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/kbxEditFuncs.h"

namespace torvane {

TMainForm* MainForm = nullptr;

namespace {

const QEvent::Type kWindowMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A window message of the program, queued on the main window.
class TWindowMessage : public QEvent {
public:
    TWindowMessage(int msg, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(kWindowMessageEvent), Msg(msg), WParam(wParam), LParam(lParam) {}
    int Msg;
    std::intptr_t WParam;
    std::intptr_t LParam;
};

// A tab of the page control: the page it shows (its "Tag").
class TTabSheet : public QWidget {
public:
    explicit TTabSheet(QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    QPointer<TBasePage> Page;
};

TTabSheet* SheetOf(QWidget* widget) { return dynamic_cast<TTabSheet*>(widget); }

// The design width of the navigation bar.
constexpr int kNavBarDesignWidth = 233;
constexpr int kLogPanelHeight = 207;
constexpr int kTranslatePanelWidth = 204;

const char* const kPositionPath = "Software\\Brenmoor, Inc.\\Torvane\\Position\\";

// An edit command has three targets, asked in this order: the active page
// (when the focus is in the page area), the focused text editor, the focused
// grid cell.
struct TEditRoute {
    bool (TBasePage::*PageCan)();
    void (TBasePage::*PageDo)();
    bool (*EditorCan)();
    void (*EditorDo)();
    bool (*GridCan)();
    void (*GridDo)();
};

// In the order of TMainForm::TEditCommand.
const TEditRoute kEditRoutes[] = {
    {&TBasePage::CanCopy, &TBasePage::DoCopy, CanCopy, CopySelection, GridCanCopy, GridCopy},
    {&TBasePage::CanCut, &TBasePage::DoCut, CanCut, CutSelection, GridCanCut, GridCut},
    {&TBasePage::CanDelete, &TBasePage::DoDelete, CanDelete, DeleteSelection, GridCanDelete, GridDelete},
    {&TBasePage::CanPaste, &TBasePage::DoPaste, CanPaste, PasteText, GridCanPaste, GridPaste},
    {&TBasePage::CanRedo, &TBasePage::DoRedo, CanRedo, RedoEdit, GridCanRedo, GridRedo},
    {&TBasePage::CanSelectAll, &TBasePage::DoSelectAll, CanSelectAll, SelectAllText, GridCanSelectAll, GridSelectAll},
    {&TBasePage::CanUndo, &TBasePage::DoUndo, CanUndo, UndoEdit, GridCanUndo, GridUndo},
};

// The route of an edit command (TCommand: TMainForm::TEditCommand, whose
// order kEditRoutes follows).
template <class TCommand> const TEditRoute& EditRouteOf(TCommand command) {
    static_assert(std::size(kEditRoutes) == static_cast<std::size_t>(TCommand::Undo) + 1);
    return kEditRoutes[static_cast<std::size_t>(command)];
}

} // namespace

// ---------------------------------------------------------------------------
// Components

int TMainForm::SplashPauseMilliseconds = 400;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    MainForm = this;
    SetMainWindowHost({[this]() -> QWidget* { return this; },
                       [this] {
                           QAction* help = FindAction("HelpAction");
                           return help != nullptr && help->isVisible();
                       },
                       [this](int size) -> TImageList* {
                           switch (size) {
                           case 16:
                               return GetImages16();
                           case 24:
                               return GetImages24();
                           case 32:
                               return GetImages32();
                           case 48:
                               return GetImages48();
                           default:
                               return nullptr;
                           }
                       }});
    setObjectName("MainForm");
    setWindowTitle("Torvane");
    resize(1016, 697 + 147);
    QFont font("Tahoma");
    font.setPointSize(8);
    setFont(font);

    cxImages16 = new TImageList(16, 16, this);
    cxImages24 = new TImageList(24, 24, this);
    cxImages32 = new TImageList(32, 32, this);
    cxImages48 = new TImageList(48, 48, this);
    cxImages16->setObjectName("cxImages16");
    cxImages24->setObjectName("cxImages24");
    cxImages32->setObjectName("cxImages32");
    cxImages48->setObjectName("cxImages48");
    for (TImageList* list : {cxImages16, cxImages24, cxImages32, cxImages48})
        FillAppImageList(*list);
    // Every window of the program, dialogs included, carries its own icon.
    qApp->setWindowIcon(AppWindowIcon());
    setWindowIcon(qApp->windowIcon());

    RegisterShellModule();
    BuildActions();
    BuildMenus();

    auto* central = new QWidget(this);
    central->setObjectName("CentralPanel");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    BuildRibbon();
    layout->addWidget(FRibbon);
    BuildPanels();
    layout->addWidget(FHolderPanel, 1);
    BuildStatusBars();
    layout->addWidget(FStatusBar);
    BuildDockedBars();
    RouteCommands();
    RegisterMainCommands(*this);
    for (const TShellHookContribution& hook : ContributedShellHooks(TShellStep::WindowBuilt))
        hook.Run(*this);
    AssignImages();

    FReceiver = std::make_unique<ThvMessageReceiver>();
    FReceiver->OnMessage = [this](std::int32_t code, void* data, ThvMessageReceiver*) {
        HandleDispatcherMessage(code, data);
    };

    // The idle loop's command updates.
    auto* idle = new QTimer(this);
    idle->setObjectName("ActionUpdateTimer");
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, Guarded([this] {
                if (isVisible() && !FDestroying)
                    UpdateActions();
            }));
    idle->start();

    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, &TMainForm::FocusChanged);

    SetUpdateLockHook({[] { return MainForm != nullptr; },
                       [] {
                           if (MainForm)
                               MainForm->setUpdatesEnabled(false);
                       },
                       [] {
                           if (MainForm)
                               MainForm->setUpdatesEnabled(true);
                       }});
    SetWaitCursorHook({[] { return QApplication::overrideCursor() == nullptr; },
                       [] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                       [] {
                           while (QApplication::overrideCursor())
                               QApplication::restoreOverrideCursor();
                       }});
}

TMainForm::~TMainForm() {
    FDestroying = true;
    disconnect(FFocusConnection);
    FormDestroy();
    // The widgets (frames included) go before the data module they use.
    delete takeCentralWidget();
    FApplicationData.reset();
    SetUpdateLockHook({});
    if (MainForm == this) {
        MainForm = nullptr;
        SetMainWindowHost({});
    }
}

QIcon TMainForm::ImageIcon(int index) const {
    // Drawn from the lists when shown: only the sizes on screen get painted.
    return ImageListIcon({cxImages16, cxImages24, cxImages32}, index);
}

void TMainForm::BuildActions() {
    for (const TCommandContribution& command : ContributedCommands()) {
        auto* action = new QAction(Q(command.Caption), this);
        const std::string name = command.Name;
        action->setObjectName(Q(name));
        if (!command.Shortcut.empty())
            action->setShortcut(QKeySequence(Q(command.Shortcut)));
        action->setProperty("ImageIndex", command.ImageIndex);
        action->setProperty("Category", Q(command.Category));
        action->setProperty("SalesList", command.Sales);
        action->setCheckable(command.Checkable);
        QString hint = Q(command.Caption);
        hint.remove(QRegularExpression("&(?!&)"));
        hint.replace("&&", "&");
        action->setToolTip(hint);
        action->setStatusTip(hint);
        addAction(action);
        // Where every command gets its handler: what the handler throws
        // goes to the exception handlers here, never through Qt.
        connect(action, &QAction::triggered, this, Guarded([this, name] {
                    const auto handlers = FHandlers.find(name);
                    if (handlers != FHandlers.end() && handlers->second.Execute)
                        handlers->second.Execute();
                }));
        FActions.push_back(action);
        FActionsByName[name] = action;
        // A feature's command brings its effect and rule along.
        TActionExecute execute;
        TActionUpdate update;
        if (command.Execute)
            execute = [this, run = command.Execute] { run(*this); };
        if (command.Update)
            update = [this, run = command.Update](QAction& target) { run(*this, target); };
        if (execute || update)
            SetActionHandlers(name, std::move(execute), std::move(update));
    }
}

QAction* TMainForm::FindAction(const std::string& name) const {
    const auto found = FActionsByName.find(name);
    return found == FActionsByName.end() ? nullptr : found->second;
}

void TMainForm::BuildMenus() {
    auto action = [this](const char* name) { return FindAction(name); };

    FMainMenuBar = new QMenuBar(this);
    FMainMenuBar->setObjectName("MainMenuBar");
    FMainMenuBar->hide();
    QMenu* file = FMainMenuBar->addMenu("&File");
    file->addActions({action("PrinterSetupAction"), action("PrintAction")});
    file->addSeparator();
    file->addAction(action("ExitAction"));
    QMenu* edit = FMainMenuBar->addMenu("&Edit");
    edit->addActions({action("UndoAction"), action("RedoAction")});
    edit->addSeparator();
    edit->addActions({action("CutAction"), action("CopyAction"), action("PasteAction"), action("DeleteAction")});
    edit->addSeparator();
    edit->addActions({action("SelectAllAction"), action("SearchAction")});
    QMenu* view = FMainMenuBar->addMenu("&View");
    view->addActions(
        {action("BackAction"), action("ForwardAction"), action("HomePageAction"), action("RefreshAction")});
    view->addSeparator();
    view->addActions({action("LogAction"), action("TranslationAction")});
    QMenu* appearance = view->addMenu("&Appearance");
    FSkinsMenu = appearance->addMenu("Skins");
    FSkinsMenu->setObjectName("SkinsMenu");
    appearance->addActions(
        {action("StandardAction"), action("Office10Action"), action("Office11Action"), action("Office12Action")});
    FFavoritesMenu = FMainMenuBar->addMenu("F&avorites");
    FFavoritesMenu->setObjectName("FavoritesMenu");
    for (const TMenuItemContribution& item : ContributedMenuItems("Favorites"))
        FFavoritesMenu->addAction(action(item.Action.c_str()));
    QMenu* tools = FMainMenuBar->addMenu("&Tools");
    for (const TMenuItemContribution& item : ContributedMenuItems("Tools"))
        tools->addAction(action(item.Action.c_str()));
    QMenu* help = FMainMenuBar->addMenu("&Help");
    help->addActions(
        {action("HelpAction"), action("ContactInfoAction"), action("WebsiteAction"), action("AboutAction")});

    FGoToMenu = new QMenu("&Go To", this);
    FGoToMenu->setObjectName("GoToSubItem");
    FGoToMenu->addActions({action("BackAction"), action("ForwardAction")});
    FGoToMenu->addSeparator();
    FGoToMenu->addAction(action("HomePageAction"));
    FBackPopup = new QMenu(this);
    FBackPopup->setObjectName("BackPopup");
    FForwardPopup = new QMenu(this);
    FForwardPopup->setObjectName("ForwardPopup");
    FFavoritesPopup = new QMenu(this);
    FFavoritesPopup->setObjectName("FavoritesPopup");

    FEditPopup = new QMenu(this);
    FEditPopup->setObjectName("EditPopup");
    FEditPopup->addActions({action("UndoAction"), action("RedoAction")});
    FEditPopup->addSeparator();
    FEditPopup->addActions({action("CutAction"), action("CopyAction"), action("PasteAction"), action("DeleteAction")});
    FEditPopup->addSeparator();
    FEditPopup->addAction(action("SelectAllAction"));
    FEditPopup->addSeparator();
    FEditPopup->addAction(action("TranslateAction"));

    FContactUsMenu = new QMenu("&Contact Us", this);
    FContactUsMenu->setObjectName("ContactUsSubItem");
    FContactUsMenu->addActions({action("ContactInfoAction"), action("CorvialAction"), action("VehicleSupportAction"),
                                action("ApplicationSupportAction"), action("SubmitSolutionAction")});

    FAppearanceMenu = new QMenu("Appearance", this);
    FAppearanceMenu->setObjectName("AppearanceSubItem");

    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, Guarded([this] { UpdateActions(); }));
}

void TMainForm::BuildApplicationMenu() {
    FApplicationMenu = new QMenu(this);
    FApplicationMenu->setObjectName("ApplicationMenu");
    auto* pane = new QWidget(FApplicationMenu);
    pane->setObjectName("ApplicationMenuPane");
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* entries = new QVBoxLayout;
    entries->setSpacing(1);
    auto entry = [this, pane, entries](QAction* action, QMenu* menu = nullptr) {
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
            SetIconIndex(button, 136);
        } else {
            connect(button, &QToolButton::clicked, FApplicationMenu, &QMenu::close);
        }
        entries->addWidget(button);
    };
    auto separator = [pane, entries] {
        auto* line = new QFrame(pane);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        entries->addWidget(line);
    };
    entry(FindAction("PrinterSetupAction"));
    entry(FindAction("PrintAction"));
    separator();
    entry(FindAction("UpdatedDataAction"));
    entry(FindAction("LogAction"));
    separator();
    entry(FindAction("UpdatesAction"));
    separator();
    entry(FindAction("WebsiteAction"));
    entry(nullptr, FContactUsMenu);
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
    FRecentPane = new QListWidget(pane);
    FRecentPane->setObjectName("ApplicationMenuExtraPane");
    FRecentPane->setFrameShape(QFrame::NoFrame);
    FRecentPane->setFixedWidth(320);
    recent->addWidget(FRecentPane, 1);
    columns->addLayout(recent);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    for (const TMenuItemContribution& item : ContributedMenuItems("ApplicationMenuFoot")) {
        auto* button = new QToolButton(pane);
        button->setDefaultAction(FindAction(item.Action));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(button, &QToolButton::clicked, FApplicationMenu, &QMenu::close);
        foot->addWidget(button);
    }
    outer->addLayout(foot);

    auto* holder = new QWidgetAction(FApplicationMenu);
    holder->setDefaultWidget(pane);
    FApplicationMenu->addAction(holder);
    connect(FApplicationMenu, &QMenu::aboutToShow, this, Guarded([this] { UpdateActions(); }));
}

void TMainForm::BuildVehicleLists() {
    struct TList {
        const char* Name;
        const char* Caption;
        const char* Hint;
    };
    static const TList lists[] = {
        {"MakeEditItem", "Make:", "Vehicle make"},
        {"ModelEditItem", "Model:", "Vehicle model"},
        {"YearEditItem", "Year:", "Vehicle year"},
        {"BodyTypeEditItem", "Body Type:", "Body type"},
        {"TrimLevelEditItem", "Trim Level:", "Vehicle trim level"},
        {"ChassisEditItem", "Chassis:", "Chassis:"},
    };
    for (const TList& list : lists) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(list.Name);
        combo->setToolTip(list.Hint);
        combo->setProperty("Caption", list.Caption);
        combo->setFixedWidth(VehicleListWidth());
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        FVehicleLists.push_back(combo);
    }
}

QComboBox* TMainForm::VehicleBarList(TVehicleBarList list) const {
    const auto index = static_cast<std::size_t>(list);
    return index < FVehicleLists.size() ? FVehicleLists[index] : nullptr;
}

void TMainForm::BuildRibbon() {
    FRibbon = new QTabWidget(this);
    FRibbon->setObjectName("Ribbon");
    FRibbon->setDocumentMode(true);
    FRibbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    BuildApplicationMenu();
    BuildVehicleLists();

    FApplicationButton = new QToolButton(FRibbon);
    FApplicationButton->setObjectName("ApplicationButton");
    FApplicationButton->setText("Torvane");
    SetIconIndex(FApplicationButton, 20);
    FApplicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FApplicationButton->setPopupMode(QToolButton::InstantPopup);
    FApplicationButton->setMenu(FApplicationMenu);
    FApplicationButton->setToolTip("<b>Application Button</b><br>Click here to change application "
                                   "settings, check for updates, contact "
                                   "support, and more.<hr>Press F1 for more help.");
    FApplicationButton->setStyleSheet(
        "QToolButton#ApplicationButton { color: white; font-weight: bold; padding: 2px 10px; "
        "border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a86d4, stop:1 #1f4f9a); }"
        " QToolButton#ApplicationButton::menu-indicator { image: none; }");
    FRibbon->setCornerWidget(FApplicationButton, Qt::TopLeftCorner);

    auto* corner = new QWidget(FRibbon);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    cornerLayout->setSpacing(2);
    FQuickAccessBar = new QToolBar("Quick Access Toolbar", corner);
    FQuickAccessBar->setObjectName("QuickAccessBar");
    FQuickAccessBar->setIconSize(QSize(16, 16));
    FQuickAccessBar->setMovable(false);
    auto* appearance = new QToolButton(FQuickAccessBar);
    appearance->setObjectName("AppearanceButton");
    appearance->setMenu(FAppearanceMenu);
    appearance->setPopupMode(QToolButton::InstantPopup);
    SetIconIndex(appearance, 25);
    appearance->setToolTip("Appearance");
    FQuickAccessBar->addWidget(appearance);
    FQuickAccessBar->addAction(FindAction("PrintAction"));
    FQuickAccessBar->addSeparator();
    FQuickAccessBar->addAction(FindAction("HelpAction"));
    FQuickAccessBar->addAction(FindAction("AboutAction"));
    cornerLayout->addWidget(FQuickAccessBar);
    FRibbonHelpButton = new QToolButton(corner);
    FRibbonHelpButton->setObjectName("RibbonHelpButton");
    SetIconIndex(FRibbonHelpButton, 28);
    FRibbonHelpButton->setAutoRaise(true);
    FRibbonHelpButton->setToolTip("<b>Help (F1)</b><br>Get help using the program");
    // The "?" button and F1 always answer: with the help, or with the message
    // that it is not installed. F1 asks for the active page's context.
    connect(FRibbonHelpButton, &QToolButton::clicked, this, [this] { RibbonHelpButtonClick(*this); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setObjectName("HelpShortcut");
    connect(helpKey, &QShortcut::activated, this, [this] { HelpKeyPressed(*this); });
    cornerLayout->addWidget(FRibbonHelpButton);
    FRibbon->setCornerWidget(corner, Qt::TopRightCorner);

    for (const TRibbonTabContribution& contributed : ContributedRibbonTabs()) {
        auto* tab = new QWidget(FRibbon);
        tab->setObjectName(Q(contributed.Name));
        auto* layout = new QHBoxLayout(tab);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        FRibbon->addTab(tab, Q(contributed.Caption));
        for (const TRibbonGroupContribution& group : ContributedRibbonGroups(contributed.Name))
            BuildRibbonGroup(*tab, group);
        layout->addStretch(1);
    }
    FRibbon->setCurrentIndex(0);
}

void TMainForm::BuildRibbonGroup(QWidget& tab, const TRibbonGroupContribution& contributed) {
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
    FRibbonGroups[contributed.Caption] = group;
    if (contributed.Build)
        contributed.Build(*this, *group);
    for (const TRibbonItemContribution& item : ContributedRibbonItems(contributed.Caption)) {
        std::vector<QAction*> actions;
        for (const std::string& actionName : item.Actions)
            if (QAction* action = FindAction(actionName))
                actions.push_back(action);
        if (actions.empty())
            continue;
        if (item.SeparatorBefore)
            group->AddGroupSeparator();
        QMenu* menu = item.Menu.empty() ? nullptr : PopupMenu(item.Menu);
        QToolButton* button = nullptr;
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
            connect(actions.front(), &QAction::changed, button, [button, text] { button->setText(text); });
        }
    }
}

QMenu* TMainForm::PopupMenu(const std::string& name) {
    if (auto* menu = findChild<QMenu*>(Q(name), Qt::FindDirectChildrenOnly))
        return menu;
    auto* menu = new QMenu(this);
    menu->setObjectName(Q(name));
    return menu;
}

void TMainForm::BuildNavigationRibbonGroup(TRibbonGroup& navigation) {
    auto action = [this](const char* name) { return FindAction(name); };
    navigation.AddSmall(action("BackAction"), FBackPopup);
    navigation.AddSmall(action("ForwardAction"), FForwardPopup);
    navigation.AddLarge(action("HomePageAction"));
    navigation.AddGroupSeparator();
    auto* goTo = new QAction("&Go To", this);
    goTo->setObjectName("GoToSubItemAction");
    SetIconIndex(goTo, 35);
    goTo->setMenu(FGoToMenu);
    QToolButton* goToButton = navigation.AddSmall(goTo);
    goToButton->setPopupMode(QToolButton::InstantPopup);
    navigation.AddLarge(action("RefreshAction"));
}

void TMainForm::BuildVehicleSelectRibbonGroup(TRibbonGroup& select) {
    for (std::size_t i = 0; i < FVehicleLists.size(); ++i) {
        if (i == 3)
            select.AddGroupSeparator();
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 1, 2, 1);
        row->setSpacing(3);
        auto* caption = new QLabel(FVehicleLists[i]->property("Caption").toString(), cell);
        caption->setFixedWidth(caption->fontMetrics().horizontalAdvance("Trim Level:") + 6);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(caption);
        FVehicleLists[i]->setParent(cell);
        row->addWidget(FVehicleLists[i]);
        cell->setObjectName(FVehicleLists[i]->objectName() + "Cell");
        select.AddControl(cell);
    }
    select.AddGroupSeparator();
    select.AddLarge(FindAction("DisplayInfoAction"));
}

void TMainForm::BuildPanels() {
    FHolderPanel = new QFrame(this);
    FHolderPanel->setObjectName("HolderPanel");
    FHolderPanel->setFrameShape(QFrame::NoFrame);
    auto* holderLayout = new QHBoxLayout(FHolderPanel);
    holderLayout->setContentsMargins(3, 3, 3, 3);

    FHolderSplitter = new QSplitter(Qt::Horizontal, FHolderPanel);
    FHolderSplitter->setObjectName("NavBarSplitter");
    FHolderSplitter->setChildrenCollapsible(false);
    FHolderSplitter->setHandleWidth(5);
    holderLayout->addWidget(FHolderSplitter);

    BuildNavigationBar();
    FHolderSplitter->addWidget(FNavigationBar);

    FRightPanel = new QWidget(FHolderSplitter);
    FRightPanel->setObjectName("RightPanel");
    auto* rightLayout = new QVBoxLayout(FRightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    FLogSplitter = new QSplitter(Qt::Vertical, FRightPanel);
    FLogSplitter->setObjectName("LogSplitter");
    FLogSplitter->setChildrenCollapsible(false);
    rightLayout->addWidget(FLogSplitter);

    FPagePanel = new QWidget(FLogSplitter);
    FPagePanel->setObjectName("PagePanel");
    auto* pageLayout = new QVBoxLayout(FPagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    FPageControl = new QTabWidget(FPagePanel);
    FPageControl->setObjectName("PageControl");
    FPageControl->setDocumentMode(true);
    pageLayout->addWidget(FPageControl);
    FLogSplitter->addWidget(FPagePanel);

    FLogPanel = new QWidget(FLogSplitter);
    FLogPanel->setObjectName("LogPanel");
    auto* logLayout = new QVBoxLayout(FLogPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->setSpacing(0);
    FLogHeader = new TPanelHeader("LogHeader", "Method Call Log", FLogPanel);
    logLayout->addWidget(FLogHeader);
    FLogFrame = new TLogFrame(FLogPanel);
    FLogFrame->setObjectName("LogFrame");
    logLayout->addWidget(FLogFrame, 1);
    FLogSplitter->addWidget(FLogPanel);
    FLogSplitter->setStretchFactor(0, 1);
    FLogSplitter->setStretchFactor(1, 0);
    FLogPanel->hide();
    connect(FLogHeader, &TPanelHeader::CloseClicked, this, Guarded([this] { SetLogPanelVisible(false); }));

    FHolderSplitter->addWidget(FRightPanel);

    FTranslatePanel = new QWidget(FHolderSplitter);
    FTranslatePanel->setObjectName("TranslatePanel");
    auto* translateLayout = new QVBoxLayout(FTranslatePanel);
    translateLayout->setContentsMargins(0, 0, 0, 0);
    FTranslateHolderPanel = new QWidget(FTranslatePanel);
    FTranslateHolderPanel->setObjectName("TranslateHolderPanel");
    auto* holder = new QVBoxLayout(FTranslateHolderPanel);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    FTranslateHeader = new TPanelHeader("TranslateHeader", "Translate", FTranslateHolderPanel);
    holder->addWidget(FTranslateHeader);
    translateLayout->addWidget(FTranslateHolderPanel);
    FHolderSplitter->addWidget(FTranslatePanel);
    FTranslatePanel->hide();
    connect(FTranslateHeader, &TPanelHeader::CloseClicked, this, Guarded([this] { SetTranslatePanelVisible(false); }));

    FHolderSplitter->setStretchFactor(0, 0);
    FHolderSplitter->setStretchFactor(1, 1);
    FHolderSplitter->setStretchFactor(2, 0);
    FHolderSplitter->setSizes({kNavBarDesignWidth, 1016 - kNavBarDesignWidth, TranslatePanelWidth()});
}

int TMainForm::TranslatePanelWidth() const {
    // Wide enough for the panel's first line in the window's font.
    return std::max(kTranslatePanelWidth, fontMetrics().horizontalAdvance("Translate a word or sentence:") + 40);
}

int TMainForm::VehicleListWidth() const {
    // The design width, or more when the font needs it for the longer
    // entries of the sample data (body types, chassis).
    return std::max(100, fontMetrics().horizontalAdvance("REGULAR CAB PICKUP") + 30);
}

void TMainForm::BuildNavigationBar() {
    FNavigationBar = new QToolBox(FHolderSplitter);
    FNavigationBar->setObjectName("NavigationBar");
    FNavigationBar->setMinimumWidth(140);
    FNavigationBar->setFrameShape(QFrame::StyledPanel);
    for (const TNavigationGroupContribution& info : ContributedNavigationGroups()) {
        TGroup group;
        group.Name = info.Name;
        group.Caption = Q(info.Caption);
        group.ImageIndex = info.ImageIndex;
        group.Page = new QWidget(FNavigationBar);
        group.Page->setObjectName(Q(info.Name));
        auto* layout = new QVBoxLayout(group.Page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        FNavigationBar->addItem(group.Page, group.Caption);
        FGroups.push_back(group);
    }
    BuildTaskLinks();
    connect(FNavigationBar, &QToolBox::currentChanged, this,
            Guarded([this](int index) { NavigationBarActiveGroupChanged(index); }));
}

void TMainForm::BuildTaskLinks() {
    QWidget* tasks = NavigationGroup("TasksGroup");
    auto* layout = static_cast<QVBoxLayout*>(tasks->layout());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(1);
    for (const TTaskLinkContribution& link : ContributedTaskLinks()) {
        QAction* action = FindAction(link.Action);
        if (action == nullptr)
            continue;
        auto* button = new QToolButton(tasks);
        button->setObjectName(Q(link.Action).replace("Action", "Link"));
        button->setText(Q(link.Caption));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The text colours come from the palette (UpdateTaskLinkColours), so
        // every skin's link and disabled colours apply.
        button->setStyleSheet("QToolButton { text-align: left; border: none; padding: 2px; }"
                              " QToolButton:hover { text-decoration: underline; }");
        button->setProperty("ImageIndex", action->property("ImageIndex"));
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        const auto follow = [button, action] {
            button->setVisible(action->isVisible());
            button->setEnabled(action->isEnabled());
        };
        connect(action, &QAction::changed, button, follow);
        follow();
        layout->addWidget(button);
        FTaskLinks.push_back(button);
    }
    layout->addStretch(1);
    UpdateTaskLinkColours();
}

void TMainForm::UpdateTaskLinkColours() {
    const QColor link = RootLookAndFeel().LinkColor();
    for (QToolButton* button : FTaskLinks) {
        // Enabled links in the link colour; disabled ones keep the palette's
        // disabled text.
        QPalette palette = button->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::ButtonText, link);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         RootLookAndFeel().CurrentPalette().color(QPalette::Disabled, QPalette::ButtonText));
        button->setPalette(palette);
    }
}

void TMainForm::BuildStatusBars() {
    FRibbonStatusBar = new QStatusBar(this);
    FRibbonStatusBar->setObjectName("RibbonStatusBar");
    FStatusText = new QLabel(FRibbonStatusBar);
    FStatusText->setObjectName("StatusTextPanel");
    FRibbonStatusBar->addWidget(FStatusText, 1);
    auto* keys = new QLabel(FRibbonStatusBar);
    keys->setObjectName("KeyboardStatePanel");
    keys->setMinimumWidth(90);
    FRibbonStatusBar->addPermanentWidget(keys);
    setStatusBar(FRibbonStatusBar);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName("StatusBar");
    FStatusBar->setSizeGripEnabled(false);
    FStatusBar->addWidget(new QLabel(FStatusBar), 1);
    FStatusBar->addPermanentWidget(new QLabel(FStatusBar));
    FStatusBar->hide();
}

void TMainForm::SetStatusText(const std::string& text) { FStatusText->setText(Q(text)); }

void TMainForm::BuildDockedBars() {
    FStandardBar = new QToolBar("Standard", this);
    FStandardBar->setObjectName("StandardBar");
    FStandardBar->addActions({FindAction("BackAction"), FindAction("ForwardAction"), FindAction("HomePageAction"),
                              FindAction("RefreshAction"), FindAction("PrintAction")});
    addToolBar(Qt::TopToolBarArea, FStandardBar);

    // The same lists as the ribbon's: one set of entries and one choice.
    FVehicleSelectBar = new QToolBar("Vehicle Selection", this);
    FVehicleSelectBar->setObjectName("VehicleSelectBar");
    for (QComboBox* ribbonList : FVehicleLists) {
        auto* list = new QComboBox(FVehicleSelectBar);
        list->setObjectName(ribbonList->objectName() + "Docked");
        list->setModel(ribbonList->model());
        list->setFixedWidth(VehicleListWidth());
        list->setToolTip(ribbonList->toolTip());
        FVehicleSelectBar->addWidget(new QLabel(ribbonList->property("Caption").toString(), FVehicleSelectBar));
        FVehicleSelectBar->addWidget(list);
        connect(ribbonList, &QComboBox::currentIndexChanged, list, [list](int index) {
            if (list->currentIndex() != index)
                list->setCurrentIndex(index);
        });
        connect(list, &QComboBox::currentIndexChanged, ribbonList, [ribbonList](int index) {
            if (ribbonList->currentIndex() != index)
                ribbonList->setCurrentIndex(index);
        });
        FDockedVehicleLists.push_back(list);
    }
    FVehicleSelectBar->addSeparator();
    if (QAction* go = FindAction("DisplayInfoAction"))
        FVehicleSelectBar->addAction(go);
    addToolBar(Qt::TopToolBarArea, FVehicleSelectBar);

    for (const TToolBarContribution& contributed : ContributedToolBars()) {
        auto* bar = new QToolBar(Q(contributed.Caption), this);
        bar->setObjectName(Q(contributed.Name));
        for (const TMenuItemContribution& item : ContributedMenuItems(contributed.Name))
            if (QAction* action = FindAction(item.Action))
                bar->addAction(action);
        addToolBar(Qt::TopToolBarArea, bar);
        FFeatureBars.push_back(bar);
    }
}

void TMainForm::SetIconIndex(QObject* target, int index) {
    // Kept on the button or command, so a change of icon theme draws it again.
    target->setProperty("IconIndex", index);
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setIcon(ImageIcon(index));
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setIcon(ImageIcon(index));
}

void TMainForm::AssignImages() {
    for (QObject* target : findChildren<QObject*>())
        if (const QVariant index = target->property("IconIndex"); index.isValid())
            SetIconIndex(target, index.toInt());
    for (QAction* action : FActions)
        action->setIcon(ImageIcon(action->property("ImageIndex").toInt()));
    for (std::size_t i = 0; i < FGroups.size(); ++i)
        FNavigationBar->setItemIcon(FNavigationBar->indexOf(FGroups[i].Page), ImageIcon(FGroups[i].ImageIndex));
    for (QToolButton* link : FTaskLinks)
        link->setIcon(ImageIcon(link->property("ImageIndex").toInt()));
    FLogHeader->SetImage(cxImages16, 125);
    FTranslateHeader->SetImage(cxImages16, 48);
    FLogFrame->SetImages(cxImages16);
}

// ---------------------------------------------------------------------------
// Start-up

void TMainForm::SplashStatus(const char* text, int progress) {
    if (!SplashForm)
        return;
    if (text)
        SplashForm->SetStatus(text);
    SplashForm->SetProgress(progress);
}

void TMainForm::ApplyFonts() {
    SetVistaFont(this);
    // Children take the window's font unless they set their own.
    FNavigationBar->setFont(font());
    FStatusBar->setFont(font());
}

void TMainForm::EnsureLookAndFeel() {
    if (FLookAndFeel || !ApplicationData)
        return;
    FLookAndFeel = std::make_unique<TLookAndFeel>(*ApplicationData->GetSettings(), *this);
    FToolbarLayout =
        std::make_unique<TToolbarLayout>(*ApplicationData->GetSettings(), *this, ApplicationData->GetAppDataFolder());
}

bool TMainForm::StartupLogin() {
    if (!FApplicationData || FApplicationData->Aborted() || !FApplicationData->Ready())
        return false;
    return FApplicationData->LoginWithMessage();
}

bool TMainForm::FormCreate() {
    if (FCreateRan)
        return FStartupComplete;
    FCreateRan = true;
    BeginWait();
    struct TEndWait {
        ~TEndWait() { EndWait(); }
    } endWait;

    MainForm = this;
    RootLookAndFeel().SetSkinName("");
    SplashStatus("Initialization application window...", 15);
    ApplyFonts();
    SetActiveNavigationGroup("TasksGroup");
    FFirstActivation = true;
    CreateNavigatorFrames();

    // 10: the help file beside the program.
    const bool hasHelp = QFile::exists(Q(GetProgramFolder() + "Torvane.chm"));
    FindAction("HelpAction")->setVisible(hasHelp);
    FindAction("ContactInfoAction")->setVisible(hasHelp);

    SplashStatus("Loading data...", 20);
    TMainWindowServices services;
    services.RestoreLookAndFeel = [this] { RestoreLookAndFeel(); };
    services.PostMessage = [this](std::uint32_t message) { PostMessage(static_cast<int>(message)); };
    services.LogMethodCall = [this](const std::string& name, std::int32_t size, std::int32_t milliseconds) {
        if (FLogFrame && !FDestroying)
            FLogFrame->AddCall(name, size, milliseconds);
    };
    services.ShowInPreview = [this](const std::string& fileOrUrl) {
        for (const std::string& pageClass : PageClassesOfRole(kPreviewPageRole))
            if (auto* preview = dynamic_cast<IPreviewPage*>(OpenPage(pageClass))) {
                preview->Navigate(fileOrUrl);
                return;
            }
    };
    services.IsVisible = [this] { return isVisible(); };
    services.ActivateNavigationGroup = [this](const std::string& group) { SetActiveNavigationGroup(group); };
    services.ApplySettings = [this] { ApplySettings(); };
    services.RefreshOpenPages = [this](const std::string& role) {
        for (const std::string& pageClassName : PageClassesOfRole(role))
            if (TPageClass pageClass = FindPageClass(pageClassName))
                if (TBasePage* page = FindPage(pageClass))
                    page->RefreshPage();
    };
    // The information page exists only once opened; its value editor is
    // closed (what is being typed is dropped) before another vehicle loads.
    services.PostPendingEdits = [this] {
        for (const std::string& pageClassName : PageClassesOfRole(kPendingEditsPageRole))
            if (TPageClass pageClass = FindPageClass(pageClassName))
                if (TBasePage* page = FindPage(pageClass))
                    for (QWidget* child : page->findChildren<QWidget*>())
                        if (auto* view = dynamic_cast<IPendingEditsView*>(child))
                            view->HideEdit();
    };
    FApplicationUi = std::make_unique<TShellApplicationUi>(
        this, [this] { return cxImages16; }, [this] { return cxImages32; });
    FApplicationData = std::make_unique<TApplicationData>(FApplicationUi.get(), std::move(services));
    SplashStatus(nullptr, 50);
    setWindowTitle(Q(FApplicationData->GetProductTitle()));
    FRibbon->hide();

    if (!StartupLogin()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

    FReceiver->AddDispatcher(FApplicationData->GetMessageDispatcher());
    FShowMainForm = true;
    SplashStatus("Loading settings...", 65);

    // 20: settings.
    EnsureLookAndFeel();
    TkbxSettings& settings = *FApplicationData->GetSettings();
    FToolbarLayout->LoadToolbars(FApplicationData->DefaultsRestored());
    FLookAndFeel->BuildSkinMenus(FAppearanceMenu, FSkinsMenu);
    ApplySettings();
    FStatusBar->setVisible(settings.ReadBool("StatusBar", true));
    SetNavigationBarWidth(settings.ReadInteger("NavBarWidth", kNavBarDesignWidth));
    if (FTranslateFrame)
        FTranslateFrame->LoadSettings();

    SplashStatus("Setting primary identity...", 75);
    SetTitles();

    // 23: layout and rights.
    UseRibbonLayout();
    RunShellHooks(TShellStep::LayoutApplied);
    ApplyRights();

    // 24: window position.
    FFormSaver = new TFormSaver(this);
    FFormSaver->setObjectName("FormSaver");
    FFormSaver->SetAutomatic(false);
    FFormSaver->SetDefaultMaximized(false);
    FFormSaver->SetPath(kPositionPath);
    FFormSaver->SetKey("MainForm");
    FFormSaver->Restore();

    SplashStatus(nullptr, 85);
    if (auto* favorites = dynamic_cast<ICategoriesFrame*>(GroupFrame("FavoritesGroup")))
        favorites->RebuildTree();
    DeleteStaleFtpLogs();

    SplashStatus("Preparing vehicle lookup...", 90);
    FillMakeCombo();

    SplashStatus("Preparing home page...", 100);
    // The hidden window's home page is built while what is left of the
    // splash's pause would only wait.
    ShowPage(PageClassOf<THomePage>());
    if (SplashForm) {
        // The pause runs beside the start-up's work since the splash came up:
        // only what is left of it is waited for here, in an event loop, so
        // events are handled as they come and the processor stays idle.
        if (const qint64 left = SplashPauseMilliseconds - SplashForm->UpMilliseconds(); left > 0) {
            QEventLoop pause;
            QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &pause, &QEventLoop::quit);
            pause.exec();
        }
        SplashStatus(nullptr, 100);
    }
    HandleShowVehicleSwitch();
    RunShellHooks(TShellStep::StartedUp);

    FStartupComplete = true;
    return true;
}

void TMainForm::CreateNavigatorFrames() {
    for (TGroup& group : FGroups)
        if (!group.Frame)
            CreateGroupFrame(group.Name);
    if (!FTranslateFrame) {
        FTranslateFrame = new TTranslateFrame(FTranslateHolderPanel);
        FTranslateHolderPanel->layout()->addWidget(FTranslateFrame);
    }
}

void TMainForm::CreateGroupFrame(const std::string& groupName) {
    for (const TNavigationGroupContribution& info : ContributedNavigationGroups())
        if (info.Name == groupName && !info.FrameClass.empty())
            if (QWidget* frame = CreateNavigatorFrame(info.FrameClass, this)) {
                frame->setObjectName(Q(info.FrameName));
                SetGroupFrame(groupName, frame);
            }
}

void TMainForm::SetGroupFrame(const std::string& groupName, QWidget* frame) {
    for (TGroup& group : FGroups)
        if (group.Name == groupName && group.Page) {
            if (group.Frame && group.Frame != frame)
                delete group.Frame;
            frame->setParent(group.Page);
            group.Page->layout()->addWidget(frame);
            frame->show();
            group.Frame = frame;
        }
}

void TMainForm::DeleteStaleFtpLogs() {
    if (!ApplicationData)
        return;
    try {
        ThvDocumentPaths* paths = ApplicationData->GetDocumentPaths();
        if (!paths)
            return;
        for (const std::string& folder : {paths->VehicleDocumentsFolder(), paths->VehicleImagesFolder(),
                                          paths->ProductDocumentsFolder(), paths->ProductImagesFolder()}) {
            if (folder.empty())
                continue;
            const std::string log = folder + "ws_ftp.log";
            if (QFile::exists(Q(log)))
                ForceDeleteFile(log);
        }
    } catch (...) {
        // A log that cannot be removed stays; nothing depends on it.
    }
}

void TMainForm::SetTitles() {
    std::string product = "Torvane";
    std::string shortTitle = "Torvane";
    std::string productMenu = product;
    std::string shortMenu = shortTitle;
    if (ApplicationData) {
        product = ApplicationData->GetProductTitle();
        shortTitle = ApplicationData->GetShortTitle();
        productMenu = ApplicationData->GetProductTitleForMenu();
        shortMenu = ApplicationData->GetShortTitleForMenu();
    }
    QCoreApplication::setApplicationName(Q(product));
    setWindowTitle(Q(product));
    auto hint = [](QAction* action, const QString& text) {
        action->setToolTip(text);
        action->setStatusTip(text);
    };
    hint(FindAction("HomePageAction"), Q(Format("%s Home", productMenu.c_str())));
    FindAction("WebsiteAction")->setText("Quillmark &Online");
    hint(FindAction("WebsiteAction"), "Visit Quillmark's Website");
    FindAction("HelpAction")->setText(Q(Format("%s &Help", shortMenu.c_str())));
    FindAction("AboutAction")->setText(Q(Format("&About %s", shortMenu.c_str())));
    hint(FindAction("AboutAction"), Q(Format("About %s", productMenu.c_str())));
    // The features' commands read as they should once the titles are known.
    for (const TCommandContribution& command : ContributedCommands())
        if (!command.ShownCaption.empty())
            if (QAction* action = FindAction(command.Name))
                action->setText(Q(command.ShownCaption));
    for (TGroup& group : FGroups)
        if (group.Name == "TasksGroup" && group.Page)
            FNavigationBar->setItemText(FNavigationBar->indexOf(group.Page), "Common Tasks");
    RunShellHooks(TShellStep::TitlesSet);
}

void TMainForm::RunShellHooks(TShellStep step) {
    for (const TShellHookContribution& hook : ContributedShellHooks(step))
        hook.Run(*this);
}

void TMainForm::UseRibbonLayout() {
    FRibbon->show();
    FRibbon->setCurrentIndex(FRibbon->indexOf(FRibbon->findChild<QWidget*>("HomeTab")));
    FPageControl->tabBar()->hide();
    FRibbonStatusBar->show();
    FStatusBar->hide();
    for (QToolBar* bar : {FStandardBar, FVehicleSelectBar})
        bar->hide();
    for (QToolBar* bar : FFeatureBars)
        bar->hide();
    for (auto& [caption, group] : FRibbonGroups)
        if (!group->property("TakenAway").toBool())
            group->show();
    FQuickAccessBar->show();
}

void TMainForm::ApplyRights() {
    auto setVisible = [this](const char* name, bool visible) {
        if (QAction* action = FindAction(name))
            action->setVisible(visible);
    };
    bool canAdmin = false;
    if (ApplicationData)
        if (ThvSessionManager* session = ApplicationData->GetSessionManager())
            canAdmin = session->LoginResult()->CanAdmin;
    setVisible("LogAction", canAdmin);
    setVisible("TranslationAction", true);
    setVisible("TranslateAction", true);
    setVisible("VehicleSupportAction", true);
    setVisible("ApplicationSupportAction", true);
    setVisible("UpdatesAction", true);
    setVisible("UpdatedDataAction", false);
    setVisible("SubmitSolutionAction", true);
    setVisible("MECPAction", false);
    const bool liveChat = QFile::exists(Q(GetProgramFolder() + "Wenlo.exe"));
    setVisible("CorvialAction", liveChat);
    FindAction("CorvialAction")->setEnabled(liveChat);
    FContactUsMenu->menuAction()->setVisible(true);
    RunShellHooks(TShellStep::RightsApplied);
    UpdateActions();
}

void TMainForm::SetNavigationGroupPresent(const std::string& name, bool present) {
    const auto found =
        std::find_if(FGroups.begin(), FGroups.end(), [&name](const TGroup& group) { return group.Name == name; });
    if (found == FGroups.end() || (found->Page != nullptr) == present)
        return;
    if (present) {
        // A group put back comes after the others.
        TGroup moved = *found;
        FGroups.erase(found);
        moved.Page = new QWidget(FNavigationBar);
        moved.Page->setObjectName(Q(name));
        auto* layout = new QVBoxLayout(moved.Page);
        layout->setContentsMargins(0, 0, 0, 0);
        FNavigationBar->addItem(moved.Page, ImageIcon(moved.ImageIndex), moved.Caption);
        FGroups.push_back(moved);
        CreateGroupFrame(name);
        return;
    }
    const int index = FNavigationBar->indexOf(found->Page);
    if (index >= 0)
        FNavigationBar->removeItem(index);
    found->Page->deleteLater();
    found->Page = nullptr;
    found->Frame = nullptr;
}

void TMainForm::SetRibbonGroupTakenAway(const std::string& caption, bool takenAway) {
    TRibbonGroup* group = RibbonGroup(caption);
    if (group == nullptr || group->property("TakenAway").toBool() == takenAway)
        return;
    group->setProperty("TakenAway", takenAway);
    group->setVisible(!takenAway);
    if (auto* line =
            group->parentWidget()->findChild<QFrame*>(group->objectName() + "Separator", Qt::FindDirectChildrenOnly))
        line->setVisible(!takenAway);
}

void TMainForm::MoveTaskLink(const std::string& name, int position) {
    auto* link = findChild<QToolButton*>(Q(name));
    if (link == nullptr)
        return;
    auto* layout = static_cast<QVBoxLayout*>(NavigationGroup("TasksGroup")->layout());
    layout->removeWidget(link);
    layout->insertWidget(position, link);
}

// ---------------------------------------------------------------------------
// Shut-down

void TMainForm::FormCloseQuery() {
    if (FFormSaver)
        FFormSaver->Save();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Settings that cannot be saved do not keep the window open.
    RunGuarded([this] { FormCloseQuery(); });
    event->accept();
    hide();
}

void TMainForm::FormDestroy() {
    const TLockUpdateScope lock;
    // 1: settings. A start-up that failed before the window was complete
    // has loaded none of these, so it writes none of them back.
    if (FStartupComplete && ApplicationData) {
        TkbxSettings& settings = *ApplicationData->GetSettings();
        settings.WriteBool("StatusBar", !FStatusBar->isHidden());
        settings.WriteInteger("NavBarWidth", NavigationBarWidth());
        if (FToolbarLayout)
            FToolbarLayout->SaveToolbars();
        SaveLookAndFeel();
        if (FTranslateFrame)
            FTranslateFrame->SaveSettings();
    }
    // 2: every open page; one failing does not keep the others alive.
    for (int i = FPageControl->count() - 1; i >= 0; --i) {
        TTabSheet* sheet = SheetOf(FPageControl->widget(i));
        if (!sheet || !sheet->Page)
            continue;
        try {
            FreePage(sheet->Page);
        } catch (...) {
        }
    }
    // 3 to 5: the ribbon, the receiver, the button lists.
    if (FReceiver && ApplicationData)
        FReceiver->RemoveDispatcher(ApplicationData->GetMessageDispatcher());
    FReceiver.reset();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (SplashForm) {
        SplashForm->deleteLater();
        SplashForm = nullptr;
    }
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == kWindowMessageEvent) {
        auto* message = static_cast<TWindowMessage*>(event);
        RunGuarded([this, message] { DispatchMessage(message->Msg, message->WParam, message->LParam); });
        return true;
    }
    // A changed system theme or font reaches every page and navigator.
    if ((event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationFontChange) && FLogFrame &&
        !FDestroying)
        RunGuarded([this] { ApplyLookAndFeelToAll(); });
    if (event->type() == QEvent::WindowActivate && FFirstActivation && FStartupComplete) {
        FFirstActivation = false;
        PostMessage(WM_POSTSTART);
    }
    return QMainWindow::event(event);
}

void TMainForm::PostMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    QCoreApplication::postEvent(this, new TWindowMessage(msg, wParam, lParam));
}

void TMainForm::SetMessageHandler(int msg, TMessageHandler handler) { FMessageHandlers[msg] = std::move(handler); }

void TMainForm::DispatchMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    const auto handler = FMessageHandlers.find(msg);
    if (handler != FMessageHandlers.end() && handler->second)
        handler->second(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Pages

TBasePage* TMainForm::GetActivePage() const {
    TTabSheet* sheet = SheetOf(FPageControl->currentWidget());
    return sheet ? sheet->Page.data() : nullptr;
}

int TMainForm::PageCount() const { return FPageControl->count(); }

TBasePage* TMainForm::Page(int index) const {
    TTabSheet* sheet = SheetOf(FPageControl->widget(index));
    return sheet ? sheet->Page.data() : nullptr;
}

int TMainForm::FindPageIndex(TPageClass pageClass) const {
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TBasePage* page = Page(i); page && page->metaObject()->inherits(pageClass))
            return i;
    return -1;
}

TBasePage* TMainForm::FindPage(TPageClass pageClass) const {
    const int index = FindPageIndex(pageClass);
    return index < 0 ? nullptr : Page(index);
}

int TMainForm::FindPageTableIndex(TPageClass pageClass) const {
    if (!pageClass)
        return -1;
    const std::string name = PageClassName(pageClass);
    const std::vector<TPageContribution> pages = ContributedPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (PageClassName(pages[i].PageClass) == name)
            return static_cast<int>(i);
    return -1;
}

int TMainForm::ShowPage(TPageClass pageClass) {
    const int open = FindPageIndex(pageClass);
    if (open >= 0) {
        ActivatePageTab(open);
        return open;
    }
    const int row = FindPageTableIndex(pageClass);
    if (row < 0)
        throw Exception(Format("Page not found for PageClass: %s", PageClassName(pageClass).c_str()));
    const TPageContribution info = ContributedPages()[static_cast<std::size_t>(row)];
    const std::string className = PageClassName(info.PageClass);
    QString caption = Q(info.Caption);
    if (className == "THomePage")
        caption =
            Q(DoubleAmpersands(ApplicationData ? ApplicationData->GetShortTitle() : std::string("Torvane")) + " Home");

    auto* sheet = new TTabSheet(nullptr);
    sheet->setObjectName(Q(className).mid(1) + "Sheet");
    TBasePage* page = nullptr;
    try {
        page = CreatePage(pageClass, sheet);
    } catch (...) {
        delete sheet;
        throw;
    }
    sheet->Page = page;
    page->SetTabSheet(sheet);
    sheet->layout()->addWidget(page);
    page->LoadLayout();
    page->ApplySettings();
    page->ApplyLookAndFeel();

    const QSignalBlocker blocker(FPageControl);
    const int index = FPageControl->addTab(sheet, ImageIcon(info.ImageIndex), caption);
    ActivatePageTab(index);
    page->PageActivated();
    return index;
}

int TMainForm::ShowPage(const std::string& className) {
    TPageClass pageClass = FindPageClass(className);
    if (!pageClass)
        throw Exception(Format("Page not found for PageClass: %s", className.c_str()));
    return ShowPage(pageClass);
}

TBasePage* TMainForm::OpenPage(TPageClass pageClass) { return Page(ShowPage(pageClass)); }

TBasePage* TMainForm::OpenPage(const std::string& className) { return Page(ShowPage(className)); }

bool TMainForm::ActivatePageTab(int index) {
    if (index == FPageControl->currentIndex())
        return true;
    if (!PageControlPageChanging(index))
        return false;
    {
        const QSignalBlocker blocker(FPageControl);
        FPageControl->setCurrentIndex(index);
    }
    PageControlChange();
    return true;
}

bool TMainForm::PageControlPageChanging(int newIndex) {
    if (FDestroying)
        return true;
    bool allow = true;
    if (TBasePage* current = GetActivePage())
        allow = current->CanLeavePage();
    if (TBasePage* next = Page(newIndex))
        allow = allow && next->CanEnterPage();
    return allow;
}

void TMainForm::PageControlChange() {
    if (FDestroying)
        return;
    QWidget* sheet = FPageControl->currentWidget();
    if (!sheet)
        return;
    if (TBasePage* page = GetActivePage())
        page->PageActivated();
    sheet->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ApplySettings() {
    const TLockUpdateScope lock;
    if (FToolbarLayout)
        FToolbarLayout->ApplyBarCustomizing();
    RunShellHooks(TShellStep::SettingsApplied);
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TBasePage* page = Page(i))
            page->ApplySettings();
    for (const TGroup& group : FGroups)
        if (group.Page)
            if (INavigatorFrame* frame = FindNavigatorFrame(group.Page))
                frame->ApplySettings();
}

void TMainForm::ApplyLookAndFeelToAll() {
    // The monochrome theme icons need the dark variant on a dark skin.
    if (UseAppIconTheme(RootLookAndFeel().CurrentPalette().color(QPalette::Window).lightness() < 128)) {
        for (TImageList* list : {cxImages16, cxImages24, cxImages32, cxImages48})
            FillAppImageList(*list);
        AssignImages();
    }
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TBasePage* page = Page(i))
            page->ApplyLookAndFeel();
    for (const TGroup& group : FGroups)
        if (group.Page)
            if (INavigatorFrame* frame = FindNavigatorFrame(group.Page))
                frame->ApplyLookAndFeel();
    FLogFrame->UpdateLinkColor(RootLookAndFeel().LinkColor());
    UpdateTaskLinkColours();
}

INavigatorFrame* TMainForm::GetActiveNavigator() const {
    QWidget* page = FNavigationBar->currentWidget();
    if (!page)
        return nullptr;
    for (const TGroup& group : FGroups)
        if (group.Page == page)
            return group.Frame ? FindNavigatorFrame(group.Frame) : nullptr;
    return nullptr;
}

INavigatorFrame* TMainForm::FindNavigatorFrame(QWidget* control) {
    if (!control)
        return nullptr;
    if (INavigatorFrame* frame = AsNavigatorFrame(control))
        return frame;
    for (QObject* child : control->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (INavigatorFrame* frame = FindNavigatorFrame(widget))
                return frame;
    return nullptr;
}

bool TMainForm::IsInside(const QWidget* control, const QWidget* container) {
    if (!control || !container)
        return false;
    for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (parent == container)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Commands

void TMainForm::SetActionHandlers(const std::string& name, TActionExecute execute, TActionUpdate update) {
    FHandlers[name] = {std::move(execute), std::move(update)};
}

void TMainForm::UpdateActions() {
    for (QAction* action : FActions) {
        const auto handlers = FHandlers.find(S(action->objectName()));
        if (handlers != FHandlers.end() && handlers->second.Update)
            handlers->second.Update(*action);
    }
}

bool TMainForm::ExecuteAction(const std::string& name) {
    QAction* action = FindAction(name);
    if (!action)
        return false;
    const auto handlers = FHandlers.find(name);
    if (handlers != FHandlers.end() && handlers->second.Update)
        handlers->second.Update(*action);
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void TMainForm::ProcessPendingMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool TMainForm::FocusInPageArea() const { return IsInside(QApplication::focusWidget(), FPagePanel); }

bool TMainForm::CanEdit(TEditCommand command) {
    TBasePage* page = FocusInPageArea() ? GetActivePage() : nullptr;
    const TEditRoute& route = EditRouteOf(command);
    return (page && (page->*route.PageCan)()) || route.EditorCan() || route.GridCan();
}

// The command goes to the first of the three targets that accepts it and to
// no other, so a paste or an undo never happens twice.
void TMainForm::DoEdit(TEditCommand command) {
    ProcessPendingMessages();
    TBasePage* page = FocusInPageArea() ? GetActivePage() : nullptr;
    const TEditRoute& route = EditRouteOf(command);
    if (page && (page->*route.PageCan)())
        (page->*route.PageDo)();
    else if (route.EditorCan())
        route.EditorDo();
    else if (route.GridCan())
        route.GridDo();
}

bool TMainForm::IsTranslationVisible() const { return FindAction("TranslationAction")->isVisible(); }

bool TMainForm::CanTranslateCommand() {
    if (!IsTranslationVisible())
        return false;
    TBasePage* page = FocusInPageArea() ? GetActivePage() : nullptr;
    return (page && page->CanTranslate()) || !GetActiveControlText().empty() || !GetActiveGridText().empty();
}

void TMainForm::TranslateCommand() {
    ProcessPendingMessages();
    if (FocusInPageArea())
        if (TBasePage* page = GetActivePage(); page && page->CanTranslate())
            page->TranslateSelection();
    // Each source that yields text refills the panel; the last one wins.
    if (const std::string text = GetActiveControlText(); !text.empty())
        TranslateText(text);
    if (const std::string text = GetActiveGridText(); !text.empty())
        TranslateText(text);
}

bool TMainForm::CanRefreshCommand() {
    if (FocusInPageArea())
        if (TBasePage* page = GetActivePage())
            return page->CanRefreshPage();
    INavigatorFrame* navigator = GetActiveNavigator();
    return navigator && navigator->CanRefresh();
}

void TMainForm::RefreshCommand() {
    ProcessPendingMessages();
    if (FocusInPageArea()) {
        if (TBasePage* page = GetActivePage())
            page->RefreshPage();
        return;
    }
    if (INavigatorFrame* navigator = GetActiveNavigator())
        navigator->DoRefresh();
}

void TMainForm::RouteCommands() {
    SetActionHandlers(
        "PrintAction",
        [this] {
            ProcessPendingMessages();
            if (TBasePage* page = GetActivePage())
                page->Print();
        },
        [this](QAction& action) {
            TBasePage* page = GetActivePage();
            action.setEnabled(page && page->CanPrint());
        });
    SetActionHandlers(
        "SearchAction",
        [this] {
            if (TBasePage* page = GetActivePage())
                page->Search();
        },
        [this](QAction& action) {
            TBasePage* page = GetActivePage();
            action.setEnabled(page && page->CanSearch());
        });
    SetActionHandlers(
        "RefreshAction", [this] { RefreshCommand(); },
        [this](QAction& action) { action.setEnabled(CanRefreshCommand()); });
    SetActionHandlers(
        "TranslateAction", [this] { TranslateCommand(); },
        [this](QAction& action) { action.setEnabled(CanTranslateCommand()); });
    const std::pair<const char*, TEditCommand> edits[] = {
        {"CopyAction", TEditCommand::Copy},     {"CutAction", TEditCommand::Cut},
        {"DeleteAction", TEditCommand::Delete}, {"PasteAction", TEditCommand::Paste},
        {"RedoAction", TEditCommand::Redo},     {"SelectAllAction", TEditCommand::SelectAll},
        {"UndoAction", TEditCommand::Undo},
    };
    for (const auto& [name, command] : edits) {
        const TEditCommand edit = command;
        SetActionHandlers(
            name, [this, edit] { DoEdit(edit); }, [this, edit](QAction& action) { action.setEnabled(CanEdit(edit)); });
    }
    SetActionHandlers("HomePageAction", [this] { ShowPage(PageClassOf<THomePage>()); });
    SetActionHandlers("ExitAction", [this] { close(); });
    SetActionHandlers(
        "LogAction", [this] { SetLogPanelVisible(!LogPanelVisible()); },
        [this](QAction& action) { action.setChecked(LogPanelVisible()); });
    SetActionHandlers(
        "TranslationAction", [this] { SetTranslatePanelVisible(!TranslatePanelVisible()); },
        [this](QAction& action) { action.setChecked(TranslatePanelVisible()); });
}

// ---------------------------------------------------------------------------
// Panels

void TMainForm::TranslateText(const std::string& text) {
    if (!IsTranslationVisible() || !FTranslateFrame)
        return;
    // The panel is shown first, so a translation request that fails leaves
    // the text on screen with the error.
    SetTranslatePanelVisible(true);
    FTranslateFrame->Translate(text);
    FTranslateFrame->FocusText();
}

void TMainForm::SetTranslatePanelVisible(bool visible) {
    const TLockUpdateScope lock;
    FTranslatePanel->setVisible(visible);
    if (visible) {
        QList<int> sizes = FHolderSplitter->sizes();
        if (sizes.size() == 3 && sizes[2] < 120) {
            sizes[1] = std::max(200, sizes[1] - TranslatePanelWidth());
            sizes[2] = TranslatePanelWidth();
            FHolderSplitter->setSizes(sizes);
        }
        if (FTranslateFrame)
            FTranslateFrame->FocusText();
    }
    if (QAction* action = FindAction("TranslationAction"))
        action->setChecked(visible);
}

bool TMainForm::TranslatePanelVisible() const { return !FTranslatePanel->isHidden(); }

void TMainForm::SetLogPanelVisible(bool visible) {
    const TLockUpdateScope lock;
    FLogPanel->setVisible(visible);
    if (visible) {
        QList<int> sizes = FLogSplitter->sizes();
        if (sizes.size() == 2 && sizes[1] < 60) {
            sizes[0] = std::max(100, sizes[0] - kLogPanelHeight);
            sizes[1] = kLogPanelHeight;
            FLogSplitter->setSizes(sizes);
        }
    }
    if (QAction* action = FindAction("LogAction"))
        action->setChecked(visible);
}

bool TMainForm::LogPanelVisible() const { return !FLogPanel->isHidden(); }

void TMainForm::FocusChanged(QWidget*, QWidget* now) {
    if (FDestroying)
        return;
    FLogHeader->SetFocused(IsInside(now, FLogPanel));
    FTranslateHeader->SetFocused(IsInside(now, FTranslateHolderPanel));
}

// ---------------------------------------------------------------------------
// Navigation bar

QWidget* TMainForm::NavigationGroup(const std::string& name) const {
    for (const TGroup& group : FGroups)
        if (group.Name == name)
            return group.Page;
    return nullptr;
}

std::vector<std::string> TMainForm::VisibleNavigationGroups() const {
    std::vector<std::string> names;
    for (int i = 0; i < FNavigationBar->count(); ++i)
        names.push_back(S(FNavigationBar->widget(i)->objectName()));
    return names;
}

std::string TMainForm::ActiveNavigationGroup() const {
    QWidget* page = FNavigationBar->currentWidget();
    return page ? S(page->objectName()) : std::string();
}

void TMainForm::SetActiveNavigationGroup(const std::string& name) {
    if (QWidget* page = NavigationGroup(name); page && FNavigationBar->indexOf(page) >= 0)
        FNavigationBar->setCurrentWidget(page);
}

void TMainForm::SetNavigationGroupVisible(const std::string& name, bool visible) {
    int position = 0;
    for (TGroup& group : FGroups) {
        if (group.Name != name) {
            if (group.Page && FNavigationBar->indexOf(group.Page) >= 0)
                ++position;
            continue;
        }
        if (!group.Page)
            return;
        const int index = FNavigationBar->indexOf(group.Page);
        if (visible && index < 0) {
            FNavigationBar->insertItem(position, group.Page, ImageIcon(group.ImageIndex), group.Caption);
        } else if (!visible && index >= 0) {
            FNavigationBar->removeItem(index);
            group.Page->hide();
        }
        return;
    }
}

void TMainForm::MoveNavigationGroup(const std::string& name, int position) {
    auto found = std::find_if(FGroups.begin(), FGroups.end(), [&](const TGroup& g) { return g.Name == name; });
    if (found == FGroups.end() || !found->Page)
        return;
    const int index = FNavigationBar->indexOf(found->Page);
    if (index < 0)
        return;
    const QSignalBlocker blocker(FNavigationBar);
    QWidget* current = FNavigationBar->currentWidget();
    TGroup group = *found;
    FGroups.erase(found);
    FGroups.insert(FGroups.begin() + std::clamp(position, 0, static_cast<int>(FGroups.size())), group);
    FNavigationBar->removeItem(index);
    FNavigationBar->insertItem(std::clamp(position, 0, FNavigationBar->count()), group.Page,
                               ImageIcon(group.ImageIndex), group.Caption);
    if (current)
        FNavigationBar->setCurrentWidget(current);
}

QWidget* TMainForm::GroupFrame(const std::string& groupName) const {
    for (const TGroup& group : FGroups)
        if (group.Name == groupName)
            return group.Frame;
    return nullptr;
}

bool OpenNavigatorNode(const std::string& groupName, const QVariant& data) {
    auto* navigator = MainForm ? dynamic_cast<ICategoriesFrame*>(MainForm->GroupFrame(groupName)) : nullptr;
    if (!navigator)
        return false;
    navigator->SelectNodeByData(data, true);
    return true;
}

std::vector<QToolButton*> TMainForm::TaskLinks() const {
    std::vector<QToolButton*> links;
    QWidget* tasks = NavigationGroup("TasksGroup");
    for (int i = 0; tasks && i < tasks->layout()->count(); ++i)
        if (auto* link = qobject_cast<QToolButton*>(tasks->layout()->itemAt(i)->widget()))
            links.push_back(link);
    return links;
}

int TMainForm::NavigationBarWidth() const { return FNavigationBar->width(); }

void TMainForm::SetNavigationBarWidth(int width) {
    QList<int> sizes = FHolderSplitter->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = std::max(FNavigationBar->minimumWidth(), width);
    sizes[1] = std::max(100, total - sizes[0]);
    FHolderSplitter->setSizes(sizes);
    FNavigationBar->resize(sizes[0], FNavigationBar->height());
}

void TMainForm::NavigationBarActiveGroupChanged(int index) {
    QWidget* page = FNavigationBar->widget(index);
    if (!page)
        return;
    for (const TGroup& group : FGroups)
        if (group.Page == page && group.Frame)
            if (INavigatorFrame* frame = FindNavigatorFrame(group.Frame)) {
                const TLockUpdateScope lock;
                frame->Activate();
            }
}

// ---------------------------------------------------------------------------
// Ribbon and look and feel

TRibbonGroup* TMainForm::RibbonGroup(const std::string& name) const {
    const auto found = FRibbonGroups.find(name);
    return found == FRibbonGroups.end() ? nullptr : found->second;
}

std::vector<QToolBar*> TMainForm::ToolBars() const {
    std::vector<QToolBar*> bars;
    for (QToolBar* bar : findChildren<QToolBar*>())
        bars.push_back(bar);
    return bars;
}

bool TMainForm::RibbonVisible() const { return !FRibbon->isHidden(); }

bool TMainForm::ShowTabGroups() const {
    auto* pages = FRibbon->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return !pages || !pages->isHidden();
}

void TMainForm::SetShowTabGroups(bool show) {
    if (auto* pages = FRibbon->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->setVisible(show);
}

void TMainForm::SetHolderPanelHeader(bool header) {
    FHolderPanelHeader = header;
    FHolderPanel->setFrameShape(header ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TMainForm::SetBarCustomizing(bool allowed) {
    setContextMenuPolicy(allowed ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

void TMainForm::RestoreLookAndFeel() {
    EnsureLookAndFeel();
    if (FLookAndFeel)
        FLookAndFeel->RestoreLookAndFeel();
}

void TMainForm::SaveLookAndFeel() {
    if (FLookAndFeel)
        FLookAndFeel->SaveLookAndFeel();
}

void TMainForm::SetSkin(const std::string& name) {
    EnsureLookAndFeel();
    if (FLookAndFeel)
        FLookAndFeel->SetSkin(name);
}

std::string TMainForm::SkinName() const { return FLookAndFeel ? FLookAndFeel->SkinName() : std::string(); }

bool TMainForm::UsesOffice2003Look() const { return RootLookAndFeel().Kind() == lfOffice11; }

} // namespace torvane
