/*
 * Builds the main window, runs the start-up and routes pages, commands, panels and queued
 * messages. The constructor creates the widgets and installs program-wide hooks; FormCreate then
 * loads the data, logs in, applies settings and rights and opens the home page. Commands are found
 * by action name in FHandlers, and a timer polls their state. FGroups ties each navigation group
 * to its page and to a frame that may be built on first use. Features join in through
 * contributions that run at named steps. On destruction the widgets go before the data they use.
 */
#include "fMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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
#include <QScrollArea>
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

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/AppImages.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/RibbonGroup.h"
#include "app/kit/ShownIcons.h"
#include "app/kit/SlicedWork.h"
#include "app/kit/ToolBars.h"
#include "app/kit/WhenIdle.h"
#include "app/shell/Modules.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellApplicationUi.h"
#include "app/shell/ShellBuilder.h"
#include "app/shell/fHome.h"
#include "app/shell/fLog.h"
#include "app/shell/fMainCommands.h"
#include "app/shell/fSplash.h"
#include "app/translation/fTranslate.h"
#include "guide/core/hvDocumentPaths.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/FormSaver.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/ImageListIcon.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/SettleLayouts.h"
#include "utils/widgets/kbxEditFuncs.h"

namespace torvane {

// Set by the constructor and cleared by the destructor; the update-lock hook tests it before
// touching the window.
TMainForm* MainForm = nullptr;

namespace {

// Qt hands out a number that no other registered event type has, so event() can tell these
// messages from other custom events.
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
    // Turns null by itself when the page is deleted, so a sheet whose page is gone reads as having
    // no page.
    QPointer<TBasePage> Page;
};

// TTabSheet has no Q_OBJECT macro, so qobject_cast cannot name it. A null widget gives null, which
// covers an empty page control.
TTabSheet* SheetOf(QWidget* widget) { return dynamic_cast<TTabSheet*>(widget); }

// Takes a group's page out of the navigation bar. The bar shows each page in
// a scroll area of its own and deletes that area only once the event loop
// next runs; until then the old area still watches the page and sizes it to
// its own, never laid out, viewport whenever the page is resized, while the
// page's new area sizes it back: the two resized the page in turn until the
// stack overflowed (a group moved or shown again before the loop ran, then
// opened). The old area goes now, so only the page's current area sizes it.
void RemoveNavigationBarItem(QToolBox& bar, int index) {
    // Page, viewport and scroll area are read before the item is removed, because removal gives
    // the page another parent and the way up to the area is lost.
    QWidget* page = bar.widget(index);
    QWidget* viewport = page ? page->parentWidget() : nullptr;
    auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    bar.removeItem(index);
    // Deletes the area only if it belongs to this bar and no longer holds the page; otherwise the
    // page would be destroyed with it, as its child.
    if (area && area->parentWidget() == &bar && page->parentWidget() != viewport)
        delete area;
}

constexpr int kLogPanelHeight = 207;
constexpr int kTranslatePanelWidth = 204;

const char* const kPositionPath = "Software\\Brenmoor, Inc.\\Torvane\\Position\\";

// An edit command has three targets, asked in this order: the active page
// (when the focus is in the page area), the focused text editor, the focused
// grid cell.
struct TEditRoute {
    // The page's entries are member pointers, those for editors and grids plain functions. Each
    // Can function is asked before its Do function is called.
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
    // Stops the build when a command is added without a row: Undo has value 6, so seven rows are
    // expected. It counts only, so the order must be kept by hand, with Undo last.
    static_assert(std::size(kEditRoutes) == static_cast<std::size_t>(TCommand::Undo) + 1);
    return kEditRoutes[static_cast<std::size_t>(command)];
}

} // namespace

// ---------------------------------------------------------------------------
// Components

