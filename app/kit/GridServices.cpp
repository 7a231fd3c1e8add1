/*
 * Saves and restores how a user arranged a grid, draws cell text with search hits coloured, and
 * supplies grids with watermark pictures. LoadGridLayout passes its checks and then applies a view
 * file and a filter file; SaveGridLayout rewrites both and records the revision that the next load
 * compares. Both files identify columns by caption, so readers and writers must agree on
 * ColumnKey. For highlighting, the delegate picks the search text, the style paints the cell
 * without its text, and the split runs are drawn over it.
 */
#include "GridServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>

#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/TaskDialog.h"
#include "platform/FileRead.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr std::size_t kMaxFilterFileSize = 1024 * 1024;

QString ColumnKey(const TGridView& view, int column) {
    return view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int FindColumn(const TGridView& view, const QString& key) {
    const int columns = view.model()->columnCount();
    for (int column = 0; column < columns; ++column)
        if (ColumnKey(view, column) == key)
            return column;
    return -1;
}

// A grid's name becomes part of two file names: it must be a plain name.
bool UsableName(const std::string& name) { return !name.empty() && IsValidFileName(name + "View.dat"); }

void ReadViewFile(TGridView& view, const QString& fileName) {
    QSettings file(fileName, QSettings::IniFormat);
    QHeaderView* header = view.header();
    // The clamp bounds the loop whatever number the file holds: 5000000 becomes 1000, and a
    // negative or unreadable count becomes 0, which restores no columns.
    const int count = std::clamp(file.value(QStringLiteral("View/Columns"), 0).toInt(), 0, 1000);
    int visual = 0;
    for (int i = 0; i < count; ++i) {
        file.beginGroup(QStringLiteral("Column%1").arg(i));
        const int column = FindColumn(view, file.value(QStringLiteral("Key")).toString());
        if (column >= 0) {
            // Columns are placed from left to right. With A, B, C on screen and C, A, B stored, C
            // moves from 2 to 0, and A and B then already stand at 1 and 2. The target advances
            // only for captions that were found, so unknown ones leave no gap, and the min keeps
            // it a legal position when the file repeats a caption.
            header->moveSection(header->visualIndex(column), std::min(visual++, header->count() - 1));
            const int width = file.value(QStringLiteral("Width"), -1).toInt();
            // A hidden section reports size 0, so a column saved while hidden has Width 0;
            // skipping it leaves the column its present width for when it is shown again.
            if (width > 0 && width < 100000)
                view.setColumnWidth(column, width);
            view.setColumnHidden(column, file.value(QStringLiteral("Hidden"), false).toBool());
            const int summary = file.value(QStringLiteral("Summary"), -1).toInt();
            // The file holds the enumerator's number, so None must stay first and Average last,
            // and reordering TSummaryKind would change the meaning of stored layouts.
            if (summary >= static_cast<int>(TSummaryKind::None) && summary <= static_cast<int>(TSummaryKind::Average))
                view.SetFooterSummary(column, static_cast<TSummaryKind>(summary));
        }
        file.endGroup();
    }
    if (file.contains(QStringLiteral("View/FooterVisible")))
        view.SetFooterVisible(file.value(QStringLiteral("View/FooterVisible")).toBool());
    const QString sortKey = file.value(QStringLiteral("View/SortColumn")).toString();
    if (!sortKey.isEmpty() && view.isSortingEnabled()) {
        const int column = FindColumn(view, sortKey);
        if (column >= 0)
            view.sortByColumn(column, file.value(QStringLiteral("View/SortOrder"), 0).toInt() == 1
                                          ? Qt::DescendingOrder
                                          : Qt::AscendingOrder);
    }
}

bool WriteViewFile(const TGridView& view, const QString& fileName) {
    QSettings file(fileName, QSettings::IniFormat);
    const QHeaderView* header = view.header();
    file.setValue(QStringLiteral("View/Columns"), header->count());
    // Groups are numbered by screen position, not model column, because ReadViewFile rebuilds the
    // order by taking them in ascending number.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        file.beginGroup(QStringLiteral("Column%1").arg(visual));
        file.setValue(QStringLiteral("Key"), ColumnKey(view, column));
        file.setValue(QStringLiteral("Width"), header->sectionSize(column));
        file.setValue(QStringLiteral("Hidden"), header->isSectionHidden(column));
        file.setValue(QStringLiteral("Summary"), static_cast<int>(view.FooterSummary(column)));
        file.endGroup();
    }
    file.setValue(QStringLiteral("View/FooterVisible"), view.FooterVisible());
    const int sorted = header->sortIndicatorSection();
    file.setValue(QStringLiteral("View/SortColumn"),
                  sorted >= 0 && sorted < header->count() ? ColumnKey(view, sorted) : QString());
    file.setValue(QStringLiteral("View/SortOrder"), header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
    // QSettings holds changes in memory, so status() can report a failed write only after sync()
    // has forced it to disk.
    file.sync();
    return file.status() == QSettings::NoError;
}

void ReadFilterFile(TGridView& view, const QString& fileName) {
    // A file that is not one the grid wrote (missing, too large, a pipe or a
    // link) keeps the view unfiltered.
    const TFileRead file = ReadFileWithin(S(fileName), kMaxFilterFileSize);
    if (!file.Read())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(file.Bytes));
    if (!document.isObject())
        return;
    // Old filters are cleared only after the document has parsed as an object, so unusable content
    // changes nothing.
    view.Proxy()->ClearFilters();
    for (const QJsonValue& entry : document.object().value(QStringLiteral("Filters")).toArray()) {
        const QJsonObject filter = entry.toObject();
        const int column = FindColumn(view, filter.value(QStringLiteral("Column")).toString());
        if (column < 0)
            continue;
        QStringList values;
        for (const QJsonValue& value : filter.value(QStringLiteral("Values")).toArray())
            values << value.toString();
        view.Proxy()->SetColumnFilter(column, values);
    }
}

