#include "CategoryBrowsePage.h"

#include "app/kit/GridView.h"
#include "content/BrowseGridModels.h"
#include "navigation/structures/hvDocumentStructure.h"
#include "navigation/structures/hvProductStructure.h"

namespace torvane {

template <class TCategory, class TList, class TResults, class TRow, class TModel>
TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::TCategoryBrowsePage(
    QWidget* owner, const QString& gridName, const std::string& linkName, std::string reportTitle, int watermark,
    const QString& viewName)
    : TBrowsePageBase(owner, gridName, linkName, std::move(reportTitle), watermark) {
    FRowsView = new TModel(this);
    FRowsView->setObjectName(viewName);
    Grid()->SetSourceModel(FRowsView);
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::~TCategoryBrowsePage() {
    // The rows point into the lists; the grid lets go of them first.
    FRowsView->SetRows(nullptr);
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
bool TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::IsSearchMode() const {
    return FShownList && FShownList == FSearchResults.get();
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
void TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::RefreshPage() {
    ShowCategory(FShownCategory, FVehicleFilter);
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
void TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::FillGrid(TRows Rows, TList* List) {
    FRowsView->SetRows(nullptr);
    FRows = std::move(Rows);
    FShownList = List;
    RowsChanged();
    CellDelegate()->SetSearchText(CurrentSearchText());
    FRowsView->SetRows(&FRows);
}

template class TCategoryBrowsePage<ThvProductCategory, ThvCustomProductList, ThvProductSearchResults, TProductRow,
                                   TProductsModel>;
template class TCategoryBrowsePage<ThvDocumentCategory, ThvCustomDocumentList, ThvDocumentSearchResults, TDocumentRow,
                                   TDocumentsModel>;

} // namespace torvane
