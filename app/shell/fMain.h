#pragma once
// TMainForm: the program's main window and the shell of the user interface.
// A ribbon on top (the application button, the quick access toolbar and
// tabs of tool-bar groups), the navigation bar on the left (groups holding
// links and navigator frames), the page area in the middle (one page per
// page class in a tab whose tab is never shown), the method-call log below
// the pages, the translation panel on the right and the status bar. The
// shell builder (app/shell/ShellBuilder.h) makes its commands, ribbon,
// menus, links and navigation groups from what the application and the
// features contributed (app/shell/Modules.h); the window hosts them and the
// contributed pages, and names no feature's page or command itself.
//
// The constructor has the window's components built; FormCreate runs the
// start-up sequence (application data module, login, settings, layout,
// home page) and answers false when the start-up failed, in which case a
// close request is queued and the window must never be shown. The
// destructor runs the ordered shut-down and then frees the application data
// module, which the window owns.
//
// Commands are the window's QActions, found by name (FindAction); their
// effects and enabling rules are attached with SetActionHandlers. Print,
// Search, Refresh, Translate and the seven edit commands route to the active
// page, the focused control or the active navigator (built in here).
//
// Window messages of the program (0x800 to 0x809, 0x814) are queued events:
// PostMessage queues one, SetMessageHandler attaches its handler.
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppMessages.h"
#include "app/kit/MainWindowBars.h"
#include "app/shell/Modules.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fBase.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolBox;
class QToolButton;

namespace torvane {

class INavigatorFrame;
class TApplicationData;
class TShellApplicationUi;
class TFormSaver;
class TImageList;
class TLogFrame;
class TLookAndFeel;
class TPanelHeader;
class TRibbonGroup;
class TToolbarLayout;
class TTranslateFrame;

// The window messages of the program.
inline constexpr int WM_POSTSTART = 0x800;
inline constexpr int WM_APPOINTMENTCHANGED = 0x801;
inline constexpr int WM_WRONGCOMPANYFILE = 0x802;
inline constexpr int WM_UACDISABLED = 0x803;
inline constexpr int WM_AUTOLOGINFAILED = 0x804;
inline constexpr int WM_ITEMINUSE = 0x805;
inline constexpr int WM_REFRESHSCHEDULERSTORAGE = 0x806;
// WM_OFFLINE (0x807) is posted by the application core: app/core/AppMessages.h;
// WM_SHOWVEHICLEBAR (0x808) is the vehicle bar's: guide/fVehicleBar.h.
inline constexpr int WM_REFITGROUPS = 0x809;
inline constexpr int WM_SELECTVEHICLE = 0x814;

class TMainForm : public QMainWindow, public IMainWindowBars, public IShellServices {
    Q_OBJECT
public:
    using TActionExecute = std::function<void()>;
    using TActionUpdate = std::function<void(QAction& action)>;
    using TMessageHandler = std::function<void(std::intptr_t wParam, std::intptr_t lParam)>;

    // How long the splash stays at least before the home page (400 ms),
    // counted from its showing, so the start-up's work runs beside it; the
    // start-up benchmark sets 0 to time the start-up without it.
    static int SplashPauseMilliseconds;

    // Builds the window's components (hidden). Sets the global MainForm and
    // registers the window as the shell services.
    explicit TMainForm(QWidget* parent = nullptr);
    // The shut-down sequence, then the application data module is freed.
    ~TMainForm() override;

    // The start-up sequence. False when it failed (connection check aborted
    // or login failed): a close request is queued and the window stays
    // hidden. Runs once.
    bool FormCreate();
    // The start-up ran to its end (the window may be shown).
    bool StartupComplete() const { return FStartupComplete; }
    // Whether the program shows the window when its loop starts (switched
    // on by a successful start-up).
    bool ShowMainForm() const { return FShowMainForm; }

    // --- image lists (every glyph of every window comes from these)
    TImageList* GetImages16() const { return cxImages16; }
    TImageList* GetImages24() const { return cxImages24; }
    TImageList* GetImages32() const { return cxImages32; }
    TImageList* GetImages48() const { return cxImages48; }
    TImageList* ImageList(int size) const override;
    // An icon of both small sizes for image Index.
    QIcon ImageIcon(int index) const override;