bool WriteFilterFile(const TGridView& view, const QString& fileName) {
    QJsonArray filters;
    for (const auto& [column, values] : view.Proxy()->ColumnFilters())
        filters.append(
            QJsonObject{{"Column", ColumnKey(view, column)}, {"Values", QJsonArray::fromStringList(values)}});
    const QJsonObject root{{"Format", "Torvane grid filter"}, {"Filters", filters}};
    // QSaveFile puts its temporary file under the final name only in commit(), so a failed write
    // leaves no partial filter file there.
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(root).toJson()) >= 0 && file.commit();
}

} // namespace

// --- Highlighting ------------------------------------------------------------

std::vector<THighlightRun> SplitHighlightedText(const std::string& searchText, const std::string& cellText) {
    std::vector<THighlightRun> runs;
    if (searchText.empty()) {
        if (!cellText.empty())
            runs.push_back({cellText, false});
        return runs;
    }
    // Matching runs on upper-cased copies while the runs are cut from cellText by the same
    // offsets, so the conversion must keep each byte in its place.
    const std::string search = UpperCaseAscii(searchText);
    const std::string cell = UpperCaseAscii(cellText);
    std::size_t start = 0;
    // Each search resumes behind the previous hit, so hits never overlap. Searching "an" in
    // "Banana" hits at 1 and 3 and gives "B", "an", "an", "a": touching hits stay separate runs.
    for (std::size_t hit = cell.find(search); hit != std::string::npos; hit = cell.find(search, start)) {
        if (hit > start)
            runs.push_back({cellText.substr(start, hit - start), false});
        runs.push_back({cellText.substr(hit, search.size()), true});
        start = hit + search.size();
    }
    if (start < cellText.size())
        runs.push_back({cellText.substr(start), false});
    return runs;
}

