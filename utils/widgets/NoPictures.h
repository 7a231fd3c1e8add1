#pragma once
// The pictures of a page drawn as nothing, in the place the page gives
// them (a side not given takes one pixel, none more than a page is long).
// Qt's own picture drawer reads a picture it cannot decode by its name,
// whatever file that names (a pipe holds it for good), also after an
// answer the document keeps for that address as another kind of resource;
// a view that shows pages from outside draws their pictures with this, or
// with a drawer that fetches them within bounds.
#include <QObject>
#include <QTextObjectInterface>

namespace torvane {

class TNoPictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // Draws Document's pictures from now on; the drawer belongs to it.
    static void Install(QTextDocument& document);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
};

} // namespace torvane
