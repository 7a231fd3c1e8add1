/*
 * Prints a day view as a report: the view is kept as the link's component, PageCount takes the
 * number of pages from it, and PaintPage gets the sheet of one page, places the appointments on it
 * and paints both.
 */
#include "scheduling/calendar/SchedulerReportLink.h"

#include <QFontMetricsF>
#include <QPainter>

#include "scheduling/calendar/SchedulerDayView.h"

namespace torvane {

TSchedulerReportLink::TSchedulerReportLink(std::string name, TSchedulerDayView* view)
    : TPaintedReportLink(std::move(name)) {
    SetComponent(view);
}

TSchedulerDayView* TSchedulerReportLink::View() const { return qobject_cast<TSchedulerDayView*>(Component()); }

int TSchedulerReportLink::PageCount(const QSizeF& body) const {
    const TSchedulerDayView* view = View();
    return view && !body.isEmpty() ? view->PrintPageCount() : 0;
}

void TSchedulerReportLink::PaintPage(QPainter& painter, int page, const QRectF& body) const {
    const TSchedulerDayView* view = View();
    // A component that is not a day view, or a page out of range, paints nothing.
    if (!view || page < 0 || page >= view->PrintPageCount())
        return;
    QFont font(QString::fromStdString(FontName));
    font.setPointSize(7);
    // Without ligatures, so the PDF's text reads back letter for letter.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.save();
    painter.setFont(font);
    painter.translate(body.topLeft());
    // Measured on the painter's device, because 7 points are more pixels on a finer one.
    const double textHeight = QFontMetricsF(font, painter.device()).height();
    const TSchedulerSheet sheet = view->PrintSheet(page, body.width(), body.height(), textHeight);
    PaintSheet(painter, view->Storage(), sheet, PlaceEvents(view->Storage(), sheet), {});
    painter.restore();
}

} // namespace torvane
