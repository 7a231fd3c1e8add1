// The band-painted scroll bar against Qt's own: the same pixels, whatever
// the position, size and state.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>

#include "scheduling/calendar/BandPaintedScrollBar.h"

namespace torvane::test {
namespace {

QImage Painted(QScrollBar& bar) {
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image);
    return image;
}

struct TBarCase {
    Qt::Orientation Orientation;
    QSize Size;
    int Value;
    bool Enabled;
};

TEST(BandPaintedScrollBarTest, PaintsTheSamePixelsAsQtsScrollBar) {
    const TBarCase cases[] = {
        {Qt::Vertical, {14, 607}, 0, true},     // the day view's, at the top
        {Qt::Vertical, {14, 607}, 250, true},   // scrolled to the middle
        {Qt::Vertical, {14, 607}, 400, true},   // at the bottom
        {Qt::Vertical, {14, 607}, 120, false},  // disabled
        {Qt::Vertical, {14, 63}, 0, true},      // lower than one band
        {Qt::Vertical, {16, 1001}, 777, true},  // a last band cut short
        {Qt::Horizontal, {833, 14}, 300, true}, // lying down: painted by Qt
    };
    for (const TBarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size.width() << "x" << c.Size.height() << " at " << c.Value);
        QScrollBar plain(c.Orientation);
        TBandPaintedScrollBar banded(c.Orientation);
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&banded)}) {
            bar->setRange(0, 400);
            bar->setPageStep(600);
            bar->setValue(c.Value);
            bar->setEnabled(c.Enabled);
            bar->resize(c.Size);
        }
        EXPECT_TRUE(Painted(banded) == Painted(plain));
    }
}

} // namespace
} // namespace torvane::test
