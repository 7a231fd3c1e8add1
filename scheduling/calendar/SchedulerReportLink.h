#pragma once
// The schedule's printout: the day view's shown days, each on its own pages
// (one per page of bays), painted as the view draws them.
#include "app/kit/ReportLink.h"

namespace torvane {

class TSchedulerDayView;

class TSchedulerReportLink : public TPaintedReportLink {
public:
    TSchedulerReportLink(std::string name, TSchedulerDayView* view);
    TSchedulerDayView* View() const;
    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;
};

} // namespace torvane
