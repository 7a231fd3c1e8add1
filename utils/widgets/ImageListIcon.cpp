/*
 * Builds a QIcon whose engine fetches its picture from the image lists at each request instead of
 * keeping a copy. A request passes through Usable, which drops destroyed and too short lists, and
 * Fitting, which chooses one by size; pixmap then shrinks the image and applies the mode, and
 * paint centres the result. The lists are held by QPointer, so the icon neither owns them nor
 * keeps them alive.
 */
#include "ImageListIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <vector>

#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

class TImageListIconEngine : public QIconEngine {
public:
    // Null lists are left out here. The const is cast away only to fill the QPointer; the engine
    // reads the lists through const pointers.
    TImageListIconEngine(std::initializer_list<const TImageList*> lists, int index) : index_(index) {
        for (const TImageList* list : lists)
            if (list)
                lists_.emplace_back(const_cast<TImageList*>(list));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const TImageList* list = Fitting(size);
        if (!list)
            return {};
        QPixmap image = list->Image(index_);
        if (image.isNull())
            return image;
        // Images are shrunk but never enlarged: a 16x16 image asked for at 32x32 stays 16x16, and
        // paint puts it in the middle.
        if (image.width() > size.width() || image.height() > size.height())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            // Greyed (or highlighted) as the style draws any icon in that mode.
            QStyleOption option;
            option.palette = QApplication::palette();
            image = QApplication::style()->generatedIconPixmap(mode, image, &option);
        }
        return image;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap image = pixmap(rect.size(), mode, state);
        if (image.isNull())
            return;
        const QSize at = image.size();
        // Half of the spare room goes before the image: 16 pixels in a 24 pixel wide rect start at
        // x + 4.
        painter->drawPixmap(rect.x() + (rect.width() - at.width()) / 2, rect.y() + (rect.height() - at.height()) / 2,
                            image);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const TImageList* list = Fitting(size);
        if (!list)
            return {};
        // Answered from the list's size and not from the image, so asking for a size does not run
        // a paint function.
        return list->Size().boundedTo(size);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const TImageList* list : Usable())
            sizes.append(list->Size());
        return sizes;
    }

    bool isNull() override { return Usable().empty(); }

    QString key() const override { return QStringLiteral("TImageListIconEngine"); }

    QIconEngine* clone() const override { return new TImageListIconEngine(*this); }

private:
    // Worked out on each call, because a list can be destroyed or change its length between two
    // requests. The raw pointers are meant for use within that request. Only the upper bound is
    // tested, as ImageListIcon turns negative indexes away.
    std::vector<const TImageList*> Usable() const {
        std::vector<const TImageList*> usable;
        for (const QPointer<TImageList>& list : lists_)
            if (list && index_ < list->Count())
                usable.push_back(list.data());
        return usable;
    }

    // The smallest list at least as large as size, else the largest one.
    const TImageList* Fitting(const QSize& size) const {
        // With lists of 16, 24 and 32 pixels, a request for 20 gets the 24 list and one for 48
        // gets the 32 list. Candidates are ranked by width alone, and among equal widths the first
        // given wins. Null comes back only when no list is usable.
        const TImageList* larger = nullptr;
        const TImageList* largest = nullptr;
        for (const TImageList* list : Usable()) {
            if (list->Width() >= size.width() && list->Height() >= size.height() &&
                (!larger || list->Width() < larger->Width()))
                larger = list;
            if (!largest || list->Width() > largest->Width())
                largest = list;
        }
        return larger ? larger : largest;
    }

    std::vector<QPointer<TImageList>> lists_;
    int index_;
};

} // namespace

QIcon ImageListIcon(std::initializer_list<const TImageList*> lists, int index) {
    if (index < 0)
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new TImageListIconEngine(lists, index));
}

} // namespace torvane
