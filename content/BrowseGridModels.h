#pragma once
// The grid models of the product and document browse pages: one row per
// record of the rows the page built (subcategories first, then products or
// documents), in that order, so a row's number is its record index whatever
// the grid's sorting. The cell delegate draws the Name column with its
// picture and the search hits, and closes the last visible column with a
// line at its right edge.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <string>

#include "content/core/uDocumentBrowse.h"
#include "content/core/uProductBrowse.h"

namespace torvane {

class TGridView;

// The role of the picture drawn before the Name column's text.
inline constexpr int kBrowseImageRole = Qt::UserRole + 1;

class TProductsModel : public QAbstractTableModel {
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
    static constexpr int kCategoryImage = 37;
    static constexpr int kProductImage = 45;

    using QAbstractTableModel::QAbstractTableModel;
    // The rows live in the page; the model keeps a pointer to them.
    void SetRows(const TProductRows* rows);
    const TProductRows* Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TProductRows* rows_ = nullptr;
};

class TDocumentsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { NameColumn, TypeColumn, CreatedColumn, UpdatedColumn, ColumnCount };
    static constexpr int kCategoryImage = 37;
    static constexpr int kDocumentImage = 35;

    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(const TDocumentRows* rows);
    const TDocumentRows* Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TDocumentRows* rows_ = nullptr;
};

// Name column: a 16-pixel picture (the open folder 38 in place of 37 on
// the focused row) 2 pixels from the left and 1 below the top, the text 4
// pixels after it with an end ellipsis, search hits highlighted.
class TBrowseCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TBrowseCellDelegate(TGridView* grid, int nameColumn);
    void SetSearchText(const std::string& text) { searchText_ = text; }
    const std::string& SearchText() const { return searchText_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The preview line of a row: its text, search hits highlighted, and the
    // line at its right edge.
    void PaintPreview(QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected) const;

private:
    void PaintNameCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    bool IsLastVisibleColumn(int column) const;

    TGridView* grid_;
    int nameColumn_;
    std::string searchText_;
};

} // namespace torvane
