#pragma once
// TPreviewImageHandler: draws the pictures of a page in the preview page from
// the document's resources only (its parent's loadResource decides what is
// read). A picture that is missing, refused or cannot be decoded is drawn
// as a blank dot; unlike Qt's own drawer, no file is ever read by its name.
#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace torvane {

class TPreviewImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Replaces the picture drawer of Document's layout; the handler belongs
    // to the document. Call before the document is first laid out.
    static void Install(QTextDocument& document);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // The picture named by Format, decoded once and kept in the document.
    static QImage Picture(QTextDocument& document, const QTextFormat& format);

private:
    explicit TPreviewImageHandler(QObject* parent) : QObject(parent) {}
};

} // namespace torvane