int TMainForm::SplashPauseMilliseconds = 400;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    // The window makes itself known before its parts are built, so the steps below can already
    // reach it.
    MainForm = this;
    SetShellServices(this);
    SetMainWindowHost({[this]() -> QWidget* { return this; },
                       [this] {
                           QAction* help = FindAction("HelpAction");
                           return help != nullptr && help->isVisible();
                       },
                       [this](int size) { return ImageList(size); }});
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
    BetweenStartupSteps();

    RegisterShellModule();
    TShellBuilder::BuildActions(*this);
    TShellBuilder::BuildMenus(*this);
    BetweenStartupSteps();

    auto* central = new QWidget(this);
    central->setObjectName("CentralPanel");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    TShellBuilder::BuildRibbon(*this);
    layout->addWidget(FRibbon);
    BetweenStartupSteps();
    TShellBuilder::BuildPanels(*this);
    // The holder panel has the stretch factor, so it takes the height that ribbon and status bar
    // leave.
    layout->addWidget(FHolderPanel, 1);
    BetweenStartupSteps();
    TShellBuilder::BuildStatusBars(*this);
    layout->addWidget(FStatusBar);
    TShellBuilder::BuildDockedBars(*this);
    // Handlers are stored by action name and replaced as a whole, so a later registration under
    // one of these names wins.
    RouteCommands();
    RegisterMainCommands(*this);
    for (const TShellHookContribution& hook : ContributedShellHooks(TShellStep::WindowBuilt))
        hook.Run(*this);
    // Comes after the hooks, because it walks the children of the window and so also reaches
    // buttons that features have just added.
    AssignImages();

    // The idle loop's command updates.
    auto* idle = new QTimer(this);
    idle->setObjectName("ActionUpdateTimer");
    // Command states are polled, so they can be up to a quarter of a second old. ExecuteAction()
    // therefore updates a command itself before it runs it.
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, Guarded([this] {
                if (isVisible() && !FDestroying)
                    UpdateActions();
            }));
    idle->start();

    // The connection is kept so that the destructor can cut it: the focus also moves while the
    // widgets are taken apart.
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, &TMainForm::FocusChanged);

    // These callbacks capture nothing and ask MainForm each time, so they do not hold on to a
    // window that is gone.
    SetUpdateLockHook({[] { return MainForm != nullptr; },
                       [] {
                           if (MainForm)
                               MainForm->setUpdatesEnabled(false);
                       },
                       [] {
                           if (MainForm)
                               MainForm->setUpdatesEnabled(true);
                       }});
    // A wait starts only when no override cursor is set. Qt stacks override cursors, so the end
    // pops all of them, and one set in between cannot leave the hourglass behind.
    SetWaitCursorHook({[] { return QApplication::overrideCursor() == nullptr; },
                       [] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                       [] {
                           while (QApplication::overrideCursor())
                               QApplication::restoreOverrideCursor();
                       }});
}

// The order matters. The flag comes first, so that timer, focus and page callbacks do nothing
// more; the hooks and FormDestroy() still need widgets and settings; the data module goes after
// the central widget.
TMainForm::~TMainForm() {
    FDestroying = true;
    disconnect(FFocusConnection);
    // What the features hold of the window stops listening first.
    try {
        // An exception that left a destructor would end the program, so a failing hook is
        // swallowed and the teardown goes on.
        RunShellHooks(TShellStep::ShuttingDown);
    } catch (...) {
    }
    FormDestroy();
    // The widgets (frames included) go before the data module they use.
    delete takeCentralWidget();
    FApplicationData.reset();
    SetUpdateLockHook({});
    // Cleared only while it still points here; a window created later may have taken the place
    // over.
    if (MainForm == this) {
        MainForm = nullptr;
        SetMainWindowHost({});
    }
    if (ShellServices() == this)
        SetShellServices(nullptr);
}

TImageList* TMainForm::ImageList(int size) const {
    switch (size) {
    case 16:
        return cxImages16;
    case 24:
        return cxImages24;
    case 32:
        return cxImages32;
    case 48:
        return cxImages48;
    default:
        return nullptr;
    }
}

QIcon TMainForm::ImageIcon(int index) const {
    // Drawn from the lists when shown: only the sizes on screen get painted.
    return ImageListIcon({cxImages16, cxImages24, cxImages32}, index);
}

// Answers null for an unknown name. SetTitles() and some other callers use the result unchecked,
// so renaming a shell action means changing those strings as well.
QAction* TMainForm::FindAction(const std::string& name) const {
    const auto found = FActionsByName.find(name);
    return found == FActionsByName.end() ? nullptr : found->second;
}

void TMainForm::BuildNavigationRibbonGroup(TRibbonGroup& group) {
    TShellBuilder::BuildNavigationRibbonGroup(*this, group);
}

// A measured text of 150 pixels plus 40 stays below the minimum, giving 204; one of 180 gives 220.
int TMainForm::TranslatePanelWidth() const {
    // Wide enough for the panel's first line in the window's font.
    return std::max(kTranslatePanelWidth, fontMetrics().horizontalAdvance("Translate a word or sentence:") + 40);
}

void TMainForm::UpdateTaskLinkColours() {
    for (QToolButton* button : FTaskLinks)
        ColourLinkButton(*button);
}

