/*
 * Turns product and document rows into grid cells and draws the icon column and preview line of
 * such grids. The models only map a row and column to a value, while the delegate asks its grid
 * for focus, preview text and preview height each time it measures or paints.
 */
#include "BrowseGridModels.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "app/kit/AppHelp.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kFocusedCategoryImage = 38;

QVariant DateValue(TDateTime value) { return TGridTableModel::DateValueOf(value); }

} // namespace

// --- products -----------------------------------------------------------------------

TProductsModel::TProductsModel(QObject* parent)
    : TBrowseRowsModel({"Name", "Type", "Manufacturer", "Date Created", "Date Updated", "Description"}, kProductImage,
                       parent) {}

// The cases must agree with the order of the captions in the constructor. An unknown column gives
// an empty value, which shows as a blank cell.
QVariant TProductsModel::Cell(const TProductRow& row, int column) const {
    switch (column) {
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

// --- documents ----------------------------------------------------------------------

TDocumentsModel::TDocumentsModel(QObject* parent)
    : TBrowseRowsModel({"Name", "Type", "Date Created", "Date Modified"}, kDocumentImage, parent) {}

QVariant TDocumentsModel::Cell(const TDocumentRow& row, int column) const {
    switch (column) {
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

// --- drawing ------------------------------------------------------------------------

TBrowseCellDelegate::TBrowseCellDelegate(TGridView* grid, int nameColumn) : TImageCellDelegate(grid, nameColumn) {}

QSize TBrowseCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The row is at least as high as the icon with its margins, and the preview line is added
    // after that so it has room of its own. With an icon of 16 and a top of 1 the minimum would be
    // 16 + 2 + 2 = 20; a preview of 15 would make it 35.
    size.setHeight(std::max(size.height(), kIconSize + 2 * kIconTop + 2));
    if (Grid()->HasPreviewLine(index))
        size.setHeight(size.height() + Grid()->PreviewLineHeight());
    return size;
}

void TBrowseCellDelegate::PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const QModelIndex current = Grid()->currentIndex();
    // Row numbers start again under each parent, so the parent is compared too. The column is not:
    // focus in any cell marks the whole row.
    const bool focused = current.isValid() && current.row() == index.row() && current.parent() == index.parent();
    int image = index.data(kImageRole).toInt();
    if (image == TProductsModel::kCategoryImage && focused)
        image = kFocusedCategoryImage;
    PaintImageCell(painter, option, index, image);
}

void TBrowseCellDelegate::PaintPreview(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                       bool selected) const {
    const QString text = CellText(Grid()->PreviewText(index));
    // While a search is on, its matches are highlighted; otherwise text too long for the cell ends
    // in an ellipsis.
    if (!SearchText().empty())
        DrawHighlightedText(Grid(), painter, selected, rect, SearchText(), S(text));
    else
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    // The pen is put back afterwards, so the separator's colour does not carry over into later
    // drawing. The line lies 2 pixels right of the text's rectangle.
    painter.save();
    painter.setPen(Grid()->palette().color(QPalette::Dark));
    const int right = rect.right() + 2;
    painter.drawLine(right, rect.top(), right, rect.bottom());
    painter.restore();
}

} // namespace torvane
