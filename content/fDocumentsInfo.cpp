#include "fDocumentsInfo.h"

#include "app/kit/AppHelp.h"

namespace torvane {

TDocumentsInfoFrame::TDocumentsInfoFrame(QWidget* owner) : TVehicleBrowseSheet(owner, kVehicleDocumentsSheetIndex) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("DocumentsInfoFrame");
    // Its own column layout, apart from the catalogue page's; no navigator
    // group of its own.
    SetPageNames({"", kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey});
}

void TDocumentsInfoFrame::DocumentsViewCellDblClick(const QModelIndex& Index) {
    if (!OpenSubcategoryRow(Index))
        TDocumentsBase::DocumentsViewCellDblClick(Index);
}

} // namespace torvane
