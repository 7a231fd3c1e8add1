#pragma once
// TProductsInfoFrame: the "Products" sheet of the vehicle information page,
// the catalogue's product browse frame for one vehicle. It keeps a column
// layout of its own, repaints its watermark only while the page shows this
// sheet, and opens subcategories in the Vehicles navigator
// (TVehicleBrowseSheet).
#include "content/VehicleBrowseSheet.h"
#include "content/core/ContentNodeKinds.h"
#include "content/fProducts.h"

namespace torvane {

class TProductsInfoFrame : public TVehicleBrowseSheet<TProductsBase, ThvProductCategory, kProductCategoryNode> {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 26;
    static constexpr int kDesignWidth = 657;
    static constexpr const char* kLayoutName = "VehicleProducts";
    static constexpr const char* kLayoutDisplayName = "product";
    static constexpr const char* kLayoutRevision = "{29BA7C7A-4935-44F7-BB1A-D1B7055D9656}";
    static constexpr const char* kLayoutRevisionKey = "VehicleProductsViewRevision";

    Q_INVOKABLE explicit TProductsInfoFrame(QWidget* owner = nullptr);

protected:
    void ProductsViewCellDblClick(const QModelIndex& Index) override;
};

} // namespace torvane
