#pragma once
// The pictures of a rich-text view whose pages come from outside (a forum
// post, a preview page). The window's thread never waits for one: a picture
// is fetched and decoded on a worker (TBackgroundWork, waiting kind) and
// drawn once it arrives, the page laid out again around it; meanwhile its
// place holds the size the page gives it, or a small square.
//
// Decoding is bounded (DecodeBoundedPicture): what a picture costs is read
// from its header first, a picture is decoded no larger than the page gives
// it and MaxPixels, and the decoded pictures of one page together take at
// most MaxPageBytes, their decodes on their way at most MaxDecodingBytes
// beside them; the page decodes at most MaxPageDecodes pictures in at most
// MaxPageDecodeCpu of processor time, and fetches none past that. What
// cannot be had (fetch failed, no picture, over the limits) is remembered
// for the page's life and drawn as nothing, or as its placeholder
// (SetShowMissing). When the page goes, its fetches and decodes stop, also
// where a decode is still pricing its picture.
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTextObjectInterface>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stop_token>

#include "app/kit/BoundedPicture.h"

class QTextDocument;

namespace torvane {

class TBackgroundWork;

// The bytes of the picture at Address, on a worker (empty: none). It owns
// what it reads, touches no window, and ends soon once Stop is requested.
using TPictureFetch = std::function<QByteArray(const QUrl& address, const std::stop_token& stop)>;

// What a page's pictures cost so far.
struct TPictureCounts {
    int Asked = 0;          // addresses asked for
    int Decoded = 0;        // pictures decoded
    int Refused = 0;        // not decoded (no picture, over the limits, past the page's decodes)
    qint64 PageBytes = 0;   // bytes of the decoded pictures
    qint64 PeakBytes = 0;   // the most the pictures and their decodes held together
    int OnWindowThread = 0; // decodes that ran on the window's thread
    int Decodes = 0;        // decodes begun (within MaxPageDecodes)
    double DecodeCpuMs = 0; // their processor time (within MaxPageDecodeCpu)
};

class TDocumentPictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Draws Document's pictures from now on (call before it is first laid
    // out); the object belongs to the document.
    static TDocumentPictures& Install(QTextDocument& document, TPictureFetch fetch, TPictureLimits limits = {});
    // The pictures of a document Install was called for, else null.
    static TDocumentPictures* Of(const QTextDocument& document);
    ~TDocumentPictures() override;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // The decoded picture named Name (as the page names it); null while it
    // is on its way and when there is none.
    QImage Picture(const QString& name) const;
    // What a view answers when Document (or a copy of it, for printing,
    // which Qt's own drawer draws) asks for the picture named Name: the
    // picture as it arrived, else a transparent dot, never a value after
    // which Qt reads the file by its name.
    static QVariant PictureResource(const QTextDocument& document, const QUrl& name);
    // A picture that cannot be had keeps the place the page gives it (or the
    // placeholder's square) with the placeholder's frame, as a browser
    // shows one; otherwise it is drawn as nothing.
    void SetShowMissing(bool show) { showMissing_ = show; }
    // Pictures asked for and still on their way.
    int Pending() const;
    TPictureCounts Counts() const;

signals:
    // Pictures arrived and the page was laid out again around them.
    void PicturesArrived();

private:
    struct TEntry;
    struct TShared;
    TDocumentPictures(QTextDocument& document, TPictureFetch fetch, TPictureLimits limits);
    TEntry& Ask(const QString& name, const QTextFormat& format);
    void Arrived(const QString& name, const QImage& image);
    void RelayOut();

    QTextDocument& document_;
    TPictureLimits limits_;
    std::shared_ptr<TShared> shared_;
    std::map<QString, std::unique_ptr<TEntry>> entries_;
    // Names of pictures that arrived since the last relayout.
    std::set<QString> arrived_;
    bool relayoutQueued_ = false;
    bool showMissing_ = false;
};

} // namespace torvane
