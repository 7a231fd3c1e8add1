#include "WatermarkPictures.h"

#include <QPainter>
#include <map>

#include "app/kit/AppImages.h"
#include "app/kit/GridServices.h"

namespace torvane {

namespace {

constexpr int kWatermarkSize = 128;
// Faint enough that text over it stays easy to read.
constexpr double kWatermarkOpacity = 0.12;

} // namespace

QPixmap WatermarkPicture(int appImageIndex) {
    const QPixmap glyph = PaintAppImage(appImageIndex, kWatermarkSize);
    QPixmap picture(glyph.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(kWatermarkOpacity);
    painter.drawPixmap(0, 0, glyph);
    return picture;
}

void FillWatermarkPictures(TImageCollection& collection) {
    // Watermark index -> the glyph of the program's image lists it shows.
    static const std::map<int, int> glyphs = {{2, 23},  {7, 45},  {9, 82},  {10, 22}, {11, 46},
                                              {13, 46}, {14, 40}, {15, 34}, {18, 133}};
    // Each painted when a page first shows it.
    for (const auto& [index, glyph] : glyphs)
        collection.SetMade(index, [glyph = glyph] { return WatermarkPicture(glyph); });
}

} // namespace torvane