    // --- pages
    TBasePage* GetActivePage() const override;
    int FindPageIndex(TPageClass pageClass) const;
    TBasePage* FindPage(TPageClass pageClass) const override;
    // The position of the class among the contributed pages; -1 when no
    // feature contributed it.
    int FindPageTableIndex(TPageClass pageClass) const;
    // Shows the page of the class, creating it on first use; answers its
    // tab index. Raises "Page not found for PageClass: %s" for a class that
    // is neither open nor contributed.
    int ShowPage(TPageClass pageClass) override;
    // The same for a registered page class given by name.
    int ShowPage(const std::string& className);
    TBasePage* OpenPage(TPageClass pageClass) override;
    TBasePage* OpenPage(const std::string& className) override;
    template <class T> T* OpenPage() { return qobject_cast<T*>(OpenPage(PageClassOf<T>())); }
    int PageCount() const;
    TBasePage* Page(int index) const;

    void ApplySettings() override;
    void ApplyLookAndFeelToAll() override;
    INavigatorFrame* GetActiveNavigator() const;
    static INavigatorFrame* FindNavigatorFrame(QWidget* control);
    static bool IsInside(const QWidget* control, const QWidget* container);

    // --- commands
    QAction* FindAction(const std::string& name) const override;
    const std::vector<QAction*>& Actions() const { return FActions; }
    // Attaches the command's effect and its enabling rule (run by
    // UpdateActions, as the idle loop does). Either may be empty.
    void SetActionHandlers(const std::string& name, TActionExecute execute, TActionUpdate update = {});
    // Runs every update handler.
    void UpdateActions();
    // Updates the command, then runs it when it is enabled; false when it
    // does not exist or is disabled.
    bool ExecuteAction(const std::string& name) override;

    // --- window messages
    void PostMessage(int msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0) override;
    void SetMessageHandler(int msg, TMessageHandler handler);

    // --- translation panel and method-call log
    // Puts Text into the translation panel and shows it (while the
    // Translation command is visible).
    void TranslateText(const std::string& text) override;
    bool IsTranslationVisible() const;
    void SetTranslatePanelVisible(bool visible);
    bool TranslatePanelVisible() const;
    void SetLogPanelVisible(bool visible);
    bool LogPanelVisible() const;
    TLogFrame* LogFrame() const { return FLogFrame; }
    TTranslateFrame* TranslateFrame() const { return FTranslateFrame; }

    // --- navigation bar
    QToolBox* NavigationBar() const { return FNavigationBar; }
    // The group's page widget ("VehiclesGroup"), also while it is hidden.
    QWidget* NavigationGroup(const std::string& name) const;
    // The names of the groups the bar shows, in order.
    std::vector<std::string> VisibleNavigationGroups() const;
    std::string ActiveNavigationGroup() const override;
    void SetActiveNavigationGroup(const std::string& name) override;
    // A group chosen by a command: made the active one, or, when it already
    // is, its frame activated again, so that its page comes back in place of
    // what was opened from it (a document).
    void ShowNavigationGroup(const std::string& name);
    // Takes a group out of the bar or puts it back at its place.
    void SetNavigationGroupVisible(const std::string& name, bool visible);
    // Moves a shown group to the position.
    void MoveNavigationGroup(const std::string& name, int position);
    // Takes a group with its frame out of the bar, or puts it back after the
    // others with a new frame.
    void SetNavigationGroupPresent(const std::string& name, bool present);
    // The navigator frame of a group ("VehiclesGroup"), built now when it is
    // left for its first use; null when the group has none.
    QWidget* GroupFrame(const std::string& groupName) const override;
    // Puts a frame into a group, filling it (the window owns it then).
    void SetGroupFrame(const std::string& groupName, QWidget* frame);
    // Start-up step: the registered navigator frames into their groups and
    // the translation frame into its panel. After BuildFramesOnFirstUse only
    // the open group's frame: another group's is built when the group is
    // first opened or its frame is asked for (GroupFrame).
    void CreateNavigatorFrames();
    // Called before FormCreate (the program's start-up does): the frames of
    // the groups the first screen does not show wait for their first use.
    void BuildFramesOnFirstUse() { framesOnFirstUse_ = true; }
    // Whether the group's frame has been built (GroupFrame builds it).
    bool GroupFrameBuilt(const std::string& groupName) const;
    // The links of Common Tasks, in order.
    std::vector<QToolButton*> TaskLinks() const;
    // Moves a link of Common Tasks ("SchedulingLink") to the position.
    void MoveTaskLink(const std::string& name, int position);
    int NavigationBarWidth() const;
    void SetNavigationBarWidth(int width);

