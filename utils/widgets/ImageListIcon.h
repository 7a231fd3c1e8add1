#pragma once
// An icon drawn from image lists of several sizes: a widget that shows it
// takes the picture of the index from the list that fits the size it asks
// for, at that moment. A list whose pictures are painted on first use (see
// TImageList::AddPainted) thus paints only the sizes some widget shows.
#include <QIcon>
#include <initializer_list>

namespace torvane {

class TImageList;

// The icon of index in lists; a list destroyed later, or too short for the
// index, is passed over. A negative index gives a null icon.
QIcon ImageListIcon(std::initializer_list<const TImageList*> lists, int index);

} // namespace torvane
