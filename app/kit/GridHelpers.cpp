/*
 * Gives grids their common setup and popup menu, answers edit commands for the grid that has the
 * focus, and adapts forms to the desktop. Popup menus live in one shared list, at most one per
 * grid, and leave it when their grid is destroyed or the application ends. The copy functions
 * build on GetActiveGridView, so without a focused grid they find no text and leave the clipboard
 * alone. The desktop checks ask the platform plugin and, under X11, the display server itself.
 */
#include "GridHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

#include "app/kit/GridView.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

std::vector<TGridPopupMenu*>& PopupMenus() {
    static std::vector<TGridPopupMenu*> menus;
    return menus;
}

// Runs as a Qt post routine while the application object is being destroyed, for menus whose grids
// have not gone before it.
void FreePopupMenus() {
    auto& menus = PopupMenus();
    for (TGridPopupMenu* menu : menus)
        delete menu;
    menus.clear();
}

} // namespace

// Returns the grid's existing menu if it has one, so repeated calls, as through SetupGridView,
// neither add menus nor replace the one in use.
TGridPopupMenu* GetGridPopupMenu(TGridView* grid) {
    if (!grid)
        return nullptr;
    auto& menus = PopupMenus();
    for (TGridPopupMenu* menu : menus)
        if (menu->Grid() == grid)
            return menu;
    static bool cleanupRegistered = false;
    // Registered once. If no application object exists yet, the flag stays false and the next new
    // menu tries again.
    if (!cleanupRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(&FreePopupMenus);
        cleanupRegistered = true;
    }
    auto* menu = new TGridPopupMenu(grid);
    menus.push_back(menu);
    // The menu is the connection's context, so deleting it also ends the connection. It leaves the
    // list before its deletion is scheduled, which keeps FreePopupMenus from deleting it a second
    // time.
    QObject::connect(grid, &QObject::destroyed, menu, [menu] {
        auto& list = PopupMenus();
        list.erase(std::remove(list.begin(), list.end(), menu), list.end());
        menu->deleteLater();
    });
    grid->SetPopupMenu(menu);
    return menu;
}

int GridPopupMenuCount() { return static_cast<int>(PopupMenus().size()); }

void SetupGridView(TGridView* view, bool allowEditing) {
    if (!view)
        return;
    view->SetAnsiSort(true);
    view->SetEmptyText(QString::fromUtf8(kEmptyGridText));
    view->SetHorizontalGridLines(true);
    view->SetRowSeparatorWidth(0);
    GetGridPopupMenu(view);
    view->SetIncSearch(true);
    view->SetAllowEditing(allowEditing);
}

TGridView* GetActiveGridView() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (auto* grid = qobject_cast<TGridView*>(focus))
        return grid;
    // The viewport of a grid counts as the grid.
    auto* grid = qobject_cast<TGridView*>(focus->parentWidget());
    // The parent alone is not enough: another child widget of the grid, such as an editor, may
    // hold the focus, and only the viewport stands for the grid.
    return grid && grid->viewport() == focus ? grid : nullptr;
}

std::string GetFocusedCellText(TGridView* view) { return view ? view->FocusedCellText().toStdString() : std::string(); }

std::string GetActiveGridText() { return GetFocusedCellText(GetActiveGridView()); }

// A cell holding nothing but white space counts as empty here, though GridCopy itself copies the
// text untrimmed.
bool GridCanCopy() { return !QString::fromUtf8(GetActiveGridText()).trimmed().isEmpty(); }

void GridCopy() {
    if (TGridView* grid = GetActiveGridView())
        QApplication::clipboard()->setText(grid->FocusedCellText());
}

// These commands are fixed as unavailable for grids, whatever has the focus; the matching actions
// below do nothing.
bool GridCanCut() { return false; }
bool GridCanPaste() { return false; }
bool GridCanDelete() { return false; }
bool GridCanUndo() { return false; }
bool GridCanRedo() { return false; }
bool GridCanSelectAll() { return false; }
void GridCut() {}
void GridPaste() {}
void GridDelete() {}
void GridUndo() {}
void GridRedo() {}
void GridSelectAll() {}

bool IsWindowsVistaOrLater() { return IsWinVistaOrLater(); }

