#include "app/kit/PageView.h"

#include <QTextDocument>

#include "app/kit/DocumentPictures.h"

namespace torvane {

TBoundedPage BoundFolderPage(std::string_view html, const QUrl& address, const TPageFolder& folder,
                             const TRichTextLimits& limits) {
    return BoundPage(html, limits, kMaxPageBytesRead,
                     [&](std::string_view beginning) { return WithPageSheets(beginning, address, folder); });
}

TPageView::TPageView(QWidget* parent) : TWebBrowserEx(parent) {}

void TPageView::ShowPage(const TBoundedPage& page, const QUrl& address, const std::optional<TPageFolder>& folder) {
    // A document of its own: the pictures of the page before (their workers
    // included) go with the document they belong to.
    auto* document = new QTextDocument(this);
    document->setDefaultStyleSheet(QString::fromStdString(CSS()));
    TPictureFetch fetch;
    const QString scheme = address.scheme().toLower();
    if (folder)
        fetch = [folder = *folder, address, maxBytes = PictureLimits.MaxFileBytes](const QUrl& name,
                                                                                   const std::stop_token&) {
            TFileInFolder file = folder.Read(address.resolved(name), maxBytes);
            return file.Read() ? QByteArray::fromStdString(file.Bytes) : QByteArray();
        };
    else if (address.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        fetch = WebPagePictureFetch(WebPictures, address, WebPictureBounds);
    // Before the text is read: Qt's own picture drawer would decode on the
    // window's thread and read a picture it cannot decode by its name.
    TDocumentPictures::Install(*document, std::move(fetch), PictureLimits.Pictures).SetShowMissing(true);
    document->setHtml(QString::fromStdString(page.Html));
    // The view deletes a document of its control's as it lets go of it, and
    // keeps one of its own: that goes once the event that led here (a click
    // on it, say) is over.
    QTextDocument* before = this->document();
    const bool ours = before->parent() == this;
    setDocument(document);
    if (ours)
        before->deleteLater();
}

void TPageView::LoadFromString(const std::string& text) { ShowPage(BoundPage(text), QUrl(), std::nullopt); }

QVariant TPageView::loadResource(int type, const QUrl& name) {
    return type == QTextDocument::ImageResource ? TDocumentPictures::PictureResource(*document(), name)
                                                : NoResource(type, name);
}

} // namespace torvane
