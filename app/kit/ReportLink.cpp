/*
 * Fills a text document with the body of a report, either a grid turned into an HTML table or a
 * given text. For a grid, BuildDocument collects the visible columns, and AppendRows and
 * AppendGroup call each other to walk the model's tree, adding rows to one string that is inserted
 * at the document's end. Cell texts, captions and previews are escaped on the way, so they print
 * as typed. The grid is read while the document is built, so the result shows its state at that
 * moment.
 */
#include "ReportLink.h"

#include <QHeaderView>
#include <QTextCursor>
#include <QTextDocument>

#include "app/kit/GridView.h"
#include "platform/Registry.h"

namespace torvane {

TReportLink::TReportLink(std::string name) : name_(std::move(name)) {}

TReportLink::~TReportLink() = default;

// A link without settings of its own inherits these empty versions.
void TReportLink::LoadSettings(TRegistry&) {}

void TReportLink::SaveSettings(TRegistry&) const {}

// --- Grid --------------------------------------------------------------------

TGridReportLink::TGridReportLink(std::string name, TGridView* grid) : TReportLink(std::move(name)) {
    SetComponent(grid);
}

// Null once the grid has been destroyed, or when the component set is no TGridView, so callers
// must test it.
TGridView* TGridReportLink::Grid() const { return qobject_cast<TGridView*>(Component()); }

namespace {

// Attributes go into the tag unescaped and must begin with a space. Both texts are filled in by
// one arg() call, so a "%1" inside a cell's text is not taken for a placeholder.
QString Cell(const QString& text, const QString& attributes = QString()) {
    return QStringLiteral("<td%1>%2</td>").arg(attributes, text.toHtmlEscaped());
}

void AppendRows(const TGridView& grid, const QModelIndex& parent, const std::vector<int>& columns, int depth,
                QString& html);

// A group row, its rows and, when the grid has them, its group footer.
void AppendGroup(const TGridView& grid, const QModelIndex& first, const std::vector<int>& columns, int depth,
                 QString& html) {
    // A group row's caption may sit in any column: the first shown that has
    // one, else the model's first (a hidden grouped column holds the bare
    // value there).
    QString caption;
    for (auto column = columns.begin(); caption.isEmpty() && column != columns.end(); ++column)
        caption = grid.DisplayText(first.siblingAtColumn(*column));
    if (caption.isEmpty())
        caption = grid.DisplayText(first);
    // The caption is filled in last, so a percent sign and digit in it cannot be taken for a
    // placeholder by a later arg(). The indent is 4 pixels plus 16 for each level: 4 at depth 0,
    // 36 at depth 2.
    html += QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-left:%2px\"><b>%3</b></td></tr>")
                .arg(columns.size())
                .arg(4 + depth * 16)
                .arg(caption.toHtmlEscaped());
    // The group's rows go one level deeper; its footer follows them, after any nested groups.
    AppendRows(grid, first, columns, depth + 1, html);
    if (grid.GroupFooterVisible()) {
        html += QStringLiteral("<tr>");
        for (int column : columns)
            html += Cell(grid.GroupFooterText(first, column), QStringLiteral(" align=\"right\""));
        html += QStringLiteral("</tr>");
    }
}

void AppendRows(const TGridView& grid, const QModelIndex& parent, const std::vector<int>& columns, int depth,
                QString& html) {
    const QAbstractItemModel* model = grid.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex first = model->index(row, 0, parent);
        // Having children is what marks a group row; a row without them is printed as data.
        if (model->hasChildren(first)) {
            AppendGroup(grid, first, columns, depth, html);
            continue;
        }
        html += QStringLiteral("<tr>");
        bool firstColumn = true;
        for (int column : columns) {
            const QModelIndex index = model->index(row, column, parent);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            QString attributes;
            if (alignment.isValid() && (alignment.toInt() & Qt::AlignRight))
                attributes = QStringLiteral(" align=\"right\"");
            // Only the first shown column is indented, so the other columns stay aligned across
            // levels.
            if (firstColumn && depth > 0)
                attributes += QStringLiteral(" style=\"padding-left:%1px\"").arg(4 + depth * 16);
            html += Cell(grid.DisplayText(index), attributes);
            firstColumn = false;
        }
        html += QStringLiteral("</tr>");
        // The preview line under its row, as the grid shows it.
        if (const QString preview = grid.PreviewText(first); !preview.trimmed().isEmpty())
            html += QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-left:%2px; color:#808080\">%3</td></tr>")
                        .arg(columns.size())
                        .arg(4 + depth * 16)
                        .arg(preview.toHtmlEscaped());
    }
}

} // namespace

