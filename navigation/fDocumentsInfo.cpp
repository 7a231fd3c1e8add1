#include "fDocumentsInfo.h"

#include <QEvent>

#include "app/kit/GridView.h"
#include "navigation/VehicleSheetPlacement.h"

namespace torvane {

TDocumentsInfoFrame::TDocumentsInfoFrame(QWidget* owner) : TDocumentsBase(owner) {
    setObjectName("DocumentsInfoFrame");
}

void TDocumentsInfoFrame::LoadLayout() {
    TDocumentsBase::LoadLayout();
    LoadGridLayout(kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey);
}

void TDocumentsInfoFrame::SaveLayout() {
    TDocumentsBase::SaveLayout();
    SaveGridLayout(kLayoutName, kLayoutRevision, kLayoutRevisionKey);
}

void TDocumentsInfoFrame::DocumentsViewCellDblClick(const QModelIndex& Index) {
    const TDocumentRow* row = GetRecordItem(Grid()->MapToSource(Index).row());
    if (row && row->Category) {
        // The Vehicles navigator has the information page show it for the
        // same vehicle.
        OpenInVehicleNavigator(row->Category);
        return;
    }
    TDocumentsBase::DocumentsViewCellDblClick(Index);
}

bool TDocumentsInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // The frame is never the main window's page itself: it follows the
    // information page and its sheet instead.
    if (watched == Grid() && event->type() == QEvent::Resize && IsVehicleSheetShown(this, kVehicleDocumentsSheetIndex))
        UpdateGridBackground();
    return TDocumentsBase::eventFilter(watched, event);
}

} // namespace torvane
