/*
 * Supplies a text document's pictures to Qt's layout from a table keyed by address. When the
 * layout asks for a size, Ask creates the entry once and starts its worker; the result comes back
 * through Arrived, and a queued RelayOut marks the picture's places dirty so that the layout asks
 * again and gets the real size. Drawing only reads the table. The worker's own code touches
 * TShared and its captured values, not the entries or the arrived names.
 */
#include "app/kit/DocumentPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QThread>

#include <algorithm>
#include <chrono>

#include "app/kit/BackgroundWork.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane {

namespace {

// The size a page gives a picture of Natural size: a given width or height
// scales the other side with it, both stretch it.
QSizeF ShownSize(QSizeF natural, const QTextImageFormat& format) {
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth) && format.width() > 0;
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight) && format.height() > 0;
    if (hasWidth && hasHeight)
        return QSizeF(format.width(), format.height());
    // A picture of 400 by 200 given width 100 becomes 100 by 100 * 200 / 400 = 50. The natural
    // size is a divisor here, so neither of its sides may be zero.
    if (hasWidth)
        return QSizeF(format.width(), format.width() * natural.height() / natural.width());
    if (hasHeight)
        return QSizeF(format.height() * natural.width() / natural.height(), format.height());
    return natural;
}

// The size handed to the decoder, where 0 stands for a side the page leaves open. The cap at 1e6
// keeps the conversion to int in range.
QSize WantedSize(const QTextImageFormat& format) {
    const auto side = [&format](int property, qreal value) {
        return format.hasProperty(property) && value > 0 ? static_cast<int>(std::min(value, 1e6)) : 0;
    };
    return QSize(side(QTextFormat::ImageWidth, format.width()), side(QTextFormat::ImageHeight, format.height()));
}

// Names from the page's formats and the QUrl given to PictureResource take the same round trip
// through QUrl, so both meet at one key.
QString KeyOf(const QString& name) { return QUrl(name).toString(); }

} // namespace

// State leaves Waiting in Arrived, and entries are not removed while the page lives, so an address
// that failed is not fetched again.
struct TDocumentPictures::TEntry {
    enum class TState { Waiting, Ready, None };
    TState State = TState::Waiting;
    QImage Image;
    // Where the page holds the picture, as its layout last asked.
    std::set<int> Positions;
    // Kept until RelayOut drops it: Arrived runs from this object's own callback and must not
    // destroy it.
    std::unique_ptr<TBackgroundWork> Work;
};

// What the workers share with the page: they may outlive it.
struct TDocumentPictures::TShared {
    explicit TShared(TPictureLimits limits) : Limits(limits), Budget(limits) {}
    TPictureFetch Fetch;
    const TPictureLimits Limits;
    TPictureBudget Budget;
    std::atomic<int> Decoded{0};
    std::atomic<int> Refused{0};
    std::atomic<int> OnWindowThread{0};
};

TDocumentPictures::TDocumentPictures(QTextDocument& document, TPictureFetch fetch, TPictureLimits limits)
    : QObject(&document), document_(document), limits_(limits), shared_(std::make_shared<TShared>(limits)) {
    // Set before any worker can start; from then on the workers only read it.
    shared_->Fetch = std::move(fetch);
}

// Defaulted here, not in the header, because deleting the entries needs TEntry to be a complete
// type.
TDocumentPictures::~TDocumentPictures() = default;

TDocumentPictures& TDocumentPictures::Install(QTextDocument& document, TPictureFetch fetch, TPictureLimits limits) {
    auto* pictures = new TDocumentPictures(document, std::move(fetch), limits);
    // Qt's own picture drawer decodes on the window's thread, and reads a
    // picture it cannot decode from the file named.
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, pictures);
    return *pictures;
}

TDocumentPictures* TDocumentPictures::Of(const QTextDocument& document) {
    return document.findChild<TDocumentPictures*>(QString(), Qt::FindDirectChildrenOnly);
}

TDocumentPictures::TEntry& TDocumentPictures::Ask(const QString& name, const QTextFormat& format) {
    const QString key = KeyOf(name);
    auto found = entries_.find(key);
    if (found != entries_.end())
        return *found->second;
    TEntry& entry = *entries_.emplace(key, std::make_unique<TEntry>()).first->second;
    entry.Work = std::make_unique<TBackgroundWork>(TWorkKind::Waiting);
    // The first place that asks fixes the size decoded; other places with the same address share
    // that image, and drawObject scales it to each.
    const QSize wanted = WantedSize(format.toImageFormat());
    // The worker keeps its own reference to the shared state and does not use this, which may be
    // gone before it ends. Stop is asked again after the fetch, so that no decode begins for a
    // page already given up.
    entry.Work->Start(
        [shared = shared_, address = QUrl(key), wanted](const std::stop_token& stop) {
            QImage image;
            if (stop.stop_requested() || !shared->Fetch)
                return image;
            // Past the page's decodes: not fetched either.
            if (shared->Budget.Spent()) {
                ++shared->Refused;
                return image;
            }
            const QByteArray bytes = shared->Fetch(address, stop);
            if (bytes.isEmpty() || stop.stop_requested())
                return image;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++shared->OnWindowThread;
            image = DecodeBoundedPicture(bytes, wanted, shared->Limits, shared->Budget, stop);
            // A picture given up with its page is no refusal.
            if (!stop.stop_requested())
                ++(image.isNull() ? shared->Refused : shared->Decoded);
            return image;
        },
        [this, key](QImage image) { Arrived(key, image); },
        // A fetch that failed gives no picture, never an error for the user.
        [this, key](std::exception_ptr) { Arrived(key, QImage()); });
    return entry;
}

