#pragma once
// The program's glyphs: one picture per image index, drawn at start-up in
// the four sizes of the main window's image lists (16, 24, 32 and 48
// pixels). Every index the windows name (Print 0, Home Page 20, Schedule 76,
// ...) has its own pictogram on a coloured tile; indices nobody names get a
// neutral tile, so the lists have no holes and indices stay stable.
#include <QPixmap>

namespace torvane {

class TImageList;

// The number of images in each list.
inline constexpr int kAppImageCount = 140;

// The picture of one index at one size (square).
QPixmap PaintAppImage(int index, int size);

// Clears the list and fills it with every index, in order, at its size.
void FillAppImageList(TImageList& list);

} // namespace torvane
