/*
 * Fetches the pictures a web page names, within limits on their number and total bytes, and owns
 * the disk cache behind the loader. The lambda from WebPagePictureFetch resolves each name and
 * answers an empty array for whatever it refuses or cannot load. Its copies share one TPageTaken,
 * so the limits hold across workers.
 */
#include "app/kit/WebPagePictures.h"

#include <atomic>
#include <string>
#include <utility>

#include "utils/WebPictureLoader.h"
#include "utils/hvDiskCache.h"

namespace torvane {

namespace {

// What one page's pictures took so far; shared by its workers.
struct TPageTaken {
    std::atomic<int> Pictures{0};
    std::atomic<std::size_t> Bytes{0};
};

} // namespace

TPictureFetch WebPagePictureFetch(std::shared_ptr<TWebPictureLoader> loader, const QUrl& pageAddress,
                                  TWebPictureBounds bounds) {
    if (!loader)
        return {};
    auto taken = std::make_shared<TPageTaken>();
    return [loader = std::move(loader), pageAddress, bounds, taken](const QUrl& name, const std::stop_token& stop) {
        const QUrl address = pageAddress.resolved(name);
        const QString scheme = address.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return QByteArray();
        // Counts attempts, failed loads included: with MaxPictures at 64 the 65th gets nothing.
        if (++taken->Pictures > bounds.MaxPictures || taken->Bytes.load() >= bounds.MaxBytes)
            return QByteArray();
        std::string stream;
        if (!loader->Load(address.toString(QUrl::FullyEncoded).toStdString(), stream,
                          [&stop] { return stop.stop_requested(); }))
            return QByteArray();
        // Checked again because several workers may load at once. With 30 MiB taken of 32, a 4 MiB
        // picture makes 34 and is dropped; its bytes stay counted, so later fetches stop before
        // loading.
        if (taken->Bytes.fetch_add(stream.size()) + stream.size() > bounds.MaxBytes)
            return QByteArray();
        return QByteArray::fromStdString(stream);
    };
}

TWebPictureStore::TWebPictureStore(const std::string& folder, std::string siteOrigin)
    : cache_(std::make_unique<ThvDiskCache>()) {
    cache_->SetFolder(folder);
    cache_->SetIndexFileName("cache.dat");
    try {
        cache_->Load();
    } catch (...) {
        // An index that cannot be read starts an empty cache.
    }
    loader_ = std::make_shared<TWebPictureLoader>(*cache_, std::move(siteOrigin));
}

TWebPictureStore::~TWebPictureStore() {
    // Closed before the save, because the loader works on this same cache.
    loader_->Close();
    try {
        cache_->Save();
    } catch (...) {
        // A cache that cannot be written is only lost.
    }
}

} // namespace torvane
