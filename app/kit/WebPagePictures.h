#pragma once
// The pictures of pages from the web (the home page from the content host
// and the pages its links lead to). A page names its pictures by addresses
// resolved against its own; only http and https ones are fetched, on the
// page's workers (TDocumentPictures), through the web picture loader and its
// disk cache (TWebPictureLoader: 4 MiB a picture, public hosts only but the
// one site given), and decoded by the bounded picture reader. Nothing a page
// names is ever read as a local file: a "file:" address, or one of any other
// scheme, gives no picture. A page takes at most MaxPictures pictures and
// MaxBytes of their bytes together; past those, the rest show their
// placeholder.
#include <QUrl>

#include <cstddef>
#include <memory>
#include <string>

#include "app/kit/DocumentPictures.h"

namespace torvane {

class ThvDiskCache;
class TWebPictureLoader;

struct TWebPictureBounds {
    // Addresses of one page fetched.
    int MaxPictures = 64;
    // Bytes of one page's pictures fetched, together.
    std::size_t MaxBytes = std::size_t(32) << 20;
};

// The fetch of the pictures the page at PageAddress names, through Loader.
// Without a PageAddress (a text held in memory) only absolute addresses are
// fetched.
TPictureFetch WebPagePictureFetch(std::shared_ptr<TWebPictureLoader> loader, const QUrl& pageAddress,
                                  TWebPictureBounds bounds = {});

// The disk cache of web pages' pictures (its own folder) and the loader that
// fills it, for the life of the views that show such pages. SiteOrigin: the
// one site that may stand on a private address (UrlOrigin's form).
class TWebPictureStore {
public:
    TWebPictureStore(const std::string& folder, std::string siteOrigin);
    // Ends the downloads under way and keeps the cache's index.
    ~TWebPictureStore();
    TWebPictureStore(const TWebPictureStore&) = delete;
    TWebPictureStore& operator=(const TWebPictureStore&) = delete;

    const std::shared_ptr<TWebPictureLoader>& Loader() const { return loader_; }

private:
    std::unique_ptr<ThvDiskCache> cache_;
    std::shared_ptr<TWebPictureLoader> loader_;
};

} // namespace torvane