    // --- ribbon, menus and bars
    QTabWidget* RibbonTabs() const { return FRibbon; }
    TRibbonGroup* RibbonGroup(const std::string& name) const;
    // Hides a ribbon group with its separator while it is taken away.
    void SetRibbonGroupTakenAway(const std::string& caption, bool takenAway);
    // The shell's own ribbon group with controls beside its commands
    // (built by the shell builder).
    void BuildNavigationRibbonGroup(TRibbonGroup& group);
    QMenu* ApplicationMenu() const { return FApplicationMenu; }
    QMenu* AppearanceMenu() const { return FAppearanceMenu; }
    QMenu* GoToMenu() const { return FGoToMenu; }
    QMenu* BackPopup() const { return FBackPopup; }
    QMenu* ForwardPopup() const { return FForwardPopup; }
    QMenu* FavoritesMenu() const { return FFavoritesMenu; }
    QMenu* EditPopup() const override { return FEditPopup; }
    // The recent vehicles pane of the application menu.
    QListWidget* RecentVehiclesPane() const { return FRecentPane; }
    QStatusBar* RibbonStatusBar() const { return FRibbonStatusBar; }
    QStatusBar* PlainStatusBar() const { return FStatusBar; }
    void SetStatusText(const std::string& text);

    // --- start-up steps (public for tests)
    void SetTitles();
    void UseRibbonLayout();
    void ApplyRights();

    // --- look and feel (settings kept by TLookAndFeel)
    TLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
    TToolbarLayout* ToolbarLayout() const { return FToolbarLayout.get(); }
    void RestoreLookAndFeel();
    void SaveLookAndFeel();
    void SetSkin(const std::string& name);
    std::string SkinName() const;
    // The global look is the Office 2003 kind.
    bool UsesOffice2003Look() const;

    // --- IMainWindowBars
    QMainWindow* BarWindow() const override { return const_cast<TMainForm*>(this); }
    std::vector<QToolBar*> ToolBars() const override;
    QTabWidget* Ribbon() const override { return FRibbon; }
    bool RibbonVisible() const override;
    bool WindowVisible() const override { return isVisible(); }
    bool ShowTabGroups() const override;
    void SetShowTabGroups(bool show) override;
    std::string RibbonColorScheme() const override { return FRibbonColorScheme; }
    void SetRibbonColorScheme(const std::string& name) override { FRibbonColorScheme = name; }
    bool HolderPanelHeader() const override { return FHolderPanelHeader; }
    void SetHolderPanelHeader(bool header) override;
    void SetBarCustomizing(bool allowed) override;

    // --- shut-down
    // Saves the window position (the close query; never vetoes).
    void FormCloseQuery();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Builds the components from the contributions (app/shell/ShellBuilder.h).
    friend class TShellBuilder;

    void CreateGroupFrame(const std::string& groupName);
    // Builds the group's frame if it was left for its first use, with the
    // settings and the look the other frames got.
    void EnsureGroupFrame(const std::string& groupName);
    // Runs the features' hooks of a step.
    void RunShellHooks(TShellStep step);
    // The translation panel's width from the window font's metrics, never
    // below the design width.
    int TranslatePanelWidth() const;
    void UpdateTaskLinkColours();
    // Gives a button or command the icon of an image index, kept across
    // theme changes.
    void SetIconIndex(QObject* target, int index);
    void AssignImages();
    void RouteCommands();
    void FormDestroy();
    void SplashStatus(const char* text, int progress);
    // Between two steps of the program's start-up (while the splash is up):
    // lets the pending events run, so no step of the build holds the
    // window's thread long. Without a splash the build runs straight on.
    static void BetweenStartupSteps();
    void ApplyFonts();
    bool StartupLogin();
    void DeleteStaleFtpLogs();
    void EnsureLookAndFeel();

    // Page switching.
    bool ActivatePageTab(int index);
    bool PageControlPageChanging(int newIndex);
    void PageControlChange();
    void NavigationBarActiveGroupChanged(int index);

