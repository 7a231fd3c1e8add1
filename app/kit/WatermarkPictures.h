#pragma once
// The pictures grids show as their watermark, by the index the pages ask
// for (documents 2, products 7, calculators 9, vehicle browse 10, forums
// 11, topics 13, custom installs 14, vehicle information 15,
// manufacturers 18): a large, faint copy of the matching glyph.
#include <QPixmap>

namespace torvane {

class TImageCollection;

// Puts the pictures at their indexes (indexes nobody uses stay null), each
// made when first asked for.
void FillWatermarkPictures(TImageCollection& collection);

// The large, faint copy of a glyph of the program's image lists.
QPixmap WatermarkPicture(int appImageIndex);

} // namespace torvane
