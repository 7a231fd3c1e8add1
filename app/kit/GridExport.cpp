/*
 * Exports a grid's rows to a workbook, HTML, XML or comma-separated text file. The chosen name
 * decides the format and the final name, then the grid is copied into a plain table of shown texts
 * and raw values, and one writer per format works from that table. Text, HTML and XML use only the
 * shown texts, while the workbook uses the raw values to write real dates and numbers. Output goes
 * to a temporary file that takes the target's place once complete, so a failed export leaves an
 * existing file as it was. Failures are thrown as exceptions that name the target.
 */
#include "GridExport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <filesystem>
#include <vector>
#include <xlsxwriter.h>

#include "app/kit/FileDialogs.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// A static inside the function exists from the first call on, whatever the order in which other
// statics are set up. Setting the hook and asking for a file share this one object.
TGridExportFileHook& FileHook() {
    static TGridExportFileHook hook;
    return hook;
}

// Text is what the grid shows and Value is the cell's edit value. The type of Value decides how a
// workbook cell is written.
struct TExportCell {
    QString Text;
    QVariant Value;
};

// Columns, Captions and the cells of each row run in parallel: the same index means the same
// column in all three. The writers rely on this.
struct TExportTable {
    std::vector<int> Columns; // source columns, in view order
    QStringList Captions;
    std::vector<std::vector<TExportCell>> Rows;
};

// Walks the proxy model depth first, so rows keep the order of the grid. It reads the model and
// not the view, so the rows of a collapsed group are exported too.
void CollectRows(TGridView& grid, const QModelIndex& parent, const std::vector<int>& columns, TExportTable& table) {
    QAbstractItemModel* proxy = grid.Proxy();
    for (int row = 0; row < proxy->rowCount(parent); ++row) {
        const QModelIndex first = proxy->index(row, 0, parent);
        // A row with children is a group row: its children are exported and the row itself is not.
        if (proxy->hasChildren(first)) {
            CollectRows(grid, first, columns, table);
            continue;
        }
        std::vector<TExportCell> cells;
        cells.reserve(columns.size());
        for (int column : columns) {
            const QModelIndex cell = proxy->index(row, column, parent);
            // The delegate shows line breaks as line separators; files keep them.
            QString text = grid.DisplayText(cell);
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            cells.push_back({text, cell.data(Qt::EditRole)});
        }
        table.Rows.push_back(std::move(cells));
    }
}

