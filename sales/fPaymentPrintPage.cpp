/*
 * Prepares the shared content of a receipt and paints its pages. Make turns the payment into
 * finished texts and rows once; each page object then holds that content and its own index, from
 * which it works out its slice of the rows. PaintPage works in fixed design coordinates and lets
 * the painter scale them. The address, details and totals boxes are painted on every page, while
 * the invoice lines differ.
 */
#include "fPaymentPrintPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRectF>
#include <algorithm>

#include "app/kit/GridTableModel.h"
#include "app/kit/PrintedBoxText.h"
#include "sales/PrintLogo.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// These are design units, scaled with the page. Rows start at 270 + 20 = 290, and 29 rows of 17
// end at 783, just above the boxes at 800; a taller row or more entries per page would run into
// them.
constexpr qreal kMargin = 20;
constexpr qreal kPaymentGridTop = 270;
constexpr qreal kHeaderHeight = 20;
constexpr qreal kRowHeight = 17;
constexpr qreal kBoxesTop = 800;
const QColor kHeaderGrey(192, 192, 192);
const QColor kShade(228, 228, 228);

// Sized in pixels rather than points, so the text follows the painter's scale together with the
// boxes.
QFont Arial(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Letters stay letters in the PDF's text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A box with a grey caption band and its text below.
void PaintBox(QPainter& painter, const QRectF& box, const QString& caption, const std::string& text,
              Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignTop) {
    // The band is filled first, because filling it later would cover the frame and the caption.
    const QRectF band(box.left(), box.top(), box.width(), kHeaderHeight);
    painter.fillRect(band, kHeaderGrey);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.setFont(Arial(11, true));
    painter.drawText(band.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.setFont(Arial(11));
    DrawBoxWrapped(painter, box.adjusted(6, kHeaderHeight + 4, -6, -4), text, textAlignment);
}

// Width is a share rather than a final size: PaintPage stretches the columns to fill the grid.
struct TGridColumn {
    const char* Caption;
    qreal Width;
    bool Right;
};

} // namespace

std::shared_ptr<const TReceiptContent> TReceiptContent::Make(const TQBReceivedPayment& payment,
                                                             const TReceiptParties& parties,
                                                             const std::string& logoFile, bool showOriginalAmounts) {
    auto content = std::make_shared<TReceiptContent>();
    content->Logo = ReadPrintLogo(logoFile);
    // The company texts are filled only when there is no logo, matching the choice PaintPage makes
    // between the two.
    if (content->Logo.isNull()) {
        content->CompanyName = parties.CompanyName;
        content->CompanyAddress = parties.CompanyAddress;
    }
    content->Date = S(QLocale().toString(TGridTableModel::DateTimeOf(payment.TxnDate).date(), QLocale::ShortFormat));
    content->CustomerBlock = parties.CustomerBlock;
    content->Rows = ReceiptRows(payment);
    content->Totals = ReceiptTotals(payment);
    content->Details = ReceiptDetails(payment);
    content->ShowOriginalAmounts = showOriginalAmounts;
    return content;
}

TPaymentPrintPage::TPaymentPrintPage(std::shared_ptr<const TReceiptContent> content, int pageIndex)
    : TPaintedReportLink("PaymentPrintPage"), content_(std::move(content)), pageIndex_(pageIndex) {}

int TPaymentPrintPage::FirstRow() const { return pageIndex_ * kReceiptEntriesPerPage; }

int TPaymentPrintPage::RowCount() const {
    const int rows = static_cast<int>(content_->Rows.size());
    // With 35 rows, page 0 lists 29 and page 1 lists 35 - 29 = 6. An index past the end gives a
    // negative difference, which the clamp turns into 0, so the paint loop does not run.
    return std::clamp(rows - FirstRow(), 0, kReceiptEntriesPerPage);
}

// Each object is a single page; a longer receipt is made of several objects with rising indexes.
int TPaymentPrintPage::PageCount(const QSizeF&) const { return 1; }

void TPaymentPrintPage::PaintPage(QPainter& painter, int page, const QRectF& body) const {
    // An empty body would leave no usable scale, so nothing is painted.
    if (page != 0 || body.isEmpty())
        return;
    const TReceiptContent& content = *content_;
    painter.save();
    // The design size scaled into the body, proportions kept, on white.
    const qreal scale = std::min(body.width() / kWidth, body.height() / kHeight);
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
    painter.setPen(Qt::black);

    // Company block or logo.
    const QRectF logoArea(kMargin, kMargin, 348, 98);
    if (!content.Logo.isNull()) {
        // A 600 by 300 logo becomes 196 by 98, limited by the height of the area; a smaller one is
        // enlarged the same way.
        const QSizeF fitted = QSizeF(content.Logo.size()).scaled(logoArea.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(logoArea.topLeft(), fitted), content.Logo);
    } else {
        painter.setFont(Arial(16, true));
        DrawBoxLine(painter, QRectF(logoArea.topLeft(), QSizeF(logoArea.width(), 22)), Qt::AlignLeft | Qt::AlignTop,
                    content.CompanyName);
        painter.setFont(Arial(11));
        DrawBoxWrapped(painter, logoArea.adjusted(0, 22, 0, 0), content.CompanyAddress);
    }

    // Title, date and page number.
    painter.setFont(Arial(30, true));
    painter.drawText(QRectF(440, kMargin, kWidth - 440 - kMargin, 40), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Receipt"));
    // The two boxes touch at 578 and end at 688, which is the page width of 708 less the margin.
    PaintBox(painter, QRectF(468, 70, 110, 44), QStringLiteral("Date"), content.Date, Qt::AlignHCenter);
    PaintBox(painter, QRectF(578, 70, 110, 44), QStringLiteral("Page No."), std::to_string(pageIndex_ + 1),
             Qt::AlignHCenter);

    PaintBox(painter, QRectF(kMargin, 140, 330, 110), QStringLiteral("Name / Address"), content.CustomerBlock);

    // Invoice lines.
    std::vector<TGridColumn> columns{{"Date", 90, false}, {"Invoice Number", 130, false}};
    if (content.ShowOriginalAmounts)
        columns.push_back({"Original Amount", 110, true});
    columns.push_back({"Amount Due", 110, true});
    columns.push_back({"Payment", 110, true});
    columns.push_back({"Balance Due", 110, true});
    const qreal gridWidth = kWidth - 2 * kMargin;
    qreal fixed = 0;
    for (const TGridColumn& column : columns)
        fixed += column.Width;
    // Spreads the columns over the grid's 668 units. Without the original amounts the widths add
    // up to 550, so a 110 column becomes 133.6 wide; with them the sum is 660 and it becomes about
    // 111.3.
    const qreal stretch = gridWidth / fixed;
    painter.fillRect(QRectF(kMargin, kPaymentGridTop, gridWidth, kHeaderHeight), kHeaderGrey);
    painter.setFont(Arial(11, true));
    qreal x = kMargin;
    for (const TGridColumn& column : columns) {
        // Leaves 4 units free on each side of the text.
        const QRectF cell(x + 4, kPaymentGridTop, column.Width * stretch - 8, kHeaderHeight);
        painter.drawText(cell, (column.Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         QString::fromUtf8(column.Caption));
        x += column.Width * stretch;
    }
    painter.setFont(Arial(11));
    const QLocale locale;
    const int first = FirstRow();
    for (int at = 0; at < RowCount(); ++at) {
        const TReceiptRow& row = content.Rows[static_cast<std::size_t>(first + at)];
        const qreal top = kPaymentGridTop + kHeaderHeight + at * kRowHeight;
        // Shades the second, fourth and following even rows of the page, before their text is
        // drawn over it.
        if (at % 2 == 1)
            painter.fillRect(QRectF(kMargin, top, gridWidth, kRowHeight), kShade);
        // Must follow the order and the condition used for columns, since the loop below indexes
        // both with the same c: five cells, or six with the original amount.
        std::vector<std::string> cells{
            S(locale.toString(TGridTableModel::DateTimeOf(row.Date).date(), QLocale::ShortFormat)), row.Number};
        if (content.ShowOriginalAmounts)
            cells.push_back(row.OriginalAmount);
        cells.push_back(row.AmountDue);
        cells.push_back(row.Payment);
        cells.push_back(row.BalanceDue);
        x = kMargin;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRectF cell(x + 4, top, columns[c].Width * stretch - 8, kRowHeight);
            DrawBoxLine(painter, cell, (columns[c].Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        cells[c]);
            x += columns[c].Width * stretch;
        }
        painter.drawLine(QPointF(kMargin, top + kRowHeight), QPointF(kMargin + gridWidth, top + kRowHeight));
    }

    // Payment details and totals.
    PaintBox(painter, QRectF(kMargin, kBoxesTop, 330, 140), QStringLiteral("Payment Details"), content.Details);
    const QRectF totals(370, kBoxesTop, kWidth - 370 - kMargin, 140);
    // Empty text gives just the frame and caption; the lines are drawn separately because each has
    // a caption at the left and an amount at the right.
    PaintBox(painter, totals, QStringLiteral("Payment Information"), std::string());
    const std::pair<std::string, std::string> lines[] = {{"Amount Due:", content.Totals.AmountDue},
                                                         {"Applied:", content.Totals.Applied},
                                                         {content.Totals.ChangeCaption, content.Totals.Change},
                                                         {"Balance Due:", content.Totals.BalanceDue},
                                                         {"Other Due:", content.Totals.OtherDue}};
    painter.setFont(Arial(11));
    // Five lines at steps of 22 start at 826, and the last ends at 934, inside the box that ends
    // at 940.
    qreal y = kBoxesTop + kHeaderHeight + 6;
    for (const auto& [caption, amount] : lines) {
        const QRectF line(totals.left() + 8, y, totals.width() - 16, 20);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Q(caption));
        DrawBoxLine(painter, line, Qt::AlignRight | Qt::AlignVCenter, amount);
        y += 22;
    }
    // Undoes the translation, scale, pen and font for the painter's next user.
    painter.restore();
}

} // namespace torvane
