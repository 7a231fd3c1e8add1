#pragma once
// TCompositionReportLink: one report made of several painted links, their
// pages one after another in the order they were added (a receipt of many
// pages, a batch of printed forms). The print system prints it as one
// painted report: one title, header and footer, page numbers counted over
// the whole.
#include <memory>
#include <vector>

#include "app/kit/ReportLink.h"

namespace torvane {

class TCompositionReportLink : public TPaintedReportLink {
public:
    using TPaintedReportLink::TPaintedReportLink;

    // Appends a link's pages after those added before; the composition
    // owns it.
    void Add(std::unique_ptr<TPaintedReportLink> link);
    int LinkCount() const { return static_cast<int>(links_.size()); }
    TPaintedReportLink& LinkAt(int index) const { return *links_.at(static_cast<std::size_t>(index)); }

    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;

private:
    std::vector<std::unique_ptr<TPaintedReportLink>> links_;
};

} // namespace torvane
