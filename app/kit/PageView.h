#pragma once
// A view of pages from outside (a TWebBrowserEx) where a page may have a
// folder of its own (TPageFolder: the local home page's). Such a page shows
// its folder's pictures, read and decoded on workers through the bounded
// picture reader (TDocumentPictures), and its folder's style sheets, taken
// into its text before it is bounded (BoundFolderPage). A page without a
// folder reads no file at all: a page from the web (an http or https
// address) takes its pictures from the web through WebPictures
// (WebPagePictureFetch, within WebPictureBounds), any other none. A text
// without an address (LoadFromString: the news of an update) takes the same
// way only the pictures it names by absolute http or https addresses: a
// relative name has no page to be resolved against. A picture
// that cannot be had shows its placeholder. Anything a page names is
// answered by the view, never read by Qt (loadResource).
#include <QUrl>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/BoundedPicture.h"
#include "app/kit/PageFolder.h"
#include "app/kit/WebPagePictures.h"
#include "utils/BoundedPage.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane {

// A page's own pictures: bytes of each file read, and what their decodes
// may hold.
struct TPagePictureLimits {
    std::size_t MaxFileBytes = std::size_t(16) << 20;
    TPictureLimits Pictures;
};

// A page of Folder at Address, bounded as BoundPage bounds it, its linked
// and imported sheets from Folder taken in first (WithPageSheets).
TBoundedPage BoundFolderPage(std::string_view html, const QUrl& address, const TPageFolder& folder,
                             const TRichTextLimits& limits = {});

class TPageView : public TWebBrowserEx {
    Q_OBJECT
public:
    explicit TPageView(QWidget* parent = nullptr);

    // Shows Page (bounded) as the page at Address, in a document of its own;
    // with Folder, its pictures come from there.
    void ShowPage(const TBoundedPage& page, const QUrl& address, const std::optional<TPageFolder>& folder);
    // Shows the text (bounded) as a page without an address or folder.
    void LoadFromString(const std::string& text) override;

    TPagePictureLimits PictureLimits;
    // Where pages from the web take their pictures (none without it); set
    // before the page is shown.
    std::shared_ptr<TWebPictureLoader> WebPictures;
    TWebPictureBounds WebPictureBounds;

protected:
    // A page's pictures as they arrived (also for a copy of the page, which
    // asks here); nothing else.
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace torvane
