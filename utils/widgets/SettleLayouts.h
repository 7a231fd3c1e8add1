#pragma once
// SettleLayouts: lays out now every widget that asked to be laid out again,
// before the window paints. Left to the event loop, each level of nested
// layouts (a child's new size asks its parent for a layout, one level per
// pass) comes after a paint, and a tab widget's layout repaints the whole
// tab widget: a window whose layouts change in one event (a page opened, the
// first show, whose polish gives widgets their final fonts) then paints
// several times over.
namespace torvane {

void SettleLayouts();

} // namespace torvane
