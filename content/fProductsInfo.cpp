#include "fProductsInfo.h"

#include "app/kit/AppHelp.h"

namespace torvane {

TProductsInfoFrame::TProductsInfoFrame(QWidget* owner) : TVehicleBrowseSheet(owner, kVehicleProductsSheetIndex) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("ProductsInfoFrame");
    // Its own column layout, apart from the catalogue page's; no navigator
    // group of its own.
    SetPageNames({"", kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey});
    resize(kDesignWidth, height());
}

void TProductsInfoFrame::ProductsViewCellDblClick(const QModelIndex& Index) {
    if (!OpenSubcategoryRow(Index))
        TProductsBase::ProductsViewCellDblClick(Index);
}

} // namespace torvane