void TDocumentPictures::Arrived(const QString& name, const QImage& image) {
    TEntry& entry = *entries_.at(name);
    entry.State = image.isNull() ? TEntry::TState::None : TEntry::TState::Ready;
    entry.Image = image;
    arrived_.insert(name);
    // Pictures arriving together share one layout.
    if (!relayoutQueued_) {
        relayoutQueued_ = true;
        // Queued, so that RelayOut runs after the work's callback has returned and may free the
        // work. With this as context, the call is dropped if the object goes first.
        QMetaObject::invokeMethod(
            this, [this] { RelayOut(); }, Qt::QueuedConnection);
    }
}

void TDocumentPictures::RelayOut() {
    relayoutQueued_ = false;
    const int length = document_.characterCount();
    for (const QString& name : arrived_) {
        TEntry& entry = *entries_.at(name);
        // Its worker is done; the result was delivered from it earlier.
        entry.Work.reset();
        // The positions date from earlier layouts and the text may have shrunk since, hence the
        // length check. Marking one dirty can bring the layout back into intrinsicSize, which
        // inserts into this same set; std::set keeps its iterators valid through that.
        for (const int position : entry.Positions)
            if (position < length)
                document_.markContentsDirty(position, 1);
    }
    arrived_.clear();
    emit PicturesArrived();
}

QSizeF TDocumentPictures::intrinsicSize(QTextDocument*, int position, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    TEntry& entry = Ask(image.name(), format);
    entry.Positions.insert(position);
    switch (entry.State) {
    case TEntry::TState::Ready:
        return ShownSize(entry.Image.size(), image);
    case TEntry::TState::Waiting:
        return ShownSize(QSizeF(limits_.PlaceholderSide, limits_.PlaceholderSide), image);
    case TEntry::TState::None:
        if (showMissing_)
            return ShownSize(QSizeF(limits_.PlaceholderSide, limits_.PlaceholderSide), image);
        break;
    }
    // A size given by the page still holds for a picture drawn as nothing: width 120 alone gives
    // 120 by 120 from this 1 by 1 square. With no size given, one pixel remains.
    return ShownSize(QSizeF(1, 1), image);
}

void TDocumentPictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format) {
    // Looks the entry up without Ask, so painting starts no fetch.
    const auto found = entries_.find(KeyOf(format.toImageFormat().name()));
    if (found == entries_.end())
        return;
    const TEntry& entry = *found->second;
    if (entry.State == TEntry::TState::Ready) {
        painter->drawImage(rect, entry.Image);
    } else if ((entry.State == TEntry::TState::Waiting || showMissing_) && rect.width() > 2 && rect.height() > 2) {
        // The place the picture will take, until it comes (or for good).
        painter->save();
        painter->setPen(QPen(QColor(0, 0, 0, 40), 0));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the hairline stays inside the picture's rectangle.
        painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }
}

QImage TDocumentPictures::Picture(const QString& name) const {
    const auto found = entries_.find(KeyOf(name));
    return found == entries_.end() ? QImage() : found->second->Image;
}

QVariant TDocumentPictures::PictureResource(const QTextDocument& document, const QUrl& name) {
    if (const TDocumentPictures* pictures = Of(document)) {
        const QImage picture = pictures->Picture(name.toString());
        if (!picture.isNull())
            return picture;
    }
    return TCustomWebBrowserEx::NoResource(QTextDocument::ImageResource, name);
}

// Counts addresses, not places: a picture shown three times on the page is pending once.
int TDocumentPictures::Pending() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return entry.second->State == TEntry::TState::Waiting;
    }));
}

// The values are read one after another, so while workers run they need not belong to the same
// moment.
TPictureCounts TDocumentPictures::Counts() const {
    TPictureCounts counts;
    counts.Asked = static_cast<int>(entries_.size());
    counts.Decoded = shared_->Decoded;
    counts.Refused = shared_->Refused;
    counts.PageBytes = shared_->Budget.PictureBytes();
    counts.PeakBytes = shared_->Budget.PeakBytes();
    counts.OnWindowThread = shared_->OnWindowThread;
    counts.Decodes = shared_->Budget.Decodes();
    counts.DecodeCpuMs = std::chrono::duration<double, std::milli>(shared_->Budget.DecodeCpu()).count();
    return counts;
}

} // namespace torvane
