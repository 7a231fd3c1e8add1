/*
 * Carries the view's settings through a handler into Qt's frame, scroll bar and style sheet
 * properties, and answers resource requests without reading anything. A setter given a new value
 * runs UpdateUIHandler, which blanks the page, asks the handler for the information and applies
 * it. Page text goes through BoundPage in LoadFromString, or straight to LoadBoundedString when
 * already bounded. Context menu events go to the same handler first.
 */
#include "uWebBrowserEx.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTextDocument>

#include "utils/BoundedPage.h"
#include "utils/widgets/NoPictures.h"

namespace torvane {

HRESULT TDocHostUIHandler::GetHostInfo(TDocHostUIInfo& info) {
    try {
        // Reset first, so flags left by an earlier call cannot linger. With both scroll bars and
        // border off, Flags becomes 0x8 | 0x4 = 0xC.
        info = TDocHostUIInfo{};
        info.Size = 20;
        if (!browser_)
            return E_FAIL;
        if (!browser_->ShowScrollBars())
            info.Flags |= DOCHOSTUIFLAG_SCROLL_NO;
        if (!browser_->Show3DBorder())
            info.Flags |= DOCHOSTUIFLAG_NO3DBORDER;
        info.HostCss = browser_->CSS();
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TDocHostUIHandler::ShowContextMenu(const QPoint& screenPos) {
    if (!browser_ || browser_->ShowContextMenu())
        return S_FALSE;
    if (QMenu* menu = browser_->PopupMenu())
        menu->popup(screenPos);
    // Also reached without a PopupMenu: S_OK then means that no menu appears at all.
    return S_OK;
}

TCustomWebBrowserEx::TCustomWebBrowserEx(QWidget* parent)
    : QTextBrowser(parent), uiHandler_(std::make_unique<TDocHostUIHandler>(this)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    TNoPictures::Install(*document());
}

TCustomWebBrowserEx::~TCustomWebBrowserEx() = default;

void TCustomWebBrowserEx::SetShow3DBorder(bool value) {
    if (value == show3DBorder_)
        return;
    show3DBorder_ = value;
    UpdateUIHandler();
}

void TCustomWebBrowserEx::SetShowContextMenu(bool value) {
    if (value == showContextMenu_)
        return;
    showContextMenu_ = value;
    UpdateUIHandler();
}

void TCustomWebBrowserEx::SetShowScrollBars(bool value) {
    if (value == showScrollBars_)
        return;
    showScrollBars_ = value;
    UpdateUIHandler();
}

void TCustomWebBrowserEx::SetCSS(const std::string& value) {
    if (value == css_)
        return;
    css_ = value;
    UpdateUIHandler();
}

void TCustomWebBrowserEx::UpdateUIHandler() {
    // Comes before the handler is asked, so the page is blank even when the call fails and the old
    // look stays.
    clear();
    TDocHostUIInfo info;
    if (uiHandler_->GetHostInfo(info) != S_OK)
        return;
    if (info.Flags & DOCHOSTUIFLAG_NO3DBORDER) {
        setFrameShape(QFrame::NoFrame);
    } else {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
    }
    const Qt::ScrollBarPolicy policy =
        (info.Flags & DOCHOSTUIFLAG_SCROLL_NO) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    // Qt applies a default style sheet only to HTML set afterwards, which is why the text has to
    // be loaded again.
    document()->setDefaultStyleSheet(QString::fromUtf8(info.HostCss));
}

void TCustomWebBrowserEx::LoadFromString(const std::string& text) { LoadBoundedString(BoundPage(text).Html); }

void TCustomWebBrowserEx::LoadBoundedString(const std::string& html) {
    clear();
    setHtml(QString::fromUtf8(html));
}

QVariant TCustomWebBrowserEx::loadResource(int type, const QUrl& name) { return NoResource(type, name); }

QVariant TCustomWebBrowserEx::NoResource(int type, const QUrl&) {
    // Never null: Qt reads the address itself after a null answer. Nor
    // empty for a picture: Qt's picture drawer then reads the file by its
    // name (a pipe holds it for good). A transparent dot, never the
    // broken-picture sign.
    if (type == QTextDocument::ImageResource) {
        QImage none(1, 1, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels; without the fill the dot could show any colour.
        none.fill(Qt::transparent);
        return none;
    }
    // Built from "" because a default QByteArray would be null, not just empty.
    return QByteArray("");
}

void TCustomWebBrowserEx::contextMenuEvent(QContextMenuEvent* event) {
    // The handler needs screen coordinates, as QMenu::popup does. On S_FALSE the base class builds
    // the standard menu.
    if (uiHandler_->ShowContextMenu(event->globalPos()) == S_FALSE) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    // Accepted even when nothing popped up, so the event does not travel on to the parent widget.
    event->accept();
}

} // namespace torvane
