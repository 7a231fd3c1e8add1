/*
 * Builds a report from the grids as they stand in the frame, so hidden columns and current widths
 * carry over. BuildDocument joins the HTML of the groups that are not hidden, and GroupHtml makes
 * each from the grid's model (texts) and view (widths).
 */
#include "TabularReportLink.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextDocument>

#include "app/kit/GridView.h"
#include "guide/fTabularGroup.h"
#include "guide/fTabularInfo.h"

namespace torvane {

namespace {

// The text is escaped and filled in last, so a "%1" inside it is not taken for a placeholder by a
// later arg call.
QString Cell(const QString& text, int width, bool header) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    return QStringLiteral("<%1 width=\"%2\" align=\"left\">%3</%1>").arg(tag).arg(width).arg(text.toHtmlEscaped());
}

QString GroupHtml(const TTabularGroupFrame& group) {
    const TGridView* grid = group.TabularGrid();
    const QAbstractItemModel* view = grid->model();
    // One list serves the header and the records, which keeps their cells aligned.
    std::vector<int> columns;
    for (int column = TTabularGroupFrame::kCaptionColumn; column < view->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            columns.push_back(column);
    QString html =
        QStringLiteral("<p><b>%1</b></p>").arg(QString::fromStdString(group.Layout().Caption).toHtmlEscaped());
    html +=
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"%1\"><tr>").arg(grid->width());
    for (int column : columns)
        html += Cell(view->headerData(column, Qt::Horizontal).toString(), grid->columnWidth(column), true);
    html += QStringLiteral("</tr>");
    for (int record = 0; record < view->rowCount(); ++record) {
        html += QStringLiteral("<tr>");
        for (int column : columns)
            html += Cell(view->index(record, column).data().toString(), grid->columnWidth(column), false);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

void TTabularReportLink::BuildDocument(QTextDocument& document) const {
    // Any other component, or none, leaves the document unchanged.
    const auto* frame = qobject_cast<const TTabularInfoFrame*>(Component());
    if (!frame)
        return;
    QString html;
    // isHidden asks about the group itself, so groups are still printed while the frame is off
    // screen.
    for (const TTabularGroupFrame* group : frame->GroupFrames())
        if (!group->isHidden())
            html += GroupHtml(*group);
    // Inserting at the end keeps what the document already holds in front.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(html);
}

} // namespace torvane
