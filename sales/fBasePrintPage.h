#pragma once
// A printed page of a work order, invoice or estimate: filled once from the
// document's printed contents and the scheduled appointment, then painted
// as one letter page (the layout of sales/core/PrintedPageLayout.h) through
// the print system, so a PDF holds real text.
#include <QImage>

#include <string>

#include "app/kit/ReportLink.h"
#include "sales/PrintLogo.h"
#include "sales/core/PrintedPageContent.h"

class QPainter;

namespace torvane {

class TSchedulerEvent;

class TBasePrintPage : public TPaintedReportLink {
public:
    TBasePrintPage(std::string name, TPrintPageKind kind);

    const TPrintedPage& Content() const { return page_; }

    // One page, the design page scaled to fit the body.
    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;
    // The page in design pixels (96 per inch) from the painter's origin.
    void Draw(QPainter& painter) const;

    // The page's contents and, for a scheduled appointment (the event may
    // be null), its blocks naming the document's sales rep.
    void Fill(const TPrintedPage& content, const TSchedulerEvent* event, const std::string& salesRepName);
    // The logo drawn where the content names one (ReadPrintLogo).
    void SetLogo(QImage logo) { logo_ = std::move(logo); }

private:
    TPrintedPage page_;
    QImage logo_;
};

} // namespace torvane
