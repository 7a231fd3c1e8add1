#pragma once
// What the pages of the scheduling options share: the header panel (title,
// text, a 48-pixel picture of the main window's list) over the page's body,
// and the bold headings inside it.
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace torvane {

class TOptionsBaseFrame;

// Lays the page out: the header on top ("HeaderPanel"), then the body whose
// layout is returned for the page to fill.
QVBoxLayout* LayOutOptionsPage(TOptionsBaseFrame* page, const QString& title, const QString& text, int imageIndex);
QLabel* BoldLabel(const QString& text, QWidget* parent);
// A word-wrapped explanation.
QLabel* WrappedLabel(const QString& text, QWidget* parent);

} // namespace torvane
