#pragma once
// TWebBrowserEx: the HTML view of the program (a QTextBrowser: no scripts, no
// network). The program decides its look and its context menu:
// Show3DBorder, ShowScrollBars and CSS become the host information that the
// view's TDocHostUIHandler reports (flags and style sheet), and the view takes
// its frame, scroll bars and default style sheet from that information.
// ShowContextMenu off replaces the view's own menu by PopupMenu, or by none.
//
// LoadFromString shows an HTML text from outside held in memory, bounded
// first as every page from outside is (BoundPage: its beginning, within the
// layout budget, a cut page saying so). Links are never followed by the view
// itself: a click on one is reported through anchorClicked(url) to the
// owner, which decides what to do. Nor does the view read anything a page
// names (loadResource answers every resource itself, and its pictures are
// drawn as nothing, TNoPictures): no style sheet, and no picture (any file,
// a device or pipe among them, decoded on the window's thread); a view that
// shows a page's own pictures or sheets gives them itself (TPageView).
//
// Changing Show3DBorder, ShowScrollBars, ShowContextMenu or CSS to another
// value blanks the page; a caller that changes them while showing a text
// loads the text again afterwards.
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <cstdint>
#include <memory>
#include <string>

namespace torvane {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

inline constexpr std::uint32_t DOCHOSTUIFLAG_NO3DBORDER = 0x4;
inline constexpr std::uint32_t DOCHOSTUIFLAG_SCROLL_NO = 0x8;

// What the host tells the view about how to show its pages.
struct TDocHostUIInfo {
    std::uint32_t Size = 0;
    std::uint32_t Flags = 0;
    std::uint32_t DoubleClick = 0; // 0: the default double-click behaviour
    std::string HostCss;           // style sheet applied to every page
    std::string HostNS;            // no namespace is given
};

class TCustomWebBrowserEx;

// Reports a view's settings as host information and decides its context menu.
class TDocHostUIHandler {
public:
    explicit TDocHostUIHandler(TCustomWebBrowserEx* browser) : browser_(browser) {}
    virtual ~TDocHostUIHandler() = default;

    // Fills the information from the view's settings: Size 20, the flags
    // SCROLL_NO (no scroll bars) and NO3DBORDER (no border), the style sheet.
    // S_OK, or E_FAIL on any failure.
    virtual HRESULT GetHostInfo(TDocHostUIInfo& info);
    // S_FALSE while the view shows its own menu; otherwise S_OK, having
    // popped up the view's PopupMenu, if any, at the screen position.
    virtual HRESULT ShowContextMenu(const QPoint& screenPos);

    TCustomWebBrowserEx* Browser() const { return browser_; }

private:
    TCustomWebBrowserEx* browser_;
};

class TCustomWebBrowserEx : public QTextBrowser {
    Q_OBJECT
public:
    explicit TCustomWebBrowserEx(QWidget* parent = nullptr);
    ~TCustomWebBrowserEx() override;

    bool Show3DBorder() const { return show3DBorder_; }
    void SetShow3DBorder(bool value);
    bool ShowContextMenu() const { return showContextMenu_; }
    void SetShowContextMenu(bool value);
    bool ShowScrollBars() const { return showScrollBars_; }
    void SetShowScrollBars(bool value);
    const std::string& CSS() const { return css_; }
    void SetCSS(const std::string& value);

    // The menu shown instead of the view's own when ShowContextMenu is off;
    // not owned.
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    TDocHostUIHandler& UIHandler() const { return *uiHandler_; }

    // Shows the HTML text (UTF-8) from outside, bounded, as the current
    // page; an empty text shows an empty page. A view that shows pictures
    // (TPageView) gives those the text names by web address.
    virtual void LoadFromString(const std::string& text);
    // Shows an HTML text that its caller bounded already (BoundRichText).
    void LoadBoundedString(const std::string& html);

    // Blanks the page and applies the handler's host information.
    void UpdateUIHandler();

    // The answer of a view of pages from outside for a resource it does not
    // give: a transparent dot for a picture, no bytes for anything else
    // (never a null value, after which Qt reads the address itself).
    static QVariant NoResource(int type, const QUrl& name);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Reads nothing: NoResource.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool show3DBorder_ = true;
    bool showContextMenu_ = true;
    std::string css_;
    bool showScrollBars_ = true;
    std::unique_ptr<TDocHostUIHandler> uiHandler_;
    QPointer<QMenu> popupMenu_;
};

class TWebBrowserEx : public TCustomWebBrowserEx {
    Q_OBJECT
    Q_PROPERTY(bool ShowContextMenu READ ShowContextMenu WRITE SetShowContextMenu)
    Q_PROPERTY(bool Show3DBorder READ Show3DBorder WRITE SetShow3DBorder)
    Q_PROPERTY(bool ShowScrollBars READ ShowScrollBars WRITE SetShowScrollBars)
public:
    using TCustomWebBrowserEx::TCustomWebBrowserEx;
};

} // namespace torvane
