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

#include "content/CategoryBrowsePage.h"
#include "content/core/uProductBrowse.h"

namespace torvane {

class TProductDetailsFrame;
class TProductsModel;
class ThvCustomProductList;
class ThvProductSearchResults;

using TProductBrowsePage =
    TCategoryBrowsePage<ThvProductCategory, ThvCustomProductList, ThvProductSearchResults, TProductRow, TProductsModel>;

class TProductsBase : public TProductBrowsePage {
    Q_OBJECT
public:
    static constexpr int kWatermark = 7;
    static constexpr const char* kReportTitle = "Product Browse";

    Q_INVOKABLE explicit TProductsBase(QWidget* owner = nullptr);

    // Shows the category's visible subcategories and products listed for
    // the vehicle (kNoVehicleFilter: every product).
    void ShowCategory(ThvProductCategory* Category, std::int32_t VehicleId) override;
    void ShowSearchResults(ThvCustomProductList* Results) override;
    void DoSearch() override;

    bool IsManufacturerChecked(std::int32_t ManufacturerId) const;
    bool IsProductVisible(const ThvProduct& Product) const;
    bool IsCategoryVisible(const ThvProductCategory& Category, std::int32_t VehicleId) const;
    // Fetches, in one call, the contact records of the list's manufacturers
    // not known yet.
    void AddMissingManufacturers(const ThvCustomProductList& List);
    // Copies of the loaded products of the vehicle matching the term.
    std::unique_ptr<ThvProductSearchResults> SearchLoadedProducts(const std::string& Term) const;

    void ApplyLookAndFeel() override;

    TGridView* ProductsGrid() const { return Grid(); }
    TProductsModel* ProductsView() const { return RowsView(); }
    TProductDetailsFrame* ProductDetailsFrame() const { return FProductDetailsFrame; }

protected:
    // A subcategory opens in the product navigator, a product's
    // instructions in the preview page.
    virtual void ProductsViewCellDblClick(const QModelIndex& Index);

private:
    TProductVisibility Visibility(std::int32_t VehicleId) const;
    // The new rows are sorted by the manufacturers' ranks as they are now.
    void RowsChanged() override;
    void ReadRanks();
    int CompareRecords(const QModelIndex& Left, const QModelIndex& Right, int Column, int Result) const;
    void ProductsViewFocusedRecordChanged();

    TProductDetailsFrame* FProductDetailsFrame;
    TProductRowComparer FComparer;
};

class TProductsPage : public TProductsBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 14;
    static constexpr const char* kLayoutRevision = "{D40D8DF0-07FC-4FCC-A2F8-7C01B1120AEB}";

    Q_INVOKABLE explicit TProductsPage(QWidget* owner = nullptr);
    ~TProductsPage() override;
};

} // namespace torvane
