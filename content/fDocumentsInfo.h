#pragma once
// TDocumentsInfoFrame: the "Documents" sheet of the vehicle information
// page, the catalogue's document browse frame for one vehicle. It keeps a
// column layout of its own, repaints its watermark only while the page shows
// this sheet, and opens subcategories in the Vehicles navigator
// (TVehicleBrowseSheet).
#include "content/VehicleBrowseSheet.h"
#include "content/core/ContentNodeKinds.h"
#include "content/fDocuments.h"

namespace torvane {

class TDocumentsInfoFrame : public TVehicleBrowseSheet<TDocumentsBase, ThvDocumentCategory, kDocumentCategoryNode> {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 22;
    static constexpr const char* kLayoutName = "VehicleDocuments";
    static constexpr const char* kLayoutDisplayName = "document";
    static constexpr const char* kLayoutRevision = "{FB0F73F0-CD40-4CAA-BF29-90965CFD9FA9}";
    static constexpr const char* kLayoutRevisionKey = "VehicleDocumentsViewRevision";

    Q_INVOKABLE explicit TDocumentsInfoFrame(QWidget* owner = nullptr);

protected:
    void DocumentsViewCellDblClick(const QModelIndex& Index) override;
};

} // namespace torvane
