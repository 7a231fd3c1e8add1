#pragma once
// TBasePage: the base of every page the main window hosts (each in a hidden
// tab of its page control) and of several frames inside such pages. The main
// window knows a page only through these virtual operations; a page overrides
// what it supports and inherits safe defaults for the rest.
//
// Page classes: every page class is a Q_OBJECT with an invokable constructor
// taking its owner (`Q_INVOKABLE explicit TMyPage(QWidget* owner)`), so that
// its meta-object serves as the class reference (TPageClass): the main window
// creates pages from it (CreatePage) and matches open pages against it,
// derived classes included. Folders that the application core cannot link
// register their page classes by name (RegisterPageClass) when the program
// starts.
//
// Life cycle: CreatePage constructs the page and then calls ApplyLookAndFeel
// (C++ constructors cannot reach overrides, so the class reference does it).
// FreePage calls SaveLayout once and then deletes the page; pages are always
// freed through it, so a page can save its layout while its controls exist.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

namespace torvane {

class TBasePage;
class TGridView;

// A page class reference: the meta-object of a TBasePage descendant.
using TPageClass = const QMetaObject*;

template <class T> TPageClass PageClassOf() { return &T::staticMetaObject; }

// The class name without namespace ("TSelectPage"); "nil" for none.
std::string PageClassName(TPageClass pageClass);
// The page's own class.
TPageClass PageClassOfObject(const TBasePage* page);
// True when objects of pageClass are also of baseClass (or it is the same).
bool PageClassInheritsFrom(TPageClass pageClass, TPageClass baseClass);

// Creates a page of the class with the given owner (its parent widget), then
// runs its ApplyLookAndFeel. Raises Exception "Cannot create page %s" when
// the class is not a page class with an invokable constructor.
TBasePage* CreatePage(TPageClass pageClass, QWidget* owner);
// SaveLayout (once), then deletes the page. Null is ignored.
void FreePage(TBasePage* page);

// Page classes known by name. Registering a class twice changes nothing.
void RegisterPageClass(TPageClass pageClass);
// The registered class of that name (without regard to case), else null.
TPageClass FindPageClass(const std::string& className);
std::vector<TPageClass> RegisteredPageClasses();

class TBasePage : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBasePage(QWidget* owner = nullptr);
    ~TBasePage() override;

    // Activation, settings and layout.
    virtual void PageActivated();
    virtual void ApplySettings();
    virtual void LoadLayout();
    virtual void SaveLayout();
    virtual bool CanClosePage();
    virtual bool CanLeavePage();
    virtual bool CanEnterPage();
    // Default: the main window's font, then ApplyGridLineColors(this).
    virtual void ApplyLookAndFeel();

    // Print and refresh: disabled by default.
    virtual void Print();
    virtual bool CanPrint();
    virtual void RefreshPage();
    virtual bool CanRefreshPage();

    // The edit commands: by default on the focused edit control of the
    // application (nothing, or false, when there is none).
    virtual void DoCopy();
    virtual bool CanCopy();
    virtual void DoCut();
    virtual bool CanCut();
    virtual void DoDelete();
    virtual bool CanDelete();
    virtual void DoPaste();
    virtual bool CanPaste();
    virtual void DoRedo();
    virtual bool CanRedo();
    virtual void DoSelectAll();
    virtual bool CanSelectAll();
    virtual void DoUndo();
    virtual bool CanUndo();

    // Default: the focused control's text, "&&" read as "&", goes to the
    // main window's translation panel.
    virtual void TranslateSelection();
    // Default: the Translation command is visible and the focused control's
    // trimmed text is not empty.
    virtual bool CanTranslate();

    virtual void Search();
    virtual bool CanSearch();

    // The help context F1 shows while the page is active; 0: the page has
    // none and F1 shows the help itself. By default the page's own
    // (SetWidgetHelpContext, app/kit/AppHelp.h).
    virtual int HelpContext() const;
    // What F1 shows: the context of the part that holds the focus (a
    // page's HelpContext, another widget's own), nearest first, up to the
    // window; without one, the active page's.
    static int FocusedHelpContext(const QWidget* focus, const QWidget* window, const TBasePage* activePage);

    // Sets the grid-line colour of every grid below control (depth first).
    void ApplyGridLineColors(QWidget* control);
    // The program-wide grid-line colour in the Office 2003 look without a
    // skin; the grid's default colour otherwise.
    static void SetGridLineColor(TGridView* grid);
    // The user's "AdvancedGrids" setting on a grid of the page: the grid's
    // column customisation and, with it, its context menus of the given
    // policy (none while off). False, and nothing changed, without
    // application data.
    static bool ApplyAdvancedGridsSetting(TGridView* grid, Qt::ContextMenuPolicy menus);

    // Where a grid's column layout is kept (TGridServices::LoadGridLayout);
    // nothing happens without application data.
    struct TGridLayoutNames {
        std::string Name;
        std::string DisplayName; // of the layout, in the message of a reset
        std::string Revision;
        std::string RevisionKey;
    };
    static void LoadGridLayout(TGridView* grid, const TGridLayoutNames& names);
    static void SaveGridLayout(TGridView* grid, const TGridLayoutNames& names);

    // Whether the signed-in user holds the edit right (the pages that print
    // their lists allow it only then).
    static bool UserCanEdit();

    // Whether the main window shows this page now.
    bool IsActivePage() const;
    // The same, but a page made without a main window counts as shown.
    bool IsActiveOrStandalone() const;

    // The tab sheet that shows the page (null when none).
    QWidget* TabSheet() const { return tabSheet_; }
    void SetTabSheet(QWidget* sheet) { tabSheet_ = sheet; }

private:
    friend void FreePage(TBasePage* page);
    QPointer<QWidget> tabSheet_;
    bool layoutSaved_ = false;
};

} // namespace torvane
