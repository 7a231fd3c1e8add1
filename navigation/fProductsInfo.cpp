#include "fProductsInfo.h"

#include <QEvent>

#include "app/kit/GridView.h"
#include "navigation/VehicleSheetPlacement.h"

namespace torvane {

TProductsInfoFrame::TProductsInfoFrame(QWidget* owner) : TProductsBase(owner) {
    setObjectName("ProductsInfoFrame");
    resize(kDesignWidth, height());
}

void TProductsInfoFrame::LoadLayout() {
    TProductsBase::LoadLayout();
    LoadGridLayout(kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey);
}

void TProductsInfoFrame::SaveLayout() {
    TProductsBase::SaveLayout();
    SaveGridLayout(kLayoutName, kLayoutRevision, kLayoutRevisionKey);
}

void TProductsInfoFrame::ProductsViewCellDblClick(const QModelIndex& Index) {
    const TProductRow* row = GetRecordItem(Grid()->MapToSource(Index).row());
    if (row && row->Category) {
        // The Vehicles navigator has the information page show it for the
        // same vehicle.
        OpenInVehicleNavigator(row->Category);
        return;
    }
    TProductsBase::ProductsViewCellDblClick(Index);
}

bool TProductsInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // The frame is never the main window's page itself: it follows the
    // information page and its sheet instead.
    if (watched == Grid() && event->type() == QEvent::Resize && IsVehicleSheetShown(this, kVehicleProductsSheetIndex))
        UpdateGridBackground();
    return TProductsBase::eventFilter(watched, event);
}

} // namespace torvane
