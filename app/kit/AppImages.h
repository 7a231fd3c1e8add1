#pragma once
// The program's glyphs: one picture per image index, painted on first use in
// the four sizes of the main window's image lists (16, 24, 32 and 48
// pixels). An index is looked up first in one table of freedesktop icon
// names, taken from the Breeze icon theme (Breeze Dark on a dark skin);
// an index whose names the theme lacks gets its own painted pictogram on a
// coloured tile; indices nobody names get a neutral tile, so the lists have
// no holes and indices stay stable.
#include <QIcon>
#include <QPixmap>
#include <string>
#include <vector>

namespace torvane {

class TImageList;

// The number of images in each list.
inline constexpr int kAppImageCount = 140;

// The picture of one index at one size (square).
QPixmap PaintAppImage(int index, int size);

// The freedesktop icon names of an index, best first; empty when it has none.
const std::vector<std::string>& AppImageIconNames(int index);
// Whether the index has a picture of its own (a theme icon or a painted
// pictogram) rather than the neutral tile.
bool HasAppImage(int index);

// The program's window icon (its own SVG); the painted vehicle tile when the
// SVG cannot be drawn.
QIcon AppWindowIcon();

// Chooses Breeze, or Breeze Dark for a dark window colour, as the icon
// theme (when installed); answers whether the theme changed, so the lists
// are filled again.
bool UseAppIconTheme(bool darkWindow);

// Clears the list and fills it with every index, in order, at its size; each
// picture is painted when the list is first asked for it.
void FillAppImageList(TImageList& list);

} // namespace torvane
