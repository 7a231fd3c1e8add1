/*
 * Keeps a browse page's grid model, rows and shown list in step, whether the list is a category's
 * or a search's. FillGrid swaps all three while the model is detached, and the shown list alone
 * then tells IsSearchMode which view is up. OpenRecord goes the other way, from a grid index back
 * to the row and what it stands for.
 */
#include "CategoryBrowsePage.h"

#include <filesystem>
#include <system_error>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "content/BrowseGridModels.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"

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
    // The null test matters: before anything is shown both pointers are null and would compare
    // equal.
    return FShownList && FShownList == FSearchResults.get();
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
void TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::RefreshPage() {
    // Until SetShownCategory has run, this passes a null category and kNoVehicleFilter.
    ShowCategory(FShownCategory, FVehicleFilter);
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
void TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::FillGrid(TRows Rows, TList* List) {
    // The model points at FRows itself, so it lets go before the contents are replaced.
    // RowsChanged then sees the new rows and list, and the delegate has its search text before the
    // grid paints them.
    FRowsView->SetRows(nullptr);
    FRows = std::move(Rows);
    FShownList = List;
    RowsChanged();
    CellDelegate()->SetSearchText(CurrentSearchText());
    FRowsView->SetRows(&FRows);
}

template <class TCategory, class TList, class TResults, class TRow, class TModel>
void TCategoryBrowsePage<TCategory, TList, TResults, TRow, TModel>::OpenRecord(
    const QModelIndex& Index, const char* NavigatorGroup, const std::function<std::string(const TRow&)>& fileOf) const {
    // The grid may be sorted, so a view row is not a record number; the index is mapped to the
    // model first.
    const TRow* row = GetRecordItem(Grid()->MapToSource(Index).row());
    if (!row)
        return;
    if (row->Category) {
        // The pointer travels as void*, so the receiver must read it back as void* and not as the
        // category type.
        OpenNavigatorNode(NavigatorGroup, QVariant::fromValue(static_cast<void*>(row->Category)));
        return;
    }
    const std::string path = fileOf(*row);
    // The error_code overload returns false instead of throwing for a path that cannot be
    // examined, so nothing opens.
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        ShowInAppPreview(path);
}

// The member bodies live in this file, so another combination of types needs its own instantiation
// here to link.
template class TCategoryBrowsePage<ThvProductCategory, ThvCustomProductList, ThvProductSearchResults, TProductRow,
                                   TProductsModel>;
template class TCategoryBrowsePage<ThvDocumentCategory, ThvCustomDocumentList, ThvDocumentSearchResults, TDocumentRow,
                                   TDocumentsModel>;

} // namespace torvane
