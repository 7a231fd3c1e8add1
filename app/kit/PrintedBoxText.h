#pragma once
// Text from outside drawn into a box of a printed page, in the painter's
// font: cut to what the box can show before Qt lays anything out
// (FitTextToBox, utils/BoxTextFit.h), so a page of texts of any length is
// drawn in about the time of an ordinary one; what the box cannot show is
// marked with "…" where it is left out.
#include <QRectF>
#include <Qt>

#include <string>

class QPainter;

namespace torvane {

// One line in Rect, elided to its width.
void DrawBoxLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const std::string& text);

// The text's lines one below the other from Rect's top, each LineHeight high
// and elided to Rect's width, as many as Rect holds.
void DrawBoxLines(QPainter& painter, const QRectF& rect, qreal lineHeight, const std::string& text);

// The text wrapped to Rect's width (a word longer than a line broken), as
// many lines as Rect holds, the last elided when more is left; each line
// aligned horizontally as asked.
void DrawBoxWrapped(QPainter& painter, const QRectF& rect, const std::string& text,
                    Qt::Alignment alignment = Qt::AlignLeft);

} // namespace torvane
