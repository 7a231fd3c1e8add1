#pragma once
// TVehicleBrowseSheet: what the "Documents" and "Products" sheets of the
// vehicle information page add to the catalogue's browse frame each is made
// from (TBrowseFrame): the page hands it a navigator node of its category kind
// (IVehicleSheet), a subcategory row opens in the Vehicles navigator, and the
// watermark is repainted on a resize only while the page shows the sheet,
// since the frame is never the main window's page itself.
#include <QEvent>
#include <QModelIndex>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/VehicleSheets.h"
#include "content/VehicleSheetPlacement.h"

namespace torvane {

template <class TBrowseFrame, class TCategory, TNodeKind CategoryKind>
class TVehicleBrowseSheet : public TBrowseFrame, public IVehicleSheet {
public:
    // SheetIndex: the sheet's index on the information page.
    TVehicleBrowseSheet(QWidget* owner, int sheetIndex) : TBrowseFrame(owner), FSheetIndex(sheetIndex) {}

    // Shows a category node's category for the loaded vehicle.
    bool ShowVehicleNode(TNodeKind kind, void* object) override {
        if (kind != CategoryKind || !object || !ApplicationData)
            return false;
        this->ShowCategory(static_cast<TCategory*>(object), ApplicationData->CurrentVehicleId());
        return true;
    }

protected:
    // A double-clicked subcategory row opens in the Vehicles navigator, which
    // has the information page show it for the same vehicle; false for any
    // other row.
    bool OpenSubcategoryRow(const QModelIndex& index) {
        const auto* row = this->GetRecordItem(this->Grid()->MapToSource(index).row());
        if (!row || !row->Category)
            return false;
        OpenInVehicleNavigator(row->Category);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == this->Grid() && event->type() == QEvent::Resize && IsVehicleSheetShown(this, FSheetIndex))
            this->UpdateGridBackground();
        return TBrowseFrame::eventFilter(watched, event);
    }

private:
    const int FSheetIndex;
};

} // namespace torvane
