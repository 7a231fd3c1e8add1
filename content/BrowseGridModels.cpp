#include "BrowseGridModels.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPainter>
#include <cmath>

#include "app/kit/AppHelp.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kIconLeft = 2;
constexpr int kIconTop = 1;
constexpr int kIconGap = 4;
constexpr int kIconSize = 16;
constexpr int kFocusedCategoryImage = 38;

QVariant DateValue(TDateTime value) {
    if (value == 0)
        return {};
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.addMSecs(static_cast<qint64>(std::llround(value * 86400000.0)));
}

template <class TRows> bool HasRow(const TRows* rows, const QModelIndex& index) {
    return rows && index.isValid() && index.row() < static_cast<int>(rows->Rows.size());
}

} // namespace

// --- products -----------------------------------------------------------------------

void TProductsModel::SetRows(const TProductRows* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int TProductsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->Rows.size());
}

int TProductsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TProductsModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(rows_, index))
        return {};
    const TProductRow& row = rows_->Rows[static_cast<std::size_t>(index.row())];
    if (role == kBrowseImageRole && index.column() == NameColumn)
        return row.Category ? kCategoryImage : kProductImage;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return Q(row.Name);
    case TypeColumn:
        return Q(row.Type);
    case ManufacturerColumn:
        return Q(row.Manufacturer);
    case CreatedColumn:
        return DateValue(row.Created);
    case UpdatedColumn:
        return DateValue(row.Updated);
    case DescriptionColumn:
        return Q(row.Description);
    default:
        return {};
    }
}

QVariant TProductsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kCaptions[] = {"Name",         "Type",         "Manufacturer",
                                            "Date Created", "Date Updated", "Description"};
    return section >= 0 && section < ColumnCount ? QVariant(kCaptions[section]) : QVariant();
}

// --- documents ----------------------------------------------------------------------

void TDocumentsModel::SetRows(const TDocumentRows* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int TDocumentsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->Rows.size());
}

int TDocumentsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TDocumentsModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(rows_, index))
        return {};
    const TDocumentRow& row = rows_->Rows[static_cast<std::size_t>(index.row())];
    if (role == kBrowseImageRole && index.column() == NameColumn)
        return row.Category ? kCategoryImage : kDocumentImage;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return Q(row.Name);
    case TypeColumn:
        return Q(row.Type);
    case CreatedColumn:
        return DateValue(row.Created);
    case UpdatedColumn:
        return DateValue(row.Modified);
    default:
        return {};
    }
}

QVariant TDocumentsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kCaptions[] = {"Name", "Type", "Date Created", "Date Modified"};
    return section >= 0 && section < ColumnCount ? QVariant(kCaptions[section]) : QVariant();
}

// --- drawing ------------------------------------------------------------------------

TBrowseCellDelegate::TBrowseCellDelegate(TGridView* grid, int nameColumn)
    : QStyledItemDelegate(grid), grid_(grid), nameColumn_(nameColumn) {}

QSize TBrowseCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), kIconSize + 2 * kIconTop + 2));
    if (grid_->HasPreviewLine(index))
        size.setHeight(size.height() + grid_->PreviewLineHeight());
    return size;
}

bool TBrowseCellDelegate::IsLastVisibleColumn(int column) const {
    QHeaderView* header = grid_->header();
    int lastVisual = header->count() - 1;
    while (lastVisual >= 0 && header->isSectionHidden(header->logicalIndex(lastVisual)))
        --lastVisual;
    return lastVisual >= 0 && header->logicalIndex(lastVisual) == column;
}

void TBrowseCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() == nameColumn_)
        PaintNameCell(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    if (IsLastVisibleColumn(index.column())) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Dark));
        painter->drawLine(option.rect.right(), option.rect.top(), option.rect.right(), option.rect.bottom());
        painter->restore();
    }
}

void TBrowseCellDelegate::PaintNameCell(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    if (QStyle* style = widget ? widget->style() : nullptr)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = grid_->currentIndex().isValid() && grid_->currentIndex().row() == index.row() &&
                         grid_->currentIndex().parent() == index.parent();
    int image = index.data(kBrowseImageRole).toInt();
    if (image == TProductsModel::kCategoryImage && focused)
        image = kFocusedCategoryImage;
    painter->drawPixmap(option.rect.left() + kIconLeft, option.rect.top() + kIconTop,
                        MainWindowImage(image, kIconSize));

    const int left = option.rect.left() + kIconLeft + kIconSize + kIconGap;
    const QRect textRect(left, option.rect.top(), option.rect.right() - left, kIconSize + 2 * kIconTop);
    const std::string text = S(index.data(Qt::DisplayRole).toString());
    painter->save();
    if (!searchText_.empty()) {
        DrawHighlightedText(grid_, *painter, selected, textRect, searchText_, text);
    } else {
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(Q(text), Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

void TBrowseCellDelegate::PaintPreview(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                       bool selected) const {
    const QString text = grid_->PreviewText(index);
    if (!searchText_.empty())
        DrawHighlightedText(grid_, painter, selected, rect, searchText_, S(text));
    else
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    painter.save();
    painter.setPen(grid_->palette().color(QPalette::Dark));
    const int right = rect.right() + 2;
    painter.drawLine(right, rect.top(), right, rect.bottom());
    painter.restore();
}

} // namespace torvane