THighlightColors HighlightColors(const QPalette& palette, bool selected, bool gridFocused) {
    THighlightColors colors;
    colors.Normal = selected && gridFocused ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (!selected)
        colors.Hit = QColor(0x00, 0x00, 0xFF);
    else if (gridFocused)
        colors.Hit = QColor(0xFF, 0xFF, 0x00);
    else
        colors.Hit = palette.color(QPalette::ToolTipBase);
    return colors;
}

void DrawHighlightedText(TGridView* view, QPainter& canvas, bool selected, const QRect& rect,
                         const std::string& searchText, const std::string& cellText) {
    const QPalette palette = view ? view->palette() : QApplication::palette();
    const bool focused = view && view->hasFocus();
    const THighlightColors colors = HighlightColors(palette, selected, focused);
    const QFontMetrics metrics(canvas.font());
    QRect area = rect;
    canvas.save();
    // Text that does not fit is cut at the cell's edge here, and intersecting keeps whatever clip
    // the caller had set.
    canvas.setClipRect(rect, Qt::IntersectClip);
    for (const THighlightRun& run : SplitHighlightedText(searchText, S(CellText(Q(cellText))))) {
        const QString text = Q(run.Text);
        canvas.setPen(run.Hit ? colors.Hit : colors.Normal);
        canvas.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        area.setLeft(area.left() + metrics.horizontalAdvance(text));
    }
    canvas.restore();
}

void DrawWatermark(const QPixmap& graphic, QImage& bitmap, int bottomMargin, int rightMargin,
                   const QColor& windowColor) {
    if (graphic.isNull() || bitmap.isNull())
        return;
    bitmap.fill(windowColor);
    QPainter painter(&bitmap);
    // Size in device-independent pixels: a 200 by 100 picture with ratio 2 counts as 100 by 50, so
    // in a 400 by 300 bitmap with margins of 10 it starts at 290, 240.
    const QSize size = graphic.deviceIndependentSize().toSize();
    painter.drawPixmap(bitmap.width() - rightMargin - size.width(), bitmap.height() - bottomMargin - size.height(),
                       graphic);
}

void PaintHighlightedCell(TGridView* view, QPainter& painter, QStyleOptionViewItem item,
                          const std::string& searchText) {
    // The text is taken out of the local option copy so that the style draws only the rest of the
    // cell; left in, it would show beneath the highlighted runs.
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, &painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
    painter.save();
    // DrawHighlightedText measures and draws with the painter's font, so the cell's own font has
    // to be set first.
    painter.setFont(item.font);
    DrawHighlightedText(view, painter, item.state & QStyle::State_Selected, textRect, searchText, text.toStdString());
    painter.restore();
}

THighlightDelegate::THighlightDelegate(TGridView* grid) : TCellTextDelegate(grid), grid_(grid) {}

void THighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    std::string search = searchText_;
    // The delegate's own search text applies in every column; the grid's incremental text applies
    // only in the current column, and with no current index that column is -1, which matches no
    // cell.
    if (search.empty() && grid_ && grid_->currentIndex().column() == index.column())
        search = grid_->SearchText().toStdString();
    if (search.empty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    PaintHighlightedCell(grid_, *painter, item, search);
}

// --- Services ----------------------------------------------------------------

int TImageCollection::Add(const QPixmap& picture) {
    pictures_.push_back({picture, {}});
    return Count() - 1;
}

// Gives Set and SetMade the place to write to: with 2 pictures, index 5 makes the count 6. Another
// growth can move the vector's storage, so the pointer is for immediate use only.
TImageCollection::TPicture* TImageCollection::Slot(int index) {
    if (index < 0)
        return nullptr;
    if (index >= Count())
        pictures_.resize(static_cast<std::size_t>(index) + 1);
    return &pictures_[static_cast<std::size_t>(index)];
}

void TImageCollection::Set(int index, const QPixmap& picture) {
    if (TPicture* slot = Slot(index))
        *slot = {picture, {}};
}