void TMainForm::SetStatusText(const std::string& text) { SetLiteralText(*FStatusText, Q(text)); }

// Works for buttons and actions alike; on another object only the property is stored.
void TMainForm::SetIconIndex(QObject* target, int index) {
    // Kept on the button or command, so a change of icon theme draws it again.
    target->setProperty("IconIndex", index);
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setIcon(ImageIcon(index));
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setIcon(ImageIcon(index));
}

// Redraws from four sources: objects with an IconIndex property, the actions, the navigation
// groups and the task links. A group that is not in the bar has index -1 there, which the tool box
// ignores.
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
    // Without a splash there is nothing to report to. A null text moves the progress and keeps the
    // last message.
    if (!SplashForm)
        return;
    if (text)
        SplashForm->SetStatus(text);
    SplashForm->SetProgress(progress);
}

// The start-up runs on the window's thread, so the splash gets its events handled only at these
// calls. Long steps need one between them.
void TMainForm::BetweenStartupSteps() {
    if (SplashForm)
        SplashForm->HandlePendingEvents();
}

void TMainForm::ApplyFonts() {
    SetVistaFont(this);
    // Children take the window's font unless they set their own.
    FNavigationBar->setFont(font());
    FStatusBar->setFont(font());
}

// Can be called at any time: it does nothing before ApplicationData is set and nothing once the
// objects exist. The login dialog can ask for the look during start-up, before FormCreate reaches
// its settings step.
void TMainForm::EnsureLookAndFeel() {
    if (FLookAndFeel || !ApplicationData)
        return;
    FLookAndFeel = std::make_unique<TLookAndFeel>(*ApplicationData->GetSettings(), *this);
    FToolbarLayout = std::make_unique<TToolbarLayout>(*ApplicationData->GetSettings(), *this, AppDataFolder());
}

// An aborted or unready data module ends the start here, without a login being tried.
bool TMainForm::StartupLogin() {
    if (!FApplicationData || FApplicationData->Aborted() || !FApplicationData->Ready())
        return false;
    return FApplicationData->LoginWithMessage();
}

