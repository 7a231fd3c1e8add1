#pragma once
// TImageList: a list of images of one size, drawn by index, that tells its
// users when it changes (Changed) and, as every QObject, when it is destroyed.
// Images of another size are scaled to the list's size when added. An image
// may also be added as the function that paints it: it is painted on its
// first use, so a large list costs little until its images are shown.
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <vector>

class QPainter;

namespace torvane {

class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(int width, int height, QObject* parent = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    QSize Size() const { return {width_, height_}; }
    int Count() const { return static_cast<int>(images_.size()); }

    // Adds an image and answers its index.
    int Add(const QPixmap& image);
    // Adds the image paint draws, painted when the index is first used.
    int AddPainted(std::function<QPixmap()> paint);
    // Replaces or deletes the image at the index; an index outside the list
    // changes nothing.
    void Replace(int index, const QPixmap& image);
    void Delete(int index);
    void Clear();

    // The image at the index, or a null pixmap outside the list.
    QPixmap Image(int index) const;
    // The greyed form in which a disabled control shows the image.
    QPixmap DisabledImage(int index) const;

    // Draws the image at (x, y), greyed unless enabled; an index outside the
    // list draws nothing.
    void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;

signals:
    void Changed();

private:
    // An image, or the function that paints it until it is first used.
    struct TEntry {
        QPixmap Image;
        std::function<QPixmap()> Paint;
    };
    QPixmap Fit(const QPixmap& image) const;

    int width_;
    int height_;
    mutable std::vector<TEntry> images_;
};

} // namespace torvane