void TGridReportLink::BuildDocument(QTextDocument& document) const {
    TGridView* grid = Grid();
    if (!grid || !grid->model())
        return;
    const QHeaderView* header = grid->header();
    std::vector<int> columns;
    int total = 0;
    // Walks the columns in the order seen on screen, which differs from the model's after the user
    // moves one. The list holds logical indexes, as the model and the grid's texts need them, and
    // total sums the visible widths only.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            columns.push_back(logical);
            total += header->sectionSize(logical);
        }
    }
    if (columns.empty())
        return;
    // The tag is left without its closing bracket, so a page break style can still be added for
    // each table.
    const QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"%1")
                              .arg(AutoWidth ? QStringLiteral(" width=\"100%\"") : QString());
    QString head = QStringLiteral("<thead><tr>");
    for (int column : columns) {
        QString attributes = QStringLiteral(" bgcolor=\"#e6e6e6\"");
        // Widths on screen become whole percentages, rounded down: 50 of 150 gives 33.
        if (AutoWidth && total > 0)
            attributes += QStringLiteral(" width=\"%1%\"").arg(header->sectionSize(column) * 100 / total);
        head += QStringLiteral("<th%1>%2</th>")
                    .arg(attributes, grid->model()->headerData(column, Qt::Horizontal).toString().toHtmlEscaped());
    }
    // Qt repeats the rows of a thead at the top of each page that a table runs on to.
    head += QStringLiteral("</tr></thead>");
    QString html;
    const QAbstractItemModel* model = grid->model();
    const int groups = model->rowCount();
    // The first top-level row tells whether the grid is grouped; without groups the setting has no
    // effect and one table holds all rows.
    if (PageBreakAtGroups && groups > 0 && model->hasChildren(model->index(0, 0))) {
        // One table per top-level group, each on pages of its own.
        for (int row = 0; row < groups; ++row) {
            const QModelIndex first = model->index(row, 0);
            // The first table gets no break, so the report starts right where the document's
            // present content ends.
            html += table + (row > 0 ? QStringLiteral(" style=\"page-break-before: always\">") : QStringLiteral(">"));
            html += head;
            QString rows;
            AppendGroup(*grid, first, columns, 0, rows);
            html += rows + QStringLiteral("</table>");
        }
        // The grid's footer closes the last group's page.
        if (grid->FooterVisible())
            html += table + QStringLiteral(">");
    } else {
        html += table + QStringLiteral(">") + head;
        AppendRows(*grid, QModelIndex(), columns, 0, html);
    }
    // A table is open here in both branches: the single one, or the one just opened for the footer
    // after the last group.
    if (grid->FooterVisible()) {
        html += QStringLiteral("<tr>");
        for (int column : columns)
            html += Cell(grid->FooterText(column), QStringLiteral(" align=\"right\" bgcolor=\"#f0f0f0\""));
        html += QStringLiteral("</tr>");
    }
    // With a page for each group and no footer, the last table is already closed; in the other
    // cases it is closed here. Escaped cell texts cannot end in this tag, so the test sees only
    // markup.
    if (!html.endsWith(QStringLiteral("</table>")))
        html += QStringLiteral("</table>");
    QTextCursor cursor(&document);
    // Moving to the end keeps what the document already holds, such as the title, ahead of the
    // body.
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(html);
}

// --- Text --------------------------------------------------------------------

TTextReportLink::TTextReportLink(std::string name, TReportLinkKind kind) : TReportLink(std::move(name)), kind_(kind) {}

void TTextReportLink::BuildDocument(QTextDocument& document) const {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // Html decides how the same bytes are read: as plain text, "<b>" prints as these three
    // characters, while as HTML it turns on bold.
    if (Html)
        cursor.insertHtml(QString::fromUtf8(Text));
    else
        cursor.insertText(QString::fromUtf8(Text));
}

} // namespace torvane
