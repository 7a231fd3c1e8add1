/*
 * Shows the current product's features and their values in one grid, read from a table of the
 * shared details context. ShowFeatures must be called again after that table is reloaded.
 */
#include "content/fProductFeatures.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "app/kit/GridView.h"
#include "content/ProductGrid.h"

namespace torvane {

TProductFeaturesFrame::TProductFeaturesFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductFeaturesFrame"));
    grid_ = new TProductGrid(this, QStringLiteral("ProductFeatureValuesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_->View());
}

TGridView* TProductFeaturesFrame::ProductFeatureValuesView() const { return grid_->View(); }

// Columns are looked up after the bind, and a missing one (negative index) just skips its own
// settings.
void TProductFeaturesFrame::ShowFeatures() {
    grid_->Bind(context_->Tables.ProductFeatureValues);
    TGridView* view = grid_->View();
    const int feature = grid_->ColumnOf("ProductFeature");
    const int value = grid_->ColumnOf("value");
    if (feature >= 0)
        view->SetSortKeys({{feature, Qt::AscendingOrder}});
    if (value >= 0) {
        grid_->SetCaption("value", QStringLiteral("Value"));
        // The value column stays 60 pixels wide while the feature column takes the rest.
        view->header()->setSectionResizeMode(value, QHeaderView::Fixed);
        view->setColumnWidth(value, 60);
    }
    if (feature >= 0)
        view->header()->setSectionResizeMode(feature, QHeaderView::Stretch);
    // Otherwise Qt would stretch whichever column is last, overriding the fixed width if that is
    // the value column.
    view->header()->setStretchLastSection(false);
    grid_->FocusFirstDataRow();
}

} // namespace torvane