// Runs the start-up once. A second call only reports whether the first completed, so it answers
// false after a refused login. Each stage relies on the one before: data before login, login
// before settings and rights, all of them before the home page.
bool TMainForm::FormCreate() {
    if (FCreateRan)
        return FStartupComplete;
    FCreateRan = true;
    BeginWait();
    // Ends the wait on every way out, be it success, a refused login or an exception.
    struct TEndWait {
        ~TEndWait() { EndWait(); }
    } endWait;

    MainForm = this;
    SetShellServices(this);
    RootLookAndFeel().SetSkinName("");
    SplashStatus("Initialization application window...", 15);
    ApplyFonts();
    // Chosen before the frames are created, because with frames built on first use only the active
    // group gets its frame now.
    SetActiveNavigationGroup("TasksGroup");
    FFirstActivation = true;
    CreateNavigatorFrames();

    // 10: the help file beside the program.
    const bool hasHelp = QFile::exists(Q(GetProgramFolder() + "Torvane.chm"));
    FindAction("HelpAction")->setVisible(hasHelp);
    FindAction("ContactInfoAction")->setVisible(hasHelp);

    SplashStatus("Loading data...", 20);
    // The data module reaches the window through these callbacks alone. They are collected first,
    // because its constructor takes them over.
    TMainWindowServices services;
    services.RestoreLookAndFeel = [this] { RestoreLookAndFeel(); };
    // Queued and not called, so the handler runs from the event loop after the sender has
    // returned.
    services.PostMessage = [this](std::uint32_t message) { PostMessage(static_cast<int>(message)); };
    services.LogMethodCall = [this](const std::string& name, std::int32_t size, std::int32_t milliseconds) {
        if (FLogFrame && !FDestroying)
            FLogFrame->AddCall(name, size, milliseconds);
    };
    services.ShowInPreview = [this](const std::string& fileOrUrl) {
        // Opens the pages of the role in turn until one can preview, and stops there.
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
        // FindPage() answers open pages only, so a refresh never opens one.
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
    // Created before the data module, which is handed a raw pointer to it.
    FApplicationUi = std::make_unique<TShellApplicationUi>(
        this, [this] { return cxImages16; }, [this] { return cxImages32; });
    FApplicationData = std::make_unique<TApplicationData>(FApplicationUi.get(), std::move(services));
    SplashStatus(nullptr, 50);
    setWindowTitle(Q(ProductTitle()));
    FRibbon->hide();

    if (!StartupLogin()) {
        // The close is queued, so FormCreate first returns false to its caller and the window
        // closes from the event loop.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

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
    // The layout shows ribbon and groups, the hooks then adjust them, and the rights come last, so
    // they have the final say on which commands stay visible.
    RunShellHooks(TShellStep::LayoutApplied);
    ApplyRights();

    // 24: window position.
    FFormSaver = new TFormSaver(this);
    FFormSaver->setObjectName("FormSaver");
    // Position saving is not left to the saver; FormCloseQuery() does it while the window is still
    // up.
    FFormSaver->SetAutomatic(false);
    FFormSaver->SetDefaultMaximized(false);
    FFormSaver->SetPath(kPositionPath);
    FFormSaver->SetKey("MainForm");
    FFormSaver->Restore();

    SplashStatus(nullptr, 85);
    DeleteStaleFtpLogs();

    SplashStatus(nullptr, 90);
    RunShellHooks(TShellStep::BeforeHomePage);

    SplashStatus("Preparing home page...", 100);
    // The hidden window's home page is built while what is left of the
    // splash's pause would only wait.
    ShowPage(PageClassOf<THomePage>());
    if (SplashForm) {
        // The icons the first paint shows are drawn now, a slice at a time:
        // drawn in that paint, they made it the start's longest block.
        TShownIcons icons(*this);
        // Draws in slices of about 10 milliseconds and lets the splash handle its events after
        // each one.
        while (icons.DrawSome(TSliceBudget(std::chrono::milliseconds(10))))
            BetweenStartupSteps();
        // The pause runs beside the start-up's work since the splash came up:
        // only what is left of it is waited for here, in an event loop, so
        // events are handled as they come and the processor stays idle.
        if (const qint64 left = SplashPauseMilliseconds - SplashForm->UpMilliseconds(); left > 0) {
            // With a pause of 400, a splash that has been up for 250 milliseconds leaves 150 to
            // wait; one up for 900 leaves -500, and this block is skipped.
            QEventLoop pause;
            QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &pause, &QEventLoop::quit);
            pause.exec();
        }
        SplashStatus(nullptr, 100);
    }
    RunShellHooks(TShellStep::StartedUp);

    // Set last on purpose. FormDestroy() writes settings back only when it is set, and event()
    // holds back the work after the start until then.
    FStartupComplete = true;
    return true;
}

void TMainForm::CreateNavigatorFrames() {
    // One frame per step: a frame's build (its tree, its calendars) is
    // short, all of them together are not.
    const std::string open = ActiveNavigationGroup();
    // Skips groups that have a frame, so a repeated call adds nothing. With framesOnFirstUse_ set,
    // the other groups wait for EnsureGroupFrame().
    for (std::size_t i = 0; i < FGroups.size(); ++i)
        if (!FGroups[i].Frame && (!framesOnFirstUse_ || FGroups[i].Name == open)) {
            CreateGroupFrame(FGroups[i].Name);
            BetweenStartupSteps();
        }
    if (!FTranslateFrame) {
        FTranslateFrame = new TTranslateFrame(FTranslateHolderPanel);
        FTranslateHolderPanel->layout()->addWidget(FTranslateFrame);
    }
}

// A group without a frame class, or one whose frame cannot be created, keeps an empty page.
void TMainForm::CreateGroupFrame(const std::string& groupName) {
    for (const TNavigationGroupContribution& info : ContributedNavigationGroups())
        if (info.Name == groupName && !info.FrameClass.empty())
            if (QWidget* frame = CreateNavigatorFrame(info.FrameClass, this)) {
                frame->setObjectName(Q(info.FrameName));
                SetGroupFrame(groupName, frame);
            }
}

// Builds a missing frame and brings it to the state of those built at the start. Settings are
// applied only if ApplySettings() has already run; otherwise that run will reach the new frame
// itself.
void TMainForm::EnsureGroupFrame(const std::string& groupName) {
    if (GroupFrameBuilt(groupName) || !NavigationGroup(groupName))
        return;
    CreateGroupFrame(groupName);
    for (const TGroup& group : FGroups)
        if (group.Name == groupName && group.Frame)
            if (INavigatorFrame* navigator = FindNavigatorFrame(group.Frame)) {
                if (settingsApplied_)
                    navigator->ApplySettings();
                navigator->ApplyLookAndFeel();
            }
}

bool TMainForm::GroupFrameBuilt(const std::string& groupName) const {
    for (const TGroup& group : FGroups)
        if (group.Name == groupName)
            return group.Frame != nullptr;
    return false;
}

// Puts the frame into the group's page and deletes the one it replaces. setParent() hides a
// widget, hence the show() after it. A group without a page is skipped, and the frame then stays
// with its former parent.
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
        ThvDocumentPaths* paths = AppContentStructures()->GetDocumentPaths();
        if (!paths)
            return;
        for (const std::string& folder : {paths->VehicleDocumentsFolder(), paths->VehicleImagesFolder(),
                                          paths->ProductDocumentsFolder(), paths->ProductImagesFolder()}) {
            // An unset folder is skipped: the bare file name would otherwise be looked up in the
            // current directory.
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

// The fixed names stand in as long as there is no data module to ask.
void TMainForm::SetTitles() {
    std::string product = "Torvane";
    std::string shortTitle = "Torvane";
    std::string productMenu = product;
    std::string shortMenu = shortTitle;
    if (ApplicationData) {
        product = ProductTitle();
        shortTitle = ShortTitle();
        productMenu = ProductTitleForMenu();
        shortMenu = ShortTitleForMenu();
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

// Exceptions are passed on, so one failing hook keeps the later ones of that step from running.
void TMainForm::RunShellHooks(TShellStep step) {
    for (const TShellHookContribution& hook : ContributedShellHooks(step))
        hook.Run(*this);
}

// Swaps the classic bars for the ribbon. The tab row of the page control is hidden, but its tabs
// still hold the pages.
void TMainForm::UseRibbonLayout() {
    FRibbon->show();
    FRibbon->setCurrentIndex(FRibbon->indexOf(FRibbon->findChild<QWidget*>("HomeTab")));
    FPageControl->tabBar()->hide();
    FRibbonStatusBar->show();
    FStatusBar->hide();
    FStandardBar->hide();
    for (QToolBar* bar : FFeatureBars)
        bar->hide();
    // Groups that a feature took away carry the TakenAway property and must stay hidden when the
    // rest is shown.
    for (auto& [caption, group] : FRibbonGroups)
        if (!group->property("TakenAway").toBool())
            group->show();
    FQuickAccessBar->show();
}

// Runs after the login, as it reads the login result. Administrator rights are denied unless a
// session grants them. The helper ignores names that have no action.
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
    // Brings the command states up to date now and not at the next timer tick.
    UpdateActions();
}

// Really creates or destroys a group's page, unlike SetNavigationGroupVisible(), which keeps it.
// The entry stays in FGroups with a null page, so name, caption and icon are there when the group
// comes back.
void TMainForm::SetNavigationGroupPresent(const std::string& name, bool present) {
    const auto found =
        std::find_if(FGroups.begin(), FGroups.end(), [&name](const TGroup& group) { return group.Name == name; });
    if (found == FGroups.end() || (found->Page != nullptr) == present)
        return;
    if (present) {
        // A group put back comes after the others.
        TGroup moved = *found;
        // The entry was copied before this line, since erasing invalidates the iterator.
        FGroups.erase(found);
        moved.Page = new QWidget(FNavigationBar);
        moved.Page->setObjectName(Q(name));
        auto* layout = new QVBoxLayout(moved.Page);
        layout->setContentsMargins(0, 0, 0, 0);
        FNavigationBar->addItem(moved.Page, ImageIcon(moved.ImageIndex), moved.Caption);
        FGroups.push_back(moved);
        // Must follow the push_back: SetGroupFrame() finds the group by name in FGroups and needs
        // its page.
        CreateGroupFrame(name);
        return;
    }
    const int index = FNavigationBar->indexOf(found->Page);
    if (index >= 0)
        RemoveNavigationBarItem(*FNavigationBar, index);
    // The frame is a child of the page and goes with it, so both pointers are cleared at once
    // although the deletion comes later.
    found->Page->deleteLater();
    found->Page = nullptr;
    found->Frame = nullptr;
}

// The property records the wish, so UseRibbonLayout() respects it later. The group's separator, a
// sibling named after it, is hidden and shown along with it.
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
    // The position counts after the removal: moving A in A, B, C to position 1 gives B, A, C.
    layout->removeWidget(link);
    layout->insertWidget(position, link);
}

// ---------------------------------------------------------------------------
// Shut-down

void TMainForm::FormCloseQuery() {
    // There is no saver if the start-up ended before the window position was restored.
    if (FFormSaver)
        FFormSaver->Save();
}

// The position is saved before the window is hidden. The event is accepted in any case.
void TMainForm::closeEvent(QCloseEvent* event) {
    // Settings that cannot be saved do not keep the window open.
    RunGuarded([this] { FormCloseQuery(); });
    event->accept();
    hide();
}

// Called by the destructor while widgets and data module still exist. Settings are read off the
// live widgets, so they are written before any page is freed.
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
        // The loop counts down, so the indexes still to come stay valid if freeing a page takes
        // its tab away. Sheets whose page is already gone are skipped.
        TTabSheet* sheet = SheetOf(FPageControl->widget(i));
        if (!sheet || !sheet->Page)
            continue;
        try {
            FreePage(sheet->Page);
        } catch (...) {
        }
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The show's polish gave the widgets their final fonts and sizes: laid
    // out now, the first paint shows the settled window, rather than the
    // ribbon and the panels laid out and painted again level by level after
    // it (under the user's first command, when it comes at once).
    SettleLayouts();
    // The splash stays until the window is shown. Its pointer is cleared at once and the object
    // deleted later, so status calls made from now on find no splash.
    if (SplashForm) {
        SplashForm->deleteLater();
        SplashForm = nullptr;
    }
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == kWindowMessageEvent) {
        auto* message = static_cast<TWindowMessage*>(event);
        // Qt does not support exceptions that leave an event handler, so the handlers of window
        // messages run guarded.
        RunGuarded([this, message] { DispatchMessage(message->Msg, message->WParam, message->LParam); });
        return true;
    }
    // A changed system theme or font reaches every page and navigator.
    if ((event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationFontChange) && FLogFrame &&
        !FDestroying)
        RunGuarded([this] { ApplyLookAndFeelToAll(); });
    // Happens once. An activation during start-up leaves the flag set, so the first one after
    // completion still counts.
    if (event->type() == QEvent::WindowActivate && FFirstActivation && FStartupComplete) {
        FFirstActivation = false;
        // The checks after the start wait until the window's thread is idle:
        // a command given as soon as the window shows has it to itself.
        RunWhenIdle(*this, [this] { PostMessage(WM_POSTSTART); });
    }
    return QMainWindow::event(event);
}