TExportTable TableOf(TGridView& grid) {
    TExportTable table;
    QHeaderView* header = grid.header();
    // A grid grouped by a column it hides shows each row's value of it only
    // on the group row, which the file has no place for: the file leads with
    // that column, so no row loses its group.
    if (const auto* groups = qobject_cast<const TGridGroupModel*>(grid.SourceModel())) {
        const int grouped = groups->GroupColumn();
        // Only a hidden group column is added here. A shown one is picked up by the loop below and
        // would otherwise appear twice.
        if (grouped >= 0 && grouped < header->count() && header->isSectionHidden(grouped)) {
            table.Columns.push_back(grouped);
            table.Captions << grid.model()->headerData(grouped, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    }
    // Going by visual position keeps the order the user dragged the columns into, and hidden
    // columns are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        table.Columns.push_back(column);
        table.Captions << grid.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    CollectRows(grid, {}, table.Columns, table);
    return table;
}

// A text a spreadsheet would read as a formula ("=", "+", "-", "@", or a tab
// or carriage return before one) starts with an apostrophe in the text file;
// a plain number ("-12.50", "+3") stays as it is.
QString Neutralised(const QString& text) {
    // The pattern allows a sign, a dollar sign, thousands commas, decimals and a percent sign.
    // "-$1,250.00" matches and stays, while "-5+A1" does not and becomes "'-5+A1".
    static const QRegularExpression plainNumber(QStringLiteral("^[-+]?\\$?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    if (text.isEmpty() || !QStringLiteral("=+-@\t\r").contains(text.front()) || plainNumber.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text;
}

// The apostrophe has to come before the quoting so that it ends up inside the quotes: =A1,"x"
// becomes "'=A1,""x""". A field without comma, quote or line break is written bare.
QString CsvField(const QString& plain) {
    const QString text = Neutralised(plain);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The headings are the first line and go through the same quoting as the cells. Lines end in CR
// LF, while a line break inside a cell stays a bare LF within its quotes.
QByteArray TextOf(const TExportTable& table) {
    QString out;
    const auto line = [&out](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << CsvField(field);
        out += quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
    };
    line(table.Captions);
    for (const auto& row : table.Rows) {
        QStringList fields;
        for (const TExportCell& cell : row)
            fields << cell.Text;
        line(fields);
    }
    return out.toUtf8();
}

QByteArray HtmlOf(const TExportTable& table) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table "
                                 "border=\"1\" cellspacing=\"0\">\n<tr>");
    // Captions and texts are escaped, so a "<" or "&" in the data shows as itself and does not
    // become markup.
    for (const QString& caption : table.Captions)
        out += QStringLiteral("<th>") + caption.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const auto& row : table.Rows) {
        out += QStringLiteral("<tr>");
        for (const TExportCell& cell : row)
            out += QStringLiteral("<td>") + cell.Text.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body></html>\n");
    return out.toUtf8();
}

QByteArray XmlOf(const TExportTable& table) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("rows"));
    for (const auto& row : table.Rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (std::size_t at = 0; at < row.size(); ++at) {
            xml.writeStartElement(QStringLiteral("cell"));
            // The caption is an attribute and not the element's name, because a caption may hold
            // spaces, which an element name can't. The writer escapes both caption and text.
            xml.writeAttribute(QStringLiteral("column"), table.Captions[static_cast<int>(at)]);
            xml.writeCharacters(row[at].Text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// QSaveFile writes beside the target and replaces it only on commit. After a failed open or a
// short write commit is not reached, and the unfinished file is dropped with the object.
void WriteSaved(const std::string& fileName, const QByteArray& bytes) {
    QSaveFile file(Q(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(Format("Cannot write \"%s\": %s", fileName.c_str(), S(file.errorString()).c_str()));
}

void Check(lxw_error error, const std::string& fileName) {
    if (error != LXW_NO_ERROR)
        throw Exception(Format("Cannot write \"%s\": %s", fileName.c_str(), lxw_strerror(error)));
}

lxw_datetime ExcelDateOf(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    // The seconds carry the milliseconds as a fraction: 30 s and 250 ms give 30.25.
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// The characters a workbook cell holds at most.
constexpr qsizetype kMaxWorkbookCellChars = 32767;

// True for the cells WriteWorkbook writes as strings. The types listed here must match its
// branches: a type handled in one place only would be checked wrongly. An empty text writes no
// cell, so it doesn't count.
bool WrittenAsText(const TExportCell& cell) {
    const int type = cell.Value.typeId();
    return !cell.Text.isEmpty() && type != QMetaType::QDate && type != QMetaType::QDateTime &&
           type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong &&
           type != QMetaType::UInt && type != QMetaType::ULongLong;
}

qsizetype CharacterCount(const QString& text) {
    // Characters, not UTF-16 units: a pair of surrogates is one.
    qsizetype count = 0;
    // An emoji outside the basic plane takes two units; the high surrogate adds 1 and the low one
    // 0, so it counts once.
    for (qsizetype at = 0; at < text.size(); ++at)
        count += !text.at(at).isLowSurrogate();
    return count;
}

// Refuses, before anything is written, a table with a text longer than a
// workbook cell holds: the workbook would drop it.
void CheckWorkbookCells(const TExportTable& table) {
    // Throws, so the check ends at the first text that is too long, with headings looked at before
    // cells.
    const auto refuse = [](const QString& where) {
        throw Exception(Format("%s holds more than %lld characters, more than a workbook cell holds. Export it "
                               "as text, HTML or XML, which keep every character.",
                               S(where).c_str(), static_cast<long long>(kMaxWorkbookCellChars)));
    };
    for (int at = 0; at < table.Captions.size(); ++at)
        if (CharacterCount(table.Captions[at]) > kMaxWorkbookCellChars)
            refuse(QStringLiteral("The heading of column %1").arg(at + 1));
    for (std::size_t line = 0; line < table.Rows.size(); ++line)
        for (std::size_t at = 0; at < table.Rows[line].size(); ++at)
            if (const TExportCell& cell = table.Rows[line][at];
                WrittenAsText(cell) && CharacterCount(cell.Text) > kMaxWorkbookCellChars)
                // Numbered as the sheet numbers it: the headings are row 1.
                refuse(QStringLiteral("The cell in row %1 of column \"%2\"")
                           .arg(line + 2)
                           .arg(table.Captions[static_cast<int>(at)]));
}

// Writes the workbook into the temporary file's place.
void WriteWorkbook(const TExportTable& table, const TGridExportOptions& options, const std::string& path,
                   const std::string& fileName) {
    // The library writes the file in workbook_close, which also frees the workbook with its sheet
    // and formats. Nothing between here and that call should throw or return, or the workbook
    // would be left open.
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (!workbook)
        throw Exception(Format("Cannot write \"%s\".", fileName.c_str()));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "m/d/yyyy");
    lxw_format* dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "m/d/yyyy h:mm AM/PM");
    // A value the workbook refused fails the export once the file is closed.
    lxw_error refused = LXW_NO_ERROR;
    // Remembers the first error and ignores later ones. Throwing at once would skip
    // workbook_close.
    const auto Keep = [&refused](lxw_error error) {
        if (refused == LXW_NO_ERROR)
            refused = error;
    };
    std::vector<int> widths;
    for (int at = 0; at < table.Captions.size(); ++at) {
        Keep(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(at), table.Captions[at].toUtf8().constData(),
                                    bold));
        // Widths start from the headings, so a column is wide enough for its caption even when its
        // cells are short.
        widths.push_back(static_cast<int>(table.Captions[at].size()));
    }
    // Row 0 holds the headings, so the data starts at row 1.
    lxw_row_t line = 1;
    for (const auto& row : table.Rows) {
        for (std::size_t at = 0; at < row.size(); ++at) {
            const TExportCell& cell = row[at];
            const auto column = static_cast<lxw_col_t>(at);
            const QVariant& value = cell.Value;
            const int type = value.typeId();
            // The shown text decides before the value does: a number the grid shows as blank is
            // left out of the workbook too.
            if (cell.Text.isEmpty()) {
                // an empty cell stays empty
            } else if (type == QMetaType::QDate) {
                // A plain date gets midnight as its time, so the cell holds a whole day.
                lxw_datetime when = ExcelDateOf(QDateTime(value.toDate(), QTime(0, 0)));
                Keep(worksheet_write_datetime(sheet, line, column, &when, date));
            } else if (type == QMetaType::QDateTime) {
                lxw_datetime when = ExcelDateOf(value.toDateTime());
                Keep(worksheet_write_datetime(sheet, line, column, &when, dateTime));
            } else if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
                       type == QMetaType::UInt || type == QMetaType::ULongLong) {
                // MoneyColumns holds source columns, while the position in the row is the place in
                // the file. If source column 5 comes first in the grid, its position is 0 and the
                // lookup uses 5.
                const bool isMoney = options.MoneyColumns.count(table.Columns[at]) > 0;
                Keep(worksheet_write_number(sheet, line, column, value.toDouble(), isMoney ? money : nullptr));
            } else {
                Keep(worksheet_write_string(sheet, line, column, cell.Text.toUtf8().constData(), nullptr));
            }
            widths[at] = std::max(widths[at], static_cast<int>(cell.Text.size()));
        }
        ++line;
    }
    // Widths are capped so that one long text doesn't push the other columns away: 10 characters
    // give a width of 12, and 200 give 62.
    for (std::size_t at = 0; at < widths.size(); ++at)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(at), static_cast<lxw_col_t>(at),
                             std::min(widths[at], 60) + 2.0, nullptr);
    // Closing comes first because it must happen even when a cell was refused. The workbook, sheet
    // and formats must not be used after it.
    Check(workbook_close(workbook), fileName);
    Check(refused, fileName);
}

// Checks the texts, writes the workbook under a temporary name and renames it to the target.
// Leaving by an exception before the last line removes the temporary file, as its object still
// owns it.
void ExportWorkbook(const TExportTable& table, const TGridExportOptions& options, const std::string& fileName) {
    CheckWorkbookCells(table);
    // A unique name beside the target, so the rename stays on one file system.
    QTemporaryFile temporary(QFileInfo(Q(fileName)).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    if (!temporary.open())
        throw Exception(Format("Cannot write \"%s\": %s", fileName.c_str(), S(temporary.errorString()).c_str()));
    const std::string path = S(temporary.fileName());
    // Closing frees the file for the library to open by name. The file itself stays until the
    // object is destroyed.
    temporary.close();
    // The library writes to the temporary path, but error messages name the file the user chose.
    WriteWorkbook(table, options, path, fileName);
    std::error_code error;
    // Replaces an existing target. The error code overload is used so that a failure becomes the
    // same kind of message as the others.
    std::filesystem::rename(path, fileName, error);
    if (error)
        throw Exception(Format("Cannot write \"%s\": %s", fileName.c_str(), error.message().c_str()));
    // After the rename the file belongs to the user, and the object must no longer try to remove
    // it.
    temporary.setAutoRemove(false);
}

} // namespace

// Picks the format from the suffix in any letter case and puts that format's own extension in its
// place. "report.xls" becomes "report.xlsx" and "report.csv" becomes "report.txt", as a suffix not
// listed here means text.
TGridExportTarget GridExportTargetOf(const std::string& chosenFileName) {
    const QFileInfo info(Q(chosenFileName));
    const QString suffix = info.suffix().toLower();
    // Only the last suffix is cut: "report.v2.html" keeps "report.v2". A bare name gets the path
    // ".", and cleanPath takes the leading "./" off again.
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const auto named = [&](TGridExportFormat format, const char* extension) {
        return TGridExportTarget{format, S(QDir::cleanPath(stem + QLatin1Char('.') + QLatin1String(extension)))};
    };
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx"))
        return named(TGridExportFormat::Workbook, "xlsx");
    if (suffix == QLatin1String("html"))
        return named(TGridExportFormat::Html, "html");
    if (suffix == QLatin1String("xml"))
        return named(TGridExportFormat::Xml, "xml");
    // Without a suffix there is nothing to replace, so ".txt" is added to the whole name.
    if (info.suffix().isEmpty())
        return {TGridExportFormat::Text, S(QDir::cleanPath(Q(chosenFileName))) + ".txt"};
    return named(TGridExportFormat::Text, "txt");
}

void ExportGrid(TGridView& grid, const TGridExportTarget& target, const TGridExportOptions& options) {
    // The table is complete before a file is touched, so the writers no longer depend on the grid.
    const TExportTable table = TableOf(grid);
    switch (target.Format) {
    case TGridExportFormat::Workbook:
        ExportWorkbook(table, options, target.FileName);
        return;
    case TGridExportFormat::Html:
        WriteSaved(target.FileName, HtmlOf(table));
        return;
    case TGridExportFormat::Xml:
        WriteSaved(target.FileName, XmlOf(table));
        return;
    case TGridExportFormat::Text:
        WriteSaved(target.FileName, TextOf(table));
        return;
    }
}

bool ExportGridToChosenFile(QWidget* parent, TGridView& grid, const TGridExportOptions& options) {
    std::string chosen;
    // A hook, when set, stands in for the dialog. An empty answer from it means the same as a
    // cancelled dialog.
    if (FileHook()) {
        chosen = FileHook()();
    } else {
        QFileDialog dialog(parent, QStringLiteral("Export report to file"), StartFolder({}));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        dialog.setNameFilters({QStringLiteral("Excel Spreadsheet (*.xlsx *.xls)"), QStringLiteral("Webpage (*.html)"),
                               QStringLiteral("XML Document (*.xml)"), QStringLiteral("Comma Delimited (*.csv)")});
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = S(dialog.selectedFiles().constFirst());
    }
    // False means that no file was chosen. A failed export does not return false: its exception
    // passes through to the caller.
    if (chosen.empty())
        return false;
    const TGridExportTarget target = GridExportTargetOf(chosen);
    ExportGrid(grid, target, options);
    // The folder stays the same, so comparing the names is enough. Someone who chose "report.csv"
    // is told that the file is "report.txt".
    if (QFileInfo(Q(target.FileName)).fileName() != QFileInfo(Q(chosen)).fileName())
        ShowInformation(Format("The report was saved as \"%s\".", S(QFileInfo(Q(target.FileName)).fileName()).c_str()),
                        parent);
    return true;
}

// The hook stays in force for later exports until another is set, and an empty one brings the file
// dialog back.
void SetGridExportFileHook(TGridExportFileHook hook) { FileHook() = std::move(hook); }

} // namespace torvane
