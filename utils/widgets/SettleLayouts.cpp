#include "SettleLayouts.h"

#include <QCoreApplication>
#include <QEvent>

namespace torvane {

namespace {

// Deeper than the main window's widgets down to the schedule's day view.
constexpr int kLayoutLevels = 24;

} // namespace

void SettleLayouts() {
    // A round delivers only what was posted before it.
    for (int level = 0; level < kLayoutLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace torvane