// Returns at once; the message is handled in event() when the loop gets to it. Qt's queue takes
// ownership of the event object.
void TMainForm::PostMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    QCoreApplication::postEvent(this, new TWindowMessage(msg, wParam, lParam));
}

// One handler per message: a new one replaces the old, and an empty one turns the message off.
void TMainForm::SetMessageHandler(int msg, TMessageHandler handler) { FMessageHandlers[msg] = std::move(handler); }

// A message without a handler is dropped silently.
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

// An open page of a derived class matches as well. A sheet without a page is passed over.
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

// Finds the contribution by exact class name, so a derived class does not match its base here,
// unlike in FindPageIndex().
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

// Keeps one page per class: an open one is brought to the front, otherwise a new one is built and
// configured before it enters the tabs. The index of an open page is returned even if the active
// page refuses to be left. A class that nobody contributed throws.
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
        caption = Q(DoubleAmpersands(ShortTitle()) + " Home");

    auto* sheet = new TTabSheet(nullptr);
    // Drops the leading letter of the class name: THomePage gives HomePageSheet.
    sheet->setObjectName(Q(className).mid(1) + "Sheet");
    TBasePage* page = nullptr;
    try {
        page = CreatePage(pageClass, sheet);
    } catch (...) {
        // The sheet has no parent yet, so nothing else would delete it when the page cannot be
        // created.
        delete sheet;
        throw;
    }
    sheet->Page = page;
    page->SetTabSheet(sheet);
    sheet->layout()->addWidget(page);
    page->LoadLayout();
    page->ApplySettings();
    page->ApplyLookAndFeel();

    // Qt makes the first tab added current by itself; the blocker keeps that from being announced
    // as a change of page.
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

