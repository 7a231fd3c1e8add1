/*
 * Presents several painted links as one report by adding their page counts and handing each page
 * number to the link that holds it.
 */
#include "CompositionReportLink.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <algorithm>

namespace torvane {

void TCompositionReportLink::Add(std::unique_ptr<TPaintedReportLink> link) {
    if (link)
        links_.push_back(std::move(link));
}

int TCompositionReportLink::PageCount(const QSizeF& body) const {
    int pages = 0;
    for (const auto& link : links_)
        pages += std::max(0, link->PageCount(body));
    return pages;
}

void TCompositionReportLink::PaintPage(QPainter& painter, int page, const QRectF& body) const {
    if (page < 0)
        return;
    for (const auto& link : links_) {
        const int pages = std::max(0, link->PageCount(body.size()));
        // Page numbers start at 0: with links of 3 and 2 pages, page 4 becomes page 1 of the
        // second, and page 5 paints nothing.
        if (page < pages) {
            painter.save();
            link->PaintPage(painter, page, body);
            painter.restore();
            return;
        }
        page -= pages;
    }
}

} // namespace torvane
