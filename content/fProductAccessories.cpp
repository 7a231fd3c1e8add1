/*
 * Shows the accessory relations of a product as two grids on tabs along the bottom edge. The outer
 * frame reads both tables from the shared details context and passes one to each inner frame,
 * which binds it and then arranges columns, sorting and focus. The tables have to be loaded before
 * ShowAccessories runs, because it tests them for rows at once to decide which tabs appear.
 */
#include "content/fProductAccessories.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/kit/GridView.h"
#include "content/ProductGrid.h"
#include "utils/widgets/CellTextDelegate.h"

namespace torvane {

namespace {

class TBoldColumnDelegate : public TCellTextDelegate {
public:
    using TCellTextDelegate::TCellTextDelegate;

protected:
    // The base call comes first because it can take a font from the model; bold set before it
    // could be lost.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
    }
};

} // namespace

TProductAccessoriesBaseFrame::TProductAccessoriesBaseFrame(QWidget* owner) : QFrame(owner) {
    grid_ = new TProductGrid(this, QStringLiteral("ProductView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_->View());
}

TGridView* TProductAccessoriesBaseFrame::ProductView() const { return grid_->View(); }

// Runs again for each product shown, so every step has to bear repeating. Columns are found by
// field name after the bind, and a negative index means the table has no such field. Without a
// part number or manufacturer column the table stays bound but is not arranged.
void TProductAccessoriesBaseFrame::SetDataSource(TDAMemDataTable* source) {
    grid_->Bind(source);
    TGridView* view = grid_->View();
    const int partNumber = grid_->ColumnOf("PartNumber");
    const int manufacturer = grid_->ColumnOf("Manufacturer");
    const int required = grid_->ColumnOf("Required");
    const int description = grid_->ColumnOf("Description");
    if (partNumber < 0 || manufacturer < 0)
        return;
    QHeaderView* header = view->header();
    // Part number, manufacturer, required; the description as preview line.
    int position = 0;
    // With all three columns present they land at visual positions 0, 1 and 2. If "Required" is
    // missing it is skipped without using up a position. visualIndex is read anew in each pass
    // because the move before it may have shifted the columns.
    for (int column : {partNumber, manufacturer, required})
        if (column >= 0)
            header->moveSection(header->visualIndex(column), position++);
    // Installed only when the column has no delegate yet; otherwise every product shown would
    // leave one more delegate owned by the view.
    if (!view->itemDelegateForColumn(partNumber))
        view->setItemDelegateForColumn(partNumber, new TBoldColumnDelegate(view));
    view->SetPreviewColumn(description);
    view->SetSortKeys({{manufacturer, Qt::AscendingOrder}, {partNumber, Qt::AscendingOrder}});
    for (int column : {partNumber, manufacturer})
        view->resizeColumnToContents(column);
    grid_->FocusFirstDataRow();
}

// Keeps only the pointer, so the context must outlive this frame.
TProductAccessoriesFrame::TProductAccessoriesFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductAccessoriesFrame"));
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    pageControl_->setTabPosition(QTabWidget::South);
    productAccessories_ = new TProductAccessoriesBaseFrame(pageControl_);
    productAccessories_->setObjectName(QStringLiteral("ProductAccessories"));
    accessoryProducts_ = new TProductAccessoriesBaseFrame(pageControl_);
    accessoryProducts_->setObjectName(QStringLiteral("AccessoryProducts"));
    pageControl_->addTab(productAccessories_, QStringLiteral("Accessories"));
    pageControl_->addTab(accessoryProducts_, QStringLiteral("Accessory To"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl_);
    pageControl_->setCurrentIndex(0);
}

void TProductAccessoriesFrame::ShowAccessories() {
    productAccessories_->SetDataSource(context_->Tables.ProductAccessories);
    accessoryProducts_->SetDataSource(context_->Tables.AccessoryProducts);
    pageControl_->setTabVisible(0, !TableIsEmpty(context_->Tables.ProductAccessories));
    pageControl_->setTabVisible(1, !TableIsEmpty(context_->Tables.AccessoryProducts));
    // Selects the first tab still visible, whatever was selected for the previous product. If only
    // the second table has rows, tab 0 is skipped and tab 1 is chosen; if both are empty, no tab
    // is selected here.
    for (int tab = 0; tab < pageControl_->count(); ++tab)
        if (pageControl_->isTabVisible(tab)) {
            pageControl_->setCurrentIndex(tab);
            break;
        }
}

} // namespace torvane
