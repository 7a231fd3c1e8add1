// Images added as the function that paints them, and icons drawn from image
// lists of several sizes.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "TestImages.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/ImageListIcon.h"

using namespace torvane;

namespace {

QColor CentreOf(const QPixmap& pixmap) { return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2); }

TEST(ImageList, PaintedImagesArePaintedOnFirstUseOnly) {
    TImageList list(16, 16);
    QSignalSpy changed(&list, &TImageList::Changed);
    int paints = 0;
    list.Add(test::SquareImage(16, Qt::red));
    // Painted at another size: fitted to the list like an added image.
    EXPECT_EQ(list.AddPainted([&] {
        ++paints;
        return test::SquareImage(32, Qt::blue);
    }),
              1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(paints, 0);

    const QPixmap first = list.Image(1);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(CentreOf(first), QColor(Qt::blue));
    EXPECT_EQ(CentreOf(list.Image(1)), QColor(Qt::blue));
    EXPECT_FALSE(list.DisabledImage(1).isNull());
    EXPECT_EQ(paints, 1) << "kept after the first use";
    EXPECT_TRUE(list.Image(2).isNull());

    // Replacing an image not yet painted drops its painter.
    list.AddPainted([&] {
        ++paints;
        return test::SquareImage(16, Qt::green);
    });
    list.Replace(2, test::SquareImage(16, Qt::yellow));
    EXPECT_EQ(CentreOf(list.Image(2)), QColor(Qt::yellow));
    EXPECT_EQ(paints, 1);
}

TEST(ImageListIcon, TakesTheFittingListWhenDrawn) {
    auto small = test::MakeImageList(16, {Qt::red, Qt::red});
    auto large = std::make_unique<TImageList>(32, 32);
    int paints = 0;
    large->Add(test::SquareImage(32, Qt::blue));
    large->AddPainted([&] {
        ++paints;
        return test::SquareImage(32, Qt::blue);
    });
    const QIcon icon = ImageListIcon({small.get(), large.get()}, 1);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(paints, 0) << "nothing painted before the icon is drawn";
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));

    struct TCase {
        int Asked;
        QSize Size;
        QColor Colour;
    };
    for (const TCase& c : {TCase{16, {16, 16}, Qt::red}, TCase{12, {12, 12}, Qt::red}, TCase{24, {24, 24}, Qt::blue},
                           TCase{32, {32, 32}, Qt::blue}, TCase{48, {32, 32}, Qt::blue}}) {
        const QPixmap drawn = icon.pixmap(QSize(c.Asked, c.Asked));
        EXPECT_EQ(drawn.size(), c.Size) << c.Asked;
        EXPECT_EQ(CentreOf(drawn), c.Colour) << c.Asked;
    }
    EXPECT_EQ(paints, 1);
    // Disabled: greyed as the style greys any icon.
    EXPECT_NE(CentreOf(icon.pixmap(QSize(16, 16), QIcon::Disabled)), QColor(Qt::red));

    // A list that goes away, or lacks the index, is passed over.
    large.reset();
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(16, 16));
    EXPECT_TRUE(ImageListIcon({small.get()}, 2).isNull());
    EXPECT_TRUE(ImageListIcon({small.get()}, -1).isNull());
    small.reset();
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
}

} // namespace
