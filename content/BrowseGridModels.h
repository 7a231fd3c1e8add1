#pragma once
// The grid models of the product and document browse pages: one row per
// record of the rows the page built (subcategories first, then products or
// documents), in that order, so a row's number is its record index whatever
// the grid's sorting. The cell delegate draws the Name column with its
// picture and the search hits, and closes the last visible column with a
// line at its right edge.
#include "app/kit/GridTableModel.h"
#include "app/kit/ImageCellDelegate.h"
#include "content/core/uDocumentBrowse.h"
#include "content/core/uProductBrowse.h"

namespace torvane {

class TGridView;

// The rows of a browse page (TBrowseRows of the page, kept by the page; the
// model holds a pointer to them), the Name column (0) with the picture of
// a subcategory or of an item.
template <class TRow> class TBrowseRowsModel : public TGridTableModel {
public:
    static constexpr int kCategoryImage = 37;

    void SetRows(const TBrowseRows<TRow>* rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    const TBrowseRows<TRow>* Rows() const { return rows_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index))
            return {};
        const TRow& row = rows_->Rows[static_cast<std::size_t>(index.row())];
        if (role == kImageRole && index.column() == 0)
            return row.Category ? kCategoryImage : itemImage_;
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return Cell(row, index.column());
    }

protected:
    TBrowseRowsModel(std::vector<const char*> captions, int itemImage, QObject* parent)
        : TGridTableModel(std::move(captions), parent), itemImage_(itemImage) {}
    int RowCount() const override { return rows_ ? static_cast<int>(rows_->Rows.size()) : 0; }
    // The shown value of a column of the row.
    virtual QVariant Cell(const TRow& row, int column) const = 0;

private:
    const TBrowseRows<TRow>* rows_ = nullptr;
    int itemImage_;
};

class TProductsModel : public TBrowseRowsModel<TProductRow> {
    Q_OBJECT
public:
    enum TColumn {
        NameColumn,
        TypeColumn,
        ManufacturerColumn,
        CreatedColumn,
        UpdatedColumn,
        DescriptionColumn,
        ColumnCount
    };
    static constexpr int kProductImage = 45;

    explicit TProductsModel(QObject* parent = nullptr);

protected:
    QVariant Cell(const TProductRow& row, int column) const override;
};

class TDocumentsModel : public TBrowseRowsModel<TDocumentRow> {
    Q_OBJECT
public:
    enum TColumn { NameColumn, TypeColumn, CreatedColumn, UpdatedColumn, ColumnCount };
    static constexpr int kDocumentImage = 35;

    explicit TDocumentsModel(QObject* parent = nullptr);

protected:
    QVariant Cell(const TDocumentRow& row, int column) const override;
};

// The image cell on the Name column, its folder picture open (38) on the
// focused row, and the products' preview line under a row.
class TBrowseCellDelegate : public TImageCellDelegate {
    Q_OBJECT
public:
    TBrowseCellDelegate(TGridView* grid, int nameColumn);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The preview line of a row: its text, search hits highlighted, and the
    // line at its right edge.
    void PaintPreview(QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected) const;

protected:
    void PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace torvane