bool IsUACEnabled() { return false; }

namespace {

// X11: a compositing manager owns the selection "_NET_WM_CM_S<screen>". The
// X library is loaded at run time, so nothing links against it.
bool X11CompositorRunning() {
    struct Cookie {
        unsigned int sequence;
    };
    // Declared by hand to match the library's reply layout. The fields before atom take 1 + 1 + 2
    // + 4 bytes, so it lies at offset 8, as owner does in the next struct; changing a width or the
    // order would read the wrong bytes.
    struct AtomReply {
        std::uint8_t response_type;
        std::uint8_t pad0;
        std::uint16_t sequence;
        std::uint32_t length;
        std::uint32_t atom;
    };
    struct OwnerReply {
        std::uint8_t response_type;
        std::uint8_t pad0;
        std::uint16_t sequence;
        std::uint32_t length;
        std::uint32_t owner;
    };
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    using InternAtom = Cookie (*)(void*, std::uint8_t, std::uint16_t, const char*);
    using InternAtomReply = AtomReply* (*)(void*, Cookie, void**);
    using GetOwner = Cookie (*)(void*, std::uint32_t);
    using GetOwnerReply = OwnerReply* (*)(void*, Cookie, void**);

    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(library, "xcb_intern_atom"));
    auto internAtomReply = reinterpret_cast<InternAtomReply>(dlsym(library, "xcb_intern_atom_reply"));
    auto getOwner = reinterpret_cast<GetOwner>(dlsym(library, "xcb_get_selection_owner"));
    auto getOwnerReply = reinterpret_cast<GetOwnerReply>(dlsym(library, "xcb_get_selection_owner_reply"));
    bool running = false;
    // If one function is missing, the answer is the same as without a compositor.
    if (connect && hasError && disconnect && internAtom && internAtomReply && getOwner && getOwnerReply) {
        int screen = 0;
        void* connection = connect(nullptr, &screen);
        // xcb_connect returns an object even when connecting fails, so the error must be asked for
        // separately, and the object is still released below.
        if (connection && !hasError(connection)) {
            // The screen number comes from the connection: screen 0 gives "_NET_WM_CM_S0".
            const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
            AtomReply* atom = internAtomReply(
                connection, internAtom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
            if (atom) {
                OwnerReply* owner = getOwnerReply(connection, getOwner(connection, atom->atom), nullptr);
                if (owner) {
                    // Owner 0 means that no window holds the selection. Replies are allocated by
                    // the library with malloc, hence std::free.
                    running = owner->owner != 0;
                    std::free(owner);
                }
                std::free(atom);
            }
        }
        if (connection)
            disconnect(connection);
    }
    // Only after the disconnect, since the function pointers are no longer valid once the library
    // is unloaded.
    dlclose(library);
    return running;
}

} // namespace

// A Wayland session is always composited, so its name is enough. Under "xcb" each call opens a new
// connection to the server, and the answer follows a compositor being started or stopped; other
// platforms, such as "offscreen", give false.
bool IsDwmCompositionEnabled() {
    if (!IsWindowsVistaOrLater() || !QGuiApplication::instance())
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform == QLatin1String("xcb"))
        return X11CompositorRunning();
    return false;
}

bool IsFontInstalled(const std::string& family) {
    return QFontDatabase::families().contains(QString::fromUtf8(family), Qt::CaseInsensitive);
}

void SetVistaFont(QWidget* form) { SetVistaFont(form, IsFontInstalled("Segoe UI")); }

void SetVistaFont(QWidget* form, bool fontInstalled) {
    if (!form || !IsWindowsVistaOrLater() || !fontInstalled)
        return;
    QFont font = form->font();
    // Keeps a repeated call from enlarging the font again: 9 points become 10 the first time and
    // stay 10.
    if (font.family().compare(QLatin1String("Segoe UI"), Qt::CaseInsensitive) == 0)
        return;
    // A QFont has its size either in points or in pixels and reports -1 for the other, so the unit
    // in use is the one raised.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 1);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + 1);
    font.setFamilies({QStringLiteral("Segoe UI")});
    form->setFont(font);
}

} // namespace torvane
