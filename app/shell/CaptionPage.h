#pragma once
// The layout of a page that shows only its caption ("Browse Customers"): the
// caption at the top in a bold font 4 points larger, the rest empty.
#include <QString>

class QWidget;

namespace torvane {

void LayOutCaptionOnly(QWidget* page, const QString& caption);

} // namespace torvane