// Changes the page with the consent of both sides. The signal is blocked during the switch and
// PageControlChange() called directly, so the follow-up work runs from here. Answers true without
// asking anyone if the tab is current already.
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

// The page to be left is asked first; if it refuses, the next one is not asked at all. During
// destruction there are no questions, so no page can hold up the teardown.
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

// Reaches open pages and built frames only. A new page gets its settings in ShowPage(), a late
// frame in EnsureGroupFrame(), which reads the flag set at the end here.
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
    settingsApplied_ = true;
}

// Lightness runs from 0 to 255: a window colour at 45 asks for the dark variant, one at 240 for
// the light. When the call answers true, the lists are refilled first, since AssignImages() draws
// the icons from them.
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

// Answers null as long as the active group's frame has not been built; asking does not build it.
INavigatorFrame* TMainForm::GetActiveNavigator() const {
    QWidget* page = FNavigationBar->currentWidget();
    if (!page)
        return nullptr;
    for (const TGroup& group : FGroups)
        if (group.Page == page)
            return group.Frame ? FindNavigatorFrame(group.Frame) : nullptr;
    return nullptr;
}

// Searches the widget itself and then its children, depth first, and answers the first navigator
// found. A frame may therefore sit inside other containers.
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

// Starts at the parent, so a container does not count as inside itself. The chain follows parents
// across windows, so a dialog owned by a widget in the container counts too.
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
    // Replaces both functions together: registering a name again without an update function drops
    // the earlier one.
    FHandlers[name] = {std::move(execute), std::move(update)};
}