    // Command routing.
    bool FocusInPageArea() const;
    void ProcessPendingMessages();
    enum class TEditCommand { Copy, Cut, Delete, Paste, Redo, SelectAll, Undo };
    bool CanEdit(TEditCommand command);
    void DoEdit(TEditCommand command);
    bool CanTranslateCommand();
    void TranslateCommand();
    bool CanRefreshCommand();
    void RefreshCommand();

    void FocusChanged(QWidget* old, QWidget* now);
    void DispatchMessage(int msg, std::intptr_t wParam, std::intptr_t lParam);

    // Components.
    TImageList* cxImages16 = nullptr;
    TImageList* cxImages24 = nullptr;
    TImageList* cxImages32 = nullptr;
    TImageList* cxImages48 = nullptr;
    QTabWidget* FRibbon = nullptr;
    QToolButton* FApplicationButton = nullptr;
    QToolBar* FQuickAccessBar = nullptr;
    QToolButton* FRibbonHelpButton = nullptr;
    std::map<std::string, TRibbonGroup*> FRibbonGroups;
    QMenu* FApplicationMenu = nullptr;
    QListWidget* FRecentPane = nullptr;
    QMenuBar* FMainMenuBar = nullptr;
    QMenu* FAppearanceMenu = nullptr;
    QMenu* FSkinsMenu = nullptr;
    QMenu* FGoToMenu = nullptr;
    QMenu* FContactUsMenu = nullptr;
    QMenu* FBackPopup = nullptr;
    QMenu* FForwardPopup = nullptr;
    QMenu* FFavoritesMenu = nullptr;
    QMenu* FEditPopup = nullptr;
    QFrame* FHolderPanel = nullptr;
    QSplitter* FHolderSplitter = nullptr;
    QToolBox* FNavigationBar = nullptr;
    QWidget* FRightPanel = nullptr;
    QSplitter* FLogSplitter = nullptr;
    QWidget* FPagePanel = nullptr;
    QTabWidget* FPageControl = nullptr;
    QWidget* FLogPanel = nullptr;
    TPanelHeader* FLogHeader = nullptr;
    TLogFrame* FLogFrame = nullptr;
    QWidget* FTranslatePanel = nullptr;
    QWidget* FTranslateHolderPanel = nullptr;
    TPanelHeader* FTranslateHeader = nullptr;
    QStatusBar* FRibbonStatusBar = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QLabel* FStatusText = nullptr;
    QToolBar* FStandardBar = nullptr;
    // The features' docked bars.
    std::vector<QToolBar*> FFeatureBars;

    // Navigation groups: page widget per name, in design order.
    struct TGroup {
        std::string Name;
        QString Caption;
        int ImageIndex = -1;
        QWidget* Page = nullptr;
        QWidget* Frame = nullptr;
    };
    std::vector<TGroup> FGroups;
    std::vector<QToolButton*> FTaskLinks;

    // Commands.
    std::vector<QAction*> FActions;
    std::map<std::string, QAction*> FActionsByName;
    struct THandlers {
        TActionExecute Execute;
        TActionUpdate Update;
    };
    std::map<std::string, THandlers> FHandlers;
    std::map<int, TMessageHandler> FMessageHandlers;

    // State.
    bool FFirstActivation = true;
    bool FCreateRan = false;
    bool FStartupComplete = false;
    bool FShowMainForm = false;
    bool FDestroying = false;
    bool FHolderPanelHeader = false;
    std::string FRibbonColorScheme = "Blue";
    std::uint32_t FLastRefitTick = 0;
    TFormSaver* FFormSaver = nullptr;
    TTranslateFrame* FTranslateFrame = nullptr;
    std::unique_ptr<TLookAndFeel> FLookAndFeel;
    std::unique_ptr<TToolbarLayout> FToolbarLayout;
    std::unique_ptr<TMainWindowBars> FPlainBars;
    // The module's user interface outlives the module.
    std::unique_ptr<TShellApplicationUi> FApplicationUi;
    std::unique_ptr<TApplicationData> FApplicationData;
    QMetaObject::Connection FFocusConnection;
    bool framesOnFirstUse_ = false;
    // ApplySettings ran once: a frame built later gets the settings at once.
    bool settingsApplied_ = false;
};

// The one main window (null outside its lifetime).
extern TMainForm* MainForm;

} // namespace torvane
