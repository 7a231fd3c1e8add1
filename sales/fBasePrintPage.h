#pragma once
// A printed page of a work order, invoice or estimate: filled once from the
// document, its customer, the company and the scheduled appointment, then
// painted as one letter page (the layout of sales/core/PrintedPageLayout.h)
// through the print system, so a PDF holds real text.
#include <string>

#include "app/kit/ReportLink.h"
#include "sales/core/PrintedPageContent.h"

class QPainter;

namespace torvane {

class TibqCompany;
class TibqCustomer;
class TibqSalesTxn;
class TSchedulerEvent;

// The picture file the "LogoFileName" setting names when it exists and reads
// as a picture; else empty (the company's name and address print instead).
std::string UsableLogoFile();

class TBasePrintPage : public TPaintedReportLink {
public:
    TBasePrintPage(std::string name, TPrintPageKind kind);

    const TPrintedPage& Content() const { return page_; }

    // One page, the design page scaled to fit the body.
    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;
    // The page in design pixels (96 per inch) from the painter's origin.
    void Draw(QPainter& painter) const;

protected:
    // The company block, the document's part and, for a scheduled
    // appointment (the event may be null), its blocks.
    void FillShared(int pageIndex, const TSchedulerEvent* event, const TibqCustomer& customer,
                    const TibqCompany& company, const TibqSalesTxn& txn);

    TPrintedPage page_;
};

} // namespace torvane