// Actions without an update function keep the state they were last given.
void TMainForm::UpdateActions() {
    for (QAction* action : FActions) {
        const auto handlers = FHandlers.find(S(action->objectName()));
        if (handlers != FHandlers.end() && handlers->second.Update)
            handlers->second.Update(*action);
    }
}

// Updates the command first, because the timer may not have seen the latest change. Answers false
// for an unknown or disabled command, and nothing is triggered then.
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

// Handles what is queued but leaves out keys and clicks, so no second command can start from here.
void TMainForm::ProcessPendingMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool TMainForm::FocusInPageArea() const { return IsInside(QApplication::focusWidget(), FPagePanel); }

// Asks the same three targets as DoEdit(); a change to one belongs in the other, or a command
// would be enabled with nowhere to go.
bool TMainForm::CanEdit(TEditCommand command) {
    TBasePage* page = FocusInPageArea() ? GetActivePage() : nullptr;
    const TEditRoute& route = EditRouteOf(command);
    return (page && (page->*route.PageCan)()) || route.EditorCan() || route.GridCan();
}

// The command goes to the first of the three targets that accepts it and to
// no other, so a paste or an undo never happens twice.
void TMainForm::DoEdit(TEditCommand command) {
    // Comes before the page and the focus are read, since the queued events may change both.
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

// One source with text is enough: the page under the focus, the focused editor or the focused grid
// cell.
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

// With the focus in the page area an active page decides alone, even if it refuses and the
// navigator could refresh.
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

// Pairs what a command does with what decides its state. The names must equal the actions' object
// names, by which UpdateActions() looks them up. The page commands ask for the active page at each
// call, as it changes between calls.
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
        // A lambda cannot portably capture a structured binding before C++20, so the value goes
        // into a variable of its own.
        const TEditCommand edit = command;
        SetActionHandlers(
            name, [this, edit] { DoEdit(edit); }, [this, edit](QAction& action) { action.setEnabled(CanEdit(edit)); });
    }
    SetActionHandlers("HomePageAction", [this] { ShowPage(PageClassOf<THomePage>()); });
    SetActionHandlers("ExitAction", [this] { close(); });
    // The check mark is read from the panel itself, so it also follows when the panel is shown or
    // hidden by other means.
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
        // A usable width is left as it is; only a pane below 120 is widened, at the expense of the
        // pages. With a panel width of 204, {200, 800, 0} becomes {200, 596, 204}. The pages keep
        // at least 200, and the splitter evens out a sum that no longer fits.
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

// isHidden() looks at the panel's own flag. isVisible() would also be false while the main window
// is not shown, as during start-up.
bool TMainForm::TranslatePanelVisible() const { return !FTranslatePanel->isHidden(); }

