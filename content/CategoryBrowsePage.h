#pragma once
// TCategoryBrowsePage: what the product and document browse frames share
// beyond TBrowsePageBase, whatever they list: the category shown with the
// vehicle it is filtered by, the list the grid shows (the category's, or
// the results of the last search, kept here), the rows made of that list
// and the model that shows them in the grid.
//
// Instantiated for the products and the documents only, in
// CategoryBrowsePage.cpp, where the lists and models are complete types.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QModelIndex>

#include "content/BrowsePageBase.h"
#include "content/core/uBrowseRows.h"

namespace torvane {

template <class TCategory, class TList, class TResults, class TRow, class TModel>
class TCategoryBrowsePage : public TBrowsePageBase {
public:
    using TRows = TBrowseRows<TRow>;
    static constexpr std::int32_t kNoVehicleFilter = -1;

    ~TCategoryBrowsePage() override;

    // Shows the category's subcategories and items for the vehicle
    // (kNoVehicleFilter: without a vehicle), which ends a search.
    virtual void ShowCategory(TCategory* Category, std::int32_t VehicleId) = 0;
    virtual void ShowSearchResults(TList* Results) = 0;
    bool IsSearchMode() const override;
    // Shows the category again.
    void RefreshPage() override;
    // The row of a grid record (record = model row) with the subcategory or
    // item it stands for; null beyond them or with nothing shown.
    const TRow* GetRecordItem(int RecordIndex) const { return FRows.At(RecordIndex); }

    TCategory* ShownCategory() const { return FShownCategory; }
    std::int32_t VehicleFilter() const { return FVehicleFilter; }
    TList* ShownList() const { return FShownList; }
    TResults* SearchResults() const { return FSearchResults.get(); }
    const TRows& Rows() const { return FRows; }

protected:
    // As TBrowsePageBase; viewName: the object name of the grid's model.
    TCategoryBrowsePage(QWidget* owner, const QString& gridName, const std::string& linkName, std::string reportTitle,
                        int watermark, const QString& viewName);

    TModel* RowsView() const { return FRowsView; }
    // What ShowCategory notes before it fills the grid.
    void SetShownCategory(TCategory* Category, std::int32_t VehicleId) {
        FShownCategory = Category;
        FVehicleFilter = VehicleId;
    }
    // Shows the rows made of List, the search hits highlighted.
    void FillGrid(TRows Rows, TList* List);
    // Runs in FillGrid once the rows and their list are kept, before the
    // grid shows them.
    virtual void RowsChanged() {}
    // A double-clicked record: a subcategory opens in the navigator of that
    // group (which has this page show it); an item's file, when fileOf finds
    // one (an empty path: none), in the preview page.
    void OpenRecord(const QModelIndex& Index, const char* NavigatorGroup,
                    const std::function<std::string(const TRow&)>& fileOf) const;

    // A descendant's DoSearch: find(text) returns the results (under the wait
    // cursor), ShowSearchResults shows them. The last results are freed once
    // the grid no longer shows them; when showing the new ones fails, the
    // grid may still show the last ones, and they stay.
    template <class TFind> void RunSearch(const TFind& find) {
        const std::string text = BeginBoxSearch();
        std::unique_ptr<TResults> results;
        {
            const TWaitScope wait;
            results = find(text);
        }
        std::unique_ptr<TResults> previous = std::move(FSearchResults);
        FSearchResults = std::move(results);
        try {
            ShowSearchResults(FSearchResults.get());
        } catch (...) {
            if (previous && FShownList == previous.get())
                FSearchResults = std::move(previous);
            throw;
        }
        EndBoxSearch();
    }

private:
    TModel* FRowsView;
    std::int32_t FVehicleFilter = kNoVehicleFilter;
    TCategory* FShownCategory = nullptr;
    TList* FShownList = nullptr;
    std::unique_ptr<TResults> FSearchResults;
    TRows FRows;
};

} // namespace torvane