void TImageCollection::SetMade(int index, std::function<QPixmap()> make) {
    if (TPicture* slot = Slot(index))
        *slot = {QPixmap(), std::move(make)};
}

QPixmap TImageCollection::Image(int index) const {
    if (index < 0 || index >= Count())
        return QPixmap();
    TPicture& slot = pictures_[static_cast<std::size_t>(index)];
    // The first request runs the maker and keeps its picture, even a null one; clearing Make stops
    // a second run and frees what it captured. The maker must not add to this collection, since
    // slot refers into the vector while it runs.
    if (slot.Make) {
        slot.Picture = slot.Make();
        slot.Make = nullptr;
    }
    return slot.Picture;
}

TGridServices::TGridServices(TkbxSettings& settings, std::string appDataFolder)
    : settings_(settings), appDataFolder_(std::move(appDataFolder)) {}

TGridServices::~TGridServices() = default;

void TGridServices::LoadGridLayout(TGridView* view, const std::string& name, const std::string& displayName,
                                   const std::string& revision, const std::string& revisionKey) {
    if (defaultsRestored_ || !settings_.ReadBool("AdvancedGrids", false))
        return;
    if (!view || !view->model() || !UsableName(name))
        return;
    // Without a stored revision the layout loads. With "3" stored and "4" passed, the message
    // appears and both files are ignored; nothing is written here, so it appears again on later
    // loads until SaveGridLayout stores "4".
    if (!revisionKey.empty()) {
        const std::string stored = settings_.ReadString(revisionKey, "");
        if (!stored.empty() && !SameTextAscii(stored, revision)) {
            ShowInformation(Format(kGridResetMessage, LowerCaseAscii(displayName).c_str()), view->window());
            return;
        }
    }
    const QString viewFile = Q(GridViewsFolder() + name + "View.dat");
    const QString filterFile = Q(GridViewsFolder() + name + "Filter.dat");
    if (QFile::exists(viewFile))
        ReadViewFile(*view, viewFile);
    if (QFile::exists(filterFile))
        ReadFilterFile(*view, filterFile);
}

bool TGridServices::SaveGridLayout(TGridView* view, const std::string& name, const std::string& revision,
                                   const std::string& revisionKey) {
    if (!view || !view->model() || !UsableName(name))
        return false;
    QDir().mkpath(Q(GridViewsFolder()));
    const QString viewFile = Q(GridViewsFolder() + name + "View.dat");
    const QString filterFile = Q(GridViewsFolder() + name + "Filter.dat");
    // QSettings keeps the keys a file already has, so without removal a grid going from 12 columns
    // to 8 would retain Column8 to Column11.
    QFile::remove(viewFile);
    QFile::remove(filterFile);
    const bool written = WriteViewFile(*view, viewFile) && WriteFilterFile(*view, filterFile);
    if (!revisionKey.empty())
        settings_.WriteString(revisionKey, revision);
    return written;
}

void TGridServices::SetGridCustomizing(TGridView* view, bool enabled) {
    if (view)
        view->SetCustomizing(enabled);
}

void TGridServices::PaintGridWatermark(TGridView* grid, int imageIndex) {
    if (grid && grid->model())
        grid->SetWatermark(images_.Image(imageIndex));
}

void TGridServices::FocusFirstDataRow(TGridView* view) {
    if (view)
        view->FocusFirstDataRow();
}

void TGridServices::ApplyGroupBoxStyle(QWidget* container, const TLookAndFeelController& look) {
    if (!container)
        return;
    const bool flat = look.Kind() == lfOffice11 && look.SkinName().empty();
    // The search reaches nested boxes at any depth, and setting the flag both ways undoes an
    // earlier flat style when the look has changed.
    for (QGroupBox* box : container->findChildren<QGroupBox*>())
        box->setFlat(flat);
}

} // namespace torvane
