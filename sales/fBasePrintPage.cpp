/*
 * Paints a sales document as a single page of boxes, an item grid and totals, laid out in fixed
 * page units. Fill stores the content and, for a scheduled event, the appointment; painting then
 * only reads what the last Fill left. PaintPage fits the page into the body rectangle and hands
 * over to Draw, which calls one helper per block from the company block down to the check-in area.
 * The helpers share nothing but the painter, whose font and pen carry over from one to the next,
 * so a helper sets the font it needs before its text. The layout and the content's own flags
 * decide which optional blocks appear.
 */
#include "fBasePrintPage.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <span>

#include "app/core/dmApplication.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/PrintedBoxText.h"
#include "sales/SalesWindowSupport.h"
#include "scheduling/core/PrintedAppointment.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/dmScheduling.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// In page units, like the other measures here; the painter's scale turns them into device units.
constexpr int kLineHeight = 14;
constexpr int kPad = 4;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGridLine(0x80, 0x80, 0x80);

QFont ArialPixels(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    // A pixel size counts in page units and so shrinks or grows with the painter's scale; a point
    // size would also depend on the device's resolution and no longer match the fixed line
    // heights.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QRectF RectOf(const TPrintRect& r) { return QRectF(r.Left, r.Top, r.Width, r.Height); }

// An outlined box with its silver caption strip; answers the room below it.
QRectF DrawBox(QPainter& painter, const QRectF& box, const QString& caption) {
    // Restoring at the end also brings back the caller's font, so the bold caption font never
    // reaches the box's content; callers set their text font after this call.
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    const QRectF strip(box.left(), box.top(), box.width(), kBoxCaptionHeight);
    painter.fillRect(strip, kSilver);
    // Drawn after the silver fill, which would otherwise cover the inner half of the outline.
    painter.drawRect(box);
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.setFont(ArialPixels(kBoxCaptionFontPixels, true));
    painter.drawText(strip.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.restore();
    // A box 200 wide leaves 192 for text; in height the caption strip and 4 more units go.
    return box.adjusted(kPad, kBoxCaptionHeight + 2, -kPad, -2);
}

// Lines from outside one below the other, each its own line of the box.
void DrawLines(QPainter& painter, QPointF at, std::span<const std::string> lines, qreal width) {
    painter.setFont(ArialPixels(kTextFontPixels));
    for (const std::string& line : lines) {
        DrawBoxLine(painter, QRectF(at.x(), at.y(), width, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        // The point came by value, so moving it down leaves the caller's point alone, and two
        // columns can start from the same corner.
        at.ry() += kLineHeight;
    }
}

std::string ShortDate(TDateTime value) {
    return S(QLocale().toString(TGridTableModel::DateTimeOf(value).date(), QLocale::ShortFormat));
}
// The long time format without its time zone: an appointment's times are
// the shop's own.
std::string LongTime(TDateTime value) {
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Takes out the zone letters with the blanks before them: "h:mm:ss AP t" becomes "h:mm:ss AP".
    // Where a locale puts the zone first, the blank left in front goes with the trim below.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return S(locale.toString(TGridTableModel::DateTimeOf(value).time(), format.trimmed()));
}

void DrawCompanyBlock(QPainter& painter, const TPrintedPage& page, const QImage& logo) {
    const QRectF block = RectOf(kCompanyBlock);
    // The file name alone chooses between picture and text: with one set, the company name and
    // address are not printed.
    if (!page.LogoFileName.empty()) {
        // Fits the logo into the block without distorting it: a 400 x 100 picture in a 200 x 100
        // block becomes 200 x 50, placed at the top left corner.
        const QSize size = logo.size().scaled(block.size().toSize(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(block.topLeft(), size), logo);
        return;
    }
    painter.setFont(ArialPixels(kCompanyNameFontPixels, true));
    DrawBoxLine(painter, QRectF(block.left(), block.top(), block.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                page.CompanyName);
    painter.setFont(ArialPixels(kTextFontPixels));
    // The address starts below the 20 units the name row takes.
    DrawBoxLines(painter, block.adjusted(0, 20, 0, 0), kLineHeight, page.CompanyAddress);
}

void DrawHeader(QPainter& painter, const TPrintedPage& page) {
    const TPrintPageLayout& layout = page.Layout();
    painter.setFont(ArialPixels(kTitleFontPixels, true));
    // The title's room starts at the first header box and its text is set against the right edge,
    // so a longer title grows to the left.
    painter.drawText(QRectF(kHeaderBoxes.front().Left, kTitleTop, kTitleRight - kHeaderBoxes.front().Left, 50),
                     Qt::AlignRight | Qt::AlignTop, Q(std::string(layout.Title)));
    // A zero date means none was given and leaves the box empty instead of printing the calendar's
    // day zero.
    const std::string date = page.Date == 0 ? std::string() : ShortDate(page.Date);
    const std::string number = std::to_string(page.PageNumber);
    // Matched to kHeaderBoxes by position, so a box added or moved there needs the same change
    // here; the loop below runs by the count of boxes.
    const std::string* values[] = {&date, &page.Number, &page.PONumber, &number};
    for (std::size_t at = 0; at < kHeaderBoxes.size(); ++at) {
        const TPrintHeaderBox& box = kHeaderBoxes[at];
        // A header box without a caption of its own is the one whose caption depends on the
        // layout.
        const std::string caption(box.Caption.empty() ? layout.NumberCaption : box.Caption);
        const QRectF room = DrawBox(painter, QRectF(box.Left, kHeaderBoxTop, box.Width, kHeaderBoxHeight), Q(caption));
        painter.setFont(ArialPixels(kTextFontPixels));
        DrawBoxLine(painter, room, Qt::AlignCenter, *values[at]);
    }
}

void DrawCustomerBox(QPainter& painter, const TPrintedPage& page) {
    const QRectF room = DrawBox(painter, RectOf(kNameAddressBox), QStringLiteral("Name / Address"));
    // The last two lines of the box, 28 units, are kept for the phones and the email; the address
    // gets what is above them.
    const qreal phones = room.bottom() - 2 * kLineHeight;
    painter.setFont(ArialPixels(kTextFontPixels));
    DrawBoxLines(painter, QRectF(room.left(), room.top(), room.width(), phones - room.top()), kLineHeight,
                 page.NameAddress);
    constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    DrawBoxLine(painter, QRectF(room.left(), phones, room.width() / 2, kLineHeight), kLeft, page.Phone);
    DrawBoxLine(painter, QRectF(room.center().x(), phones, room.width() / 2, kLineHeight), kLeft, page.AltPhone);
    DrawBoxLine(painter, QRectF(room.left(), phones + kLineHeight, room.width(), kLineHeight), kLeft, page.Email);
}

void DrawAppointmentBoxes(QPainter& painter, const TPrintedPage& page) {
    // Without an appointment none of the three boxes is drawn, the work box included.
    if (!page.Appointment)
        return;
    const TPrintedAppointment& appointment = *page.Appointment;
    if (page.ShowVehicleBox()) {
        const QRectF room = DrawBox(painter, RectOf(kVehicleBox), QStringLiteral("Installation Details"));
        const auto& lines = appointment.VehicleLines;
        // The lines are placed by position: the first across the full width, the next four down
        // the left half, the rest but the last down the right half. At least six lines are needed
        // for these spans to be valid.
        DrawLines(painter, room.topLeft(), std::span(lines.begin(), 1), room.width());
        const qreal half = room.width() / 2;
        DrawLines(painter, room.topLeft() + QPointF(0, kLineHeight), std::span(lines.begin() + 1, 4), half);
        DrawLines(painter, room.topLeft() + QPointF(half, kLineHeight), std::span(lines.begin() + 5, lines.end() - 1),
                  half);
        // Row 5 lies just under the four lines of the left half, which fill rows 1 to 4; a right
        // half of more than four lines would run into it.
        DrawLines(painter, room.topLeft() + QPointF(0, 5 * kLineHeight), std::span(lines.end() - 1, 1), room.width());
    }
    const QRectF room = DrawBox(painter, RectOf(kAppointmentBox), QStringLiteral("Appointment Details"));
    const auto& lines = appointment.AppointmentLines;
    const qreal half = room.width() / 2;
    // The left column is 40 units wider than half and the right one 40 narrower, so together they
    // still fill the room exactly.
    DrawLines(painter, room.topLeft(), std::span(lines.begin(), 4), half + 40);
    DrawLines(painter, room.topLeft() + QPointF(half + 40, 0), std::span(lines.begin() + 4, lines.end()), half - 40);
    if (page.ShowWorkBox()) {
        const QRectF work = DrawBox(painter, RectOf(kWorkBox), QStringLiteral("Work to be Performed"));
        painter.setFont(ArialPixels(kTextFontPixels));
        DrawBoxWrapped(painter, work, appointment.Work);
    }
}

void DrawItemGrid(QPainter& painter, const TPrintedPage& page) {
    const TPrintPageLayout& layout = page.Layout();
    const double rowHeight = GridRowHeight(layout);
    painter.save();
    QRectF header(kGridLeft, kGridTop, kGridWidth, kGridHeaderHeight);
    painter.fillRect(header, kSilver);
    painter.setFont(ArialPixels(kBoxCaptionFontPixels, true));
    painter.setPen(Qt::black);
    qreal x = kGridLeft;
    for (const TPrintGridColumn& column : kItemGridColumns) {
        const Qt::Alignment align = (column.RightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.drawText(QRectF(x + kPad, header.top(), column.Width - 2 * kPad, header.height()), align,
                         Q(std::string(column.Caption)));
        x += column.Width;
    }
    painter.setFont(ArialPixels(kTextFontPixels));
    // Rows are not counted against the grid's height here: the lines given must already fit above
    // GridBottom.
    for (std::size_t row = 0; row < page.Lines.size(); ++row) {
        const TPrintedLine& line = page.Lines[row];
        const QRectF band(kGridLeft, kGridTop + kGridHeaderHeight + row * rowHeight, kGridWidth, rowHeight);
        // Shades the second, fourth and later even rows. The fill comes before the cells because
        // it would paint over their text.
        if (row % 2 == 1)
            painter.fillRect(band, QColor(kOddRowGrey, kOddRowGrey, kOddRowGrey));
        // In the column order of kItemGridColumns, which supplies the width and alignment for each
        // position.
        const std::string* cells[] = {&line.Item, &line.Description, &line.Quantity, &line.Rate, &line.Amount};
        x = kGridLeft;
        for (std::size_t column = 0; column < std::size(cells); ++column) {
            const TPrintGridColumn& def = kItemGridColumns[column];
            const Qt::Alignment align = (def.RightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QRectF cell(x + kPad, band.top(), def.Width - 2 * kPad, band.height());
            DrawBoxLine(painter, cell, align, *cells[column]);
            x += def.Width;
        }
        painter.setPen(kGridLine);
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        // The cell text of the next row uses the same pen and would turn grey without this.
        painter.setPen(Qt::black);
    }
    painter.setPen(kGridLine);
    // Closes the grid at the height set by the layout, however few rows were drawn; the footer
    // blocks start from the same height.
    painter.drawLine(QPointF(kGridLeft, GridBottom(layout)), QPointF(kGridLeft + kGridWidth, GridBottom(layout)));
    painter.restore();
}

void DrawFooterBlocks(QPainter& painter, const TPrintedPage& page) {
    const TPrintPageLayout& layout = page.Layout();
    // Moves down as blocks are placed: an 18 unit message plus a gap of 4 makes the 22 added
    // below, and without a message the notes and totals move up.
    qreal top = GridBottom(layout) + 4;
    if (layout.CustomerMessage) {
        painter.setFont(ArialPixels(kTextFontPixels));
        DrawBoxLine(painter, QRectF(8, top, kCustomerMessageWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    page.CustomerMessage);
        top += 22;
    }
    // The notes box stretches down to 4 units above whatever follows it, the check-in block or the
    // place of the terms box.
    const qreal bottom = layout.CheckIn ? kCheckInBlock.Top - 4 : kTermsBox.Top - 4;
    if (const std::string notes = page.NotesText(); !notes.empty()) {
        const QRectF room =
            DrawBox(painter, QRectF(8, top, kNotesWidth, bottom - top), QStringLiteral("Install Notes"));
        painter.setFont(ArialPixels(kTextFontPixels));
        DrawBoxWrapped(painter, room, notes);
    }

    // Printed in this order. A payment adds six rows, making nine.
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Subtotal:", page.Subtotal}, {"Sales Tax:", page.SalesTax}, {"Total:", page.Total}};
    if (page.Payment) {
        const TPrintedPayment& payment = *page.Payment;
        rows.insert(rows.end(), {{"Paid on Invoice:", payment.PaidOnInvoice},
                                 {"Paid on Other:", payment.PaidOnOther},
                                 {"Method:", payment.Method},
                                 {"Previous Payments:", payment.PreviousPayments},
                                 {payment.ChangeCaption, payment.Change},
                                 {"Balance:", payment.Balance}});
    }
    // Follows from the notes box's fixed width, so the totals keep their place when there are no
    // notes and that box is left out.
    const qreal left = 8 + kNotesWidth + 6;
    // Grows with the rows: three need 42 units and nine need 126. The caption strip and 6 more are
    // added, of which DrawBox takes 4 as margins.
    const QRectF totals(left, top, kGridLeft + kGridWidth - left, kBoxCaptionHeight + 6 + rows.size() * kLineHeight);
    const QRectF room = DrawBox(painter, totals, QStringLiteral("Payment Information"));
    painter.setFont(ArialPixels(kTextFontPixels));
    qreal y = room.top();
    for (const auto& [caption, amount] : rows) {
        // Chosen by caption text, so rewording either caption above must be repeated here or the
        // row loses its bold type.
        const bool bold = caption == "Total:" || caption == "Balance:";
        painter.setFont(ArialPixels(kTextFontPixels, bold));
        painter.drawText(QRectF(room.left(), y, room.width(), kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(caption));
        DrawBoxLine(painter, QRectF(room.left(), y, room.width(), kLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                    amount);
        y += kLineHeight;
    }
    if (page.ShowTermsBox()) {
        const QRectF terms = DrawBox(painter, RectOf(kTermsBox), QStringLiteral("Terms"));
        painter.setFont(ArialPixels(kTextFontPixels));
        DrawBoxWrapped(painter, terms, page.Terms);
    }
}

void DrawCheckIn(QPainter& painter, const TPrintedPage& page) {
    if (!page.Layout().CheckIn)
        return;
    const QRectF block = RectOf(kCheckInBlock);
    const QRectF room = DrawBox(painter, block, QStringLiteral("Vehicle Check-In (X - See Comments)"));
    painter.setFont(ArialPixels(kTextFontPixels));
    constexpr qreal kColumnWidth = 100;
    constexpr qreal kRowPitch = 18;
    for (std::size_t at = 0; at < kCheckInItems.size(); ++at) {
        // Fills column by column: the item at index kCheckInRows starts the second column, 100
        // units to the right, at the top row.
        const qreal x = room.left() + static_cast<qreal>(at / kCheckInRows) * kColumnWidth;
        const qreal y = room.top() + 2 + static_cast<qreal>(at % kCheckInRows) * kRowPitch;
        painter.drawRect(QRectF(x, y, kCheckBoxSize, kCheckBoxSize));
        painter.drawText(QRectF(x + kCheckBoxSize + 4, y - 2, kColumnWidth - kCheckBoxSize - 6, kCheckBoxSize + 4),
                         Qt::AlignLeft | Qt::AlignVCenter, Q(std::string(kCheckInItems[at])));
    }
    // Leaves five columns of check boxes to the left; a sixth would run into the comments.
    const qreal commentsLeft = room.left() + 5 * kColumnWidth + 6;
    painter.drawText(QRectF(commentsLeft, room.top(), 80, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Comments:"));
    painter.setPen(kGridLine);
    for (int line = 1; line <= 4; ++line) {
        // Writing lines for a pen, 18 units apart, the first 28 units below the top of the room,
        // clear of the "Comments:" label.
        const qreal y = room.top() + kLineHeight + line * kRowPitch - 4;
        painter.drawLine(QPointF(commentsLeft, y), QPointF(room.right(), y));
    }
    painter.setPen(Qt::black);
    // Leaves room for four rows of check boxes above the sentence; more rows in kCheckInRows need
    // this moved down.
    const qreal permission = room.top() + 4 * kRowPitch + 10;
    painter.drawText(QRectF(room.left(), permission, room.width(), kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("You have my permission to perform the work stated above."));
    const qreal signature = block.bottom() - 26;
    const QRectF line(block.center().x() - 160, signature, 320, kLineHeight);
    painter.drawLine(line.topLeft(), line.topRight());
    DrawBoxLine(painter, line.translated(0, 2), Qt::AlignHCenter | Qt::AlignTop, page.SignatureName);
}

} // namespace

TBasePrintPage::TBasePrintPage(std::string name, TPrintPageKind kind) : TPaintedReportLink(std::move(name)) {
    page_.Kind = kind;
}

// One page whatever the paper size, since the content is scaled to fit and not broken up;
// PaintPage can therefore ignore its page index.
int TBasePrintPage::PageCount(const QSizeF&) const { return 1; }

void TBasePrintPage::PaintPage(QPainter& painter, int, const QRectF& body) const {
    // The smaller ratio keeps the whole page inside the body: with 0.8 by width and 0.75 by height
    // the scale is 0.75, and the spare width stays empty on the right.
    const qreal scale = std::min(body.width() / page_.Layout().PageWidth, body.height() / kPrintPageHeight);
    painter.save();
    // Must come before the scale, as the body's corner is given in device units and would
    // otherwise be scaled too.
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    Draw(painter);
    painter.restore();
}

void TBasePrintPage::Draw(QPainter& painter) const {
    painter.save();
    // Keeps the thin box and grid lines sharp instead of blurring them over neighbouring pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    DrawCompanyBlock(painter, page_, logo_);
    DrawHeader(painter, page_);
    DrawCustomerBox(painter, page_);
    DrawAppointmentBoxes(painter, page_);
    DrawItemGrid(painter, page_);
    DrawFooterBlocks(painter, page_);
    DrawCheckIn(painter, page_);
    painter.restore();
}

void TBasePrintPage::Fill(const TPrintedPage& content, const TSchedulerEvent* event, const std::string& salesRepName) {
    // The assignment below overwrites the whole page, so the kind set in the constructor is put
    // aside and restored; the content's own kind has no effect.
    const TPrintPageKind kind = page_.Kind;
    page_ = content;
    page_.Kind = kind;
    // An appointment already in the content is dropped: only the event passed here can supply one,
    // and a null or unscheduled event leaves the page without appointment boxes.
    page_.Appointment.reset();
    if (event && IsEventScheduled(*event)) {
        // Stands in for the installers when there is no scheduling data module, so a page can
        // still be filled without one.
        const hvEmployeeArray none;
        page_.Appointment =
            PrintedAppointmentOf(*event, SchedulingData ? SchedulingData->GetAppointmentInstallers() : none,
                                 salesRepName, EventLabels(), {ShortDate, LongTime});
    }
}

} // namespace torvane
