#pragma once
// TImageCellDelegate: the grid cell drawing the browse pages share. The image
// column shows the main window's 16-pixel image named by the row's
// kImageRole, 2 pixels from the left and 1 below the top, then the text 4
// pixels after it, left-aligned with an end ellipsis, with the search text
// highlighted while one is set. Every cell of the last visible column gets a
// line at its right edge. Other cells are drawn as the style draws them.
#include "utils/widgets/CellTextDelegate.h"
#include <QStyledItemDelegate>
#include <string>

namespace torvane {

class TGridView;

// The role of the image index drawn before the image column's text.
inline constexpr int kImageRole = Qt::UserRole + 2;

class TImageCellDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    static constexpr int kIconLeft = 2;
    static constexpr int kIconTop = 1;
    static constexpr int kIconGap = 4;
    static constexpr int kIconSize = 16;

    explicit TImageCellDelegate(TGridView* grid, int imageColumn = 0);
    int ImageColumn() const { return imageColumn_; }
    // Empty: no highlighting.
    void SetSearchText(const std::string& text) { searchText_ = text; }
    const std::string& SearchText() const { return searchText_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    TGridView* Grid() const { return grid_; }
    // The height of the image and its text line.
    static int LineHeight(const QStyleOptionViewItem& option);
    // The image (given) and the text of the image column in the first line
    // of the cell, over the cell's background.
    void PaintImageCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                        int image) const;
    virtual void PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const;

private:
    TGridView* grid_;
    int imageColumn_;
    std::string searchText_;
};

} // namespace torvane
