#pragma once
// TPaymentPrintPage: one letter page of a payment receipt, painted (so its
// PDF holds real text): the company block or logo, "Receipt" with the date
// and page number, the customer's address, up to 29 invoice lines, the
// payment details and the totals. The pages of one receipt share one
// content, made once.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/ReportLink.h"
#include "sales/core/uPaymentReceipt.h"

namespace torvane {

class TQBReceivedPayment;

// What every page of one receipt shows.
struct TReceiptContent {
    // Null: the company name and address block are shown.
    QImage Logo;
    std::string CompanyName;
    std::string CompanyAddress;
    std::string Date;
    std::string CustomerBlock;
    std::vector<TReceiptRow> Rows;
    TReceiptTotals Totals;
    std::string Details;
    bool ShowOriginalAmounts = false;

    // The logo is read before the print job (ReadPrintLogo); a logo file
    // that is not configured or is no picture gives the company's name and
    // address.
    static std::shared_ptr<const TReceiptContent> Make(const TQBReceivedPayment& payment,
                                                       const TReceiptParties& parties, const std::string& logoFile,
                                                       bool showOriginalAmounts);
};

class TPaymentPrintPage : public TPaintedReportLink {
public:
    // The page's design size in pixels at 96 dpi; it is scaled to the body.
    static constexpr int kWidth = 708;
    static constexpr int kHeight = 960;

    TPaymentPrintPage(std::shared_ptr<const TReceiptContent> content, int pageIndex);
    int PageIndex() const { return pageIndex_; }
    // The invoice lines this page lists.
    int FirstRow() const;
    int RowCount() const;

    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;

private:
    std::shared_ptr<const TReceiptContent> content_;
    int pageIndex_;
};

} // namespace torvane
