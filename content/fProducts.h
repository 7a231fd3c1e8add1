#pragma once
// TProductsBase: the product browse frame: the subcategories and products of
// one product category (or the results of a search) in a grid, filtered by
// the user's unchecked manufacturers and the universal-products setting,
// ordered with subcategories first and manufacturers by the user's ranking,
// and the product details of the focused product underneath.
// TProductsPage: the main window's "Product Browse" page built on it; the
// vehicle information page's product sheet is the other descendant (it
// passes the current vehicle as filter).
#include <cstdint>
#include <memory>
#include <string>

#include "content/BrowsePageBase.h"
#include "content/core/uProductBrowse.h"

namespace torvane {

class TBrowseCellDelegate;
class TProductDetailsFrame;
class TProductsModel;
class ThvCustomProductList;
class ThvProductSearchResults;

class TProductsBase : public TBrowsePageBase {
    Q_OBJECT
public:
    static constexpr int kWatermark = 7;
    static constexpr int kDetailsHeight = 260;
    static constexpr const char* kReportTitle = "Product Browse";

    Q_INVOKABLE explicit TProductsBase(QWidget* owner = nullptr);
    ~TProductsBase() override;

    // Shows the category's visible subcategories and products listed for
    // the vehicle (kNoVehicleFilter: every product).
    void ShowCategory(ThvProductCategory* Category, std::int32_t VehicleId);
    void ShowSearchResults(ThvCustomProductList* Results);
    void DoSearch() override;
    bool IsSearchMode() const override;
    // The row of a grid record (record = model row) with the subcategory or
    // product it stands for; null beyond them or with nothing shown.
    const TProductRow* GetRecordItem(int RecordIndex) const;

    bool IsManufacturerChecked(std::int32_t ManufacturerId) const;
    bool IsProductVisible(const ThvProduct& Product) const;
    bool IsCategoryVisible(const ThvProductCategory& Category, std::int32_t VehicleId) const;
    // Fetches, in one call, the contact records of the list's manufacturers
    // not known yet.
    void AddMissingManufacturers(const ThvCustomProductList& List);
    // Copies of the loaded products of the vehicle matching the term.
    std::unique_ptr<ThvProductSearchResults> SearchLoadedProducts(const std::string& Term) const;

    void ApplyLookAndFeel() override;
    void RefreshPage() override;

    ThvProductCategory* ShownCategory() const { return FShownCategory; }
    std::int32_t VehicleFilter() const { return FVehicleFilter; }
    ThvCustomProductList* ShownList() const { return FShownList; }
    ThvProductSearchResults* SearchResults() const { return FSearchResults.get(); }
    const TProductRows& Rows() const { return FRows; }
    TGridView* ProductsGrid() const { return Grid(); }
    TProductsModel* ProductsView() const { return FProductsView; }
    TProductDetailsFrame* ProductDetailsFrame() const { return FProductDetailsFrame; }

protected:
    // A subcategory opens in the product navigator, a product's
    // instructions in the preview page.
    virtual void ProductsViewCellDblClick(const QModelIndex& Index);

private:
    TProductVisibility Visibility(std::int32_t VehicleId) const;
    // Puts the rows in the grid inside the brackets, then focuses the first
    // data row and paints the watermark.
    void FillGrid(TProductRows Rows, ThvCustomProductList* List);
    void ReadRanks();
    int CompareRecords(const QModelIndex& Left, const QModelIndex& Right, int Column, int Result) const;
    void ProductsViewFocusedRecordChanged();

    TProductsModel* FProductsView;
    TBrowseCellDelegate* FDelegate;
    TProductDetailsFrame* FProductDetailsFrame;
    std::int32_t FVehicleFilter = kNoVehicleFilter;
    ThvProductCategory* FShownCategory = nullptr;
    ThvCustomProductList* FShownList = nullptr;
    std::unique_ptr<ThvProductSearchResults> FSearchResults;
    TProductRows FRows;
    TProductRowComparer FComparer;
};

class TProductsPage : public TProductsBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 14;
    static constexpr const char* kLayoutRevision = "{D40D8DF0-07FC-4FCC-A2F8-7C01B1120AEB}";

    Q_INVOKABLE explicit TProductsPage(QWidget* owner = nullptr);
    ~TProductsPage() override;

    void PageActivated() override;
    void LoadLayout() override;
    void SaveLayout() override;
};

} // namespace torvane