void TMainForm::SetLogPanelVisible(bool visible) {
    const TLockUpdateScope lock;
    FLogPanel->setVisible(visible);
    if (visible) {
        QList<int> sizes = FLogSplitter->sizes();
        // Same scheme as for the translation panel, by height: {600, 0} becomes {393, 207}, and a
        // pane of 60 or more keeps its size.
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

// Each panel's header is told whether the new focus lies inside that panel. A null widget, when
// the program loses the focus, clears both.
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

// Lists the bar's own order and leaves out groups that are hidden. It relies on each page carrying
// its group's name as object name.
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

// A group that is unknown, removed or hidden is ignored, and the current one stays.
void TMainForm::SetActiveNavigationGroup(const std::string& name) {
    if (QWidget* page = NavigationGroup(name); page && FNavigationBar->indexOf(page) >= 0)
        FNavigationBar->setCurrentWidget(page);
}

void TMainForm::ShowNavigationGroup(const std::string& name) {
    QWidget* page = NavigationGroup(name);
    const int index = page ? FNavigationBar->indexOf(page) : -1;
    if (index < 0)
        return;
    // The bar announces changes only, so for a group that is already current the handler is called
    // by hand to activate its frame.
    if (FNavigationBar->currentIndex() == index)
        NavigationBarActiveGroupChanged(index);
    else
        FNavigationBar->setCurrentIndex(index);
}

// Counts the groups ahead that are in the bar to find the place for insertion. With A, B, C, where
// B and C are hidden, showing C gives position 1, right after A. Unlike a removed group, a hidden
// one keeps its page and frame.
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
            RemoveNavigationBarItem(*FNavigationBar, index);
            // Removal from the bar does not delete the page, so it is hidden and can be put back
            // as it was.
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
    // Taking the item out and putting it back would change the current group for a moment; the
    // blocker keeps that from activating frames.
    const QSignalBlocker blocker(FNavigationBar);
    QWidget* current = FNavigationBar->currentWidget();
    TGroup group = *found;
    FGroups.erase(found);
    // The upper limit is taken after the erase: of four groups three are left, so position 9
    // becomes 3, the end.
    FGroups.insert(FGroups.begin() + std::clamp(position, 0, static_cast<int>(FGroups.size())), group);
    RemoveNavigationBarItem(*FNavigationBar, index);
    // Clamped again with the bar's count, which is smaller than FGroups when groups are hidden.
    FNavigationBar->insertItem(std::clamp(position, 0, FNavigationBar->count()), group.Page,
                               ImageIcon(group.ImageIndex), group.Caption);
    if (current)
        FNavigationBar->setCurrentWidget(current);
}

QWidget* TMainForm::GroupFrame(const std::string& groupName) const {
    // Asking for a frame is its first use: what asks gets it as built at
    // start-up.
    const_cast<TMainForm*>(this)->EnsureGroupFrame(groupName);
    for (const TGroup& group : FGroups)
        if (group.Name == groupName)
            return group.Frame;
    return nullptr;
}

// Follows the layout's order, so it reflects MoveTaskLink(). Items other than tool buttons are
// passed over.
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
    // Moves only the border between the bar and the pages: with {216, 800} a width of 300 gives
    // {300, 716}. The bar keeps its minimum width and the pages at least 100.
    const int total = sizes[0] + sizes[1];
    sizes[0] = std::max(FNavigationBar->minimumWidth(), width);
    sizes[1] = std::max(100, total - sizes[0]);
    FHolderSplitter->setSizes(sizes);
    // Gives the bar its width directly, so NavigationBarWidth() answers the new value even before
    // the splitter has laid itself out.
    FNavigationBar->resize(sizes[0], FNavigationBar->height());
}

void TMainForm::NavigationBarActiveGroupChanged(int index) {
    QWidget* page = FNavigationBar->widget(index);
    if (!page)
        return;
    // Without a lock of the window's updates: what the frame's first build
    // and its activation change paints once, after the event; unlocking
    // would repaint the whole window (ribbon and status bar too).
    for (const TGroup& group : FGroups)
        if (group.Page == page && !group.Frame) {
            EnsureGroupFrame(group.Name);
            break;
        }
    // A second pass, so that a frame built just above is activated in the same call.
    for (const TGroup& group : FGroups)
        if (group.Page == page && group.Frame)
            if (INavigatorFrame* frame = FindNavigatorFrame(group.Frame))
                frame->Activate();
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

// The pages below the ribbon's tab row sit in the stacked widget that QTabWidget keeps as a direct
// child; its visibility is the state, so no flag is stored. If none is found they count as shown.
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

// A main window's default context menu is Qt's list of toolbars and docks; the other policy
// suppresses it.
void TMainForm::SetBarCustomizing(bool allowed) {
    setContextMenuPolicy(allowed ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

// Creates the look first if needed, and still does nothing when there is no data module yet.
void TMainForm::RestoreLookAndFeel() {
    EnsureLookAndFeel();
    if (FLookAndFeel)
        FLookAndFeel->RestoreLookAndFeel();
}

// Does not create the look: one that was never loaded has nothing to save.
void TMainForm::SaveLookAndFeel() {
    if (FLookAndFeel)
        FLookAndFeel->SaveLookAndFeel();
}

void TMainForm::SetSkin(const std::string& name) {
    EnsureLookAndFeel();
    if (FLookAndFeel)
        FLookAndFeel->SetSkin(name);
}

// Empty until the look has been created.
std::string TMainForm::SkinName() const { return FLookAndFeel ? FLookAndFeel->SkinName() : std::string(); }

bool TMainForm::UsesOffice2003Look() const { return RootLookAndFeel().Kind() == lfOffice11; }

} // namespace torvane
