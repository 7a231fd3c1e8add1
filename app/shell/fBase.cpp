/*
 * Supplies what the hosted pages share: class references that turn meta-objects into page objects,
 * default answers to the main window's commands, and the colours and saved layouts of grids.
 * CreatePage builds a page through its meta-object and FreePage ends it, while a small registry
 * finds a class by its name alone. The defaults look up MainForm and the application services at
 * each call and test them for null, so a page can also run without a main window.
 */
#include "fBase.h"

#include <QApplication>
#include <QMetaObject>
#include <QPalette>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/kbxEditFuncs.h"

namespace torvane {

namespace {

// The list is built on the first call, so a class can be registered during static initialisation,
// whatever order the source files are initialised in.
std::vector<TPageClass>& PageClassRegistry() {
    static std::vector<TPageClass> classes;
    return classes;
}

// The dark border colour of the Office 2003 blue scheme.
const QColor kOffice2003GridLineColor(0x00, 0x2D, 0x96);

} // namespace

std::string PageClassName(TPageClass pageClass) {
    if (!pageClass)
        return "nil";
    // Qt reports the qualified name. In "torvane::TSelectPage" the last "::" is at index 7, so the
    // text from index 9 on, "TSelectPage", is returned.
    std::string name = pageClass->className();
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

TPageClass PageClassOfObject(const TBasePage* page) { return page ? page->metaObject() : nullptr; }

// A null reference on either side gives false. CreatePage relies on this: a null class ends in its
// exception, with "nil" as the name.
bool PageClassInheritsFrom(TPageClass pageClass, TPageClass baseClass) {
    return pageClass && baseClass && pageClass->inherits(baseClass);
}

TBasePage* CreatePage(TPageClass pageClass, QWidget* owner) {
    if (!PageClassInheritsFrom(pageClass, &TBasePage::staticMetaObject))
        throw Exception(Format("Cannot create page %s", PageClassName(pageClass).c_str()));
    // newInstance returns null when the class has no invokable constructor that takes exactly a
    // QWidget*. The inheritance test above cannot detect that, hence the second check.
    QObject* object = pageClass->newInstance(Q_ARG(QWidget*, owner));
    auto* page = qobject_cast<TBasePage*>(object);
    if (!page) {
        delete object;
        throw Exception(Format("Cannot create page %s", PageClassName(pageClass).c_str()));
    }
    page->ApplyLookAndFeel();
    return page;
}

void FreePage(TBasePage* page) {
    if (!page)
        return;
    if (!page->layoutSaved_) {
        // Set before the call: if SaveLayout throws, the page stays alive, and a later FreePage
        // deletes it without trying to save again.
        page->layoutSaved_ = true;
        page->SaveLayout();
    }
    delete page;
}

void RegisterPageClass(TPageClass pageClass) {
    if (!pageClass)
        return;
    auto& classes = PageClassRegistry();
    if (std::find(classes.begin(), classes.end(), pageClass) == classes.end())
        classes.push_back(pageClass);
}

// Classes are compared without their namespace, so of two that share a short name the one
// registered first is found.
TPageClass FindPageClass(const std::string& className) {
    for (TPageClass pageClass : PageClassRegistry())
        if (SameTextAscii(PageClassName(pageClass), className))
            return pageClass;
    return nullptr;
}

// Returns a copy, so a caller can register further classes while looping over the result.
std::vector<TPageClass> RegisteredPageClasses() { return PageClassRegistry(); }

TBasePage::TBasePage(QWidget* owner) : QWidget(owner) {}

TBasePage::~TBasePage() = default;

void TBasePage::PageActivated() {}
void TBasePage::ApplySettings() {}
void TBasePage::LoadLayout() {}
void TBasePage::SaveLayout() {}
bool TBasePage::CanClosePage() { return true; }
bool TBasePage::CanLeavePage() { return true; }
bool TBasePage::CanEnterPage() { return true; }

void TBasePage::ApplyLookAndFeel() {
    if (MainForm)
        setFont(MainForm->font());
    ApplyGridLineColors(this);
}

void TBasePage::Print() {}
bool TBasePage::CanPrint() { return false; }
void TBasePage::RefreshPage() {}
bool TBasePage::CanRefreshPage() { return false; }

void TBasePage::DoCopy() { CopySelection(); }
// The torvane:: prefix is needed here and in the similar tests below. Without it the name would
// mean this member function, which would then call itself without end.
bool TBasePage::CanCopy() { return torvane::CanCopy(); }
void TBasePage::DoCut() { CutSelection(); }
bool TBasePage::CanCut() { return torvane::CanCut(); }
void TBasePage::DoDelete() { DeleteSelection(); }
bool TBasePage::CanDelete() { return torvane::CanDelete(); }
void TBasePage::DoPaste() { PasteText(); }
bool TBasePage::CanPaste() { return torvane::CanPaste(); }
void TBasePage::DoRedo() { RedoEdit(); }
bool TBasePage::CanRedo() { return torvane::CanRedo(); }
void TBasePage::DoSelectAll() { SelectAllText(); }
bool TBasePage::CanSelectAll() { return torvane::CanSelectAll(); }
void TBasePage::DoUndo() { UndoEdit(); }
bool TBasePage::CanUndo() { return torvane::CanUndo(); }

void TBasePage::TranslateSelection() {
    // A literal ampersand is doubled in captions, so "Q&&A" is sent for translation as "Q&A".
    const std::string text = ReplaceAll(GetActiveControlText(), "&&", "&");
    if (MainForm)
        MainForm->TranslateText(text);
}

bool TBasePage::CanTranslate() {
    return MainForm && MainForm->IsTranslationVisible() && !Trim(GetActiveControlText()).empty();
}

void TBasePage::Search() {}
bool TBasePage::CanSearch() { return false; }

int TBasePage::HelpContext() const { return WidgetHelpContext(*this); }

// A part whose context is 0 passes the question on to its parent: a focused edit with 0 inside a
// page with 28 gives 28. The window's own context is not consulted, and a focus outside the window
// goes straight to the active page.
int TBasePage::FocusedHelpContext(const QWidget* focus, const QWidget* window, const TBasePage* activePage) {
    if (focus && window && window->isAncestorOf(focus))
        for (const QWidget* part = focus; part && part != window; part = part->parentWidget()) {
            const auto* page = qobject_cast<const TBasePage*>(part);
            if (const int context = page ? page->HelpContext() : WidgetHelpContext(*part))
                return context;
        }
    return activePage ? activePage->HelpContext() : 0;
}

// Colours only what lies below control. If control is itself a grid, it needs its own
// SetGridLineColor call.
void TBasePage::ApplyGridLineColors(QWidget* control) {
    if (!control)
        return;
    // Children of tab widgets and stacked pages are ordinary children of
    // their container, so one walk over the widget tree reaches every page.
    for (QObject* child : control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* grid = qobject_cast<TGridView*>(widget))
            SetGridLineColor(grid);
        ApplyGridLineColors(widget);
    }
}

void TBasePage::SetGridLineColor(TGridView* grid) {
    if (!grid)
        return;
    QPalette palette = grid->palette();
    // The other colour comes from the application's palette, not from the grid's present one, so a
    // grid coloured for Office 2003 gets its normal lines back when the look changes.
    const QColor color = MainForm && MainForm->UsesOffice2003Look() && MainForm->SkinName().empty()
                             ? kOffice2003GridLineColor
                             : QApplication::palette(grid).color(QPalette::Midlight);
    palette.setColor(QPalette::Midlight, color);
    grid->setPalette(palette);
}

bool TBasePage::ApplyAdvancedGridsSetting(TGridView* grid, Qt::ContextMenuPolicy menus) {
    TkbxSettings* settings = AppSettings();
    if (!settings)
        return false;
    const bool advanced = settings->ReadBool("AdvancedGrids", false);
    TGridServices::SetGridCustomizing(grid, advanced);
    // With NoContextMenu Qt hands a right click to the grid's parent widget, so a menu of the
    // parent can still appear.
    grid->setContextMenuPolicy(advanced ? menus : Qt::NoContextMenu);
    return true;
}

bool TBasePage::UserCanEdit() {
    ThvSessionManager* session = AppSessionManager();
    // No session manager or no login result counts as having no edit right.
    return session && session->LoginResult() && session->LoginResult()->CanEdit;
}

bool TBasePage::IsActivePage() const { return MainForm && MainForm->GetActivePage() == this; }

bool TBasePage::IsActiveOrStandalone() const { return !MainForm || IsActivePage(); }

void TBasePage::LoadGridLayout(TGridView* grid, const TGridLayoutNames& names) {
    if (TGridServices* grids = AppGridServices())
        grids->LoadGridLayout(grid, names.Name, names.DisplayName, names.Revision, names.RevisionKey);
}

void TBasePage::SaveGridLayout(TGridView* grid, const TGridLayoutNames& names) {
    if (TGridServices* grids = AppGridServices())
        grids->SaveGridLayout(grid, names.Name, names.Revision, names.RevisionKey);
}

} // namespace torvane
