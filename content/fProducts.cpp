/*
 * Fills a grid with the products of a category or of a search, filters and orders them, and shows
 * the focused product in a details frame below. Both ways of showing build the visible rows first,
 * hand them to FillGrid, ask for missing manufacturers and then focus the first data row; focus
 * changes drive the details. The comparer refers to the current row set and holds the manufacturer
 * ranks, which are read again when the rows change and before a sort. Visibility is worked out
 * anew from the application settings on each call.
 */
#include "fProducts.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "app/kit/SearchBox.h"
#include "content/BrowseGridModels.h"
#include "content/core/CatalogueManufacturers.h"
#include "content/fProductDetails.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {
constexpr int kProductNameWidth = 180;
constexpr int kProductTypeWidth = 140;
constexpr int kProductManufacturerWidth = 170;
} // namespace

TProductsBase::TProductsBase(QWidget* owner)
    : TProductBrowsePage(owner, "ProductsGrid", "ProductBrowseLink", kReportTitle, kWatermark, "ProductsView") {
    setObjectName("ProductsBase");
    TGridView* grid = Grid();
    grid->SetPreviewColumn(TProductsModel::DescriptionColumn);
    grid->SetPreviewPainter([this](QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected) {
        CellDelegate()->PaintPreview(painter, rect, index, selected);
    });
    grid->setColumnHidden(TProductsModel::CreatedColumn, true);
    grid->setColumnWidth(TProductsModel::NameColumn, kProductNameWidth);
    grid->setColumnWidth(TProductsModel::TypeColumn, kProductTypeWidth);
    grid->setColumnWidth(TProductsModel::ManufacturerColumn, kProductManufacturerWidth);
    // Type decides first, then manufacturer, so the name only orders products of the same type and
    // manufacturer.
    grid->SetSortKeys({{TProductsModel::TypeColumn, Qt::AscendingOrder},
                       {TProductsModel::ManufacturerColumn, Qt::AscendingOrder},
                       {TProductsModel::NameColumn, Qt::AscendingOrder}});
    grid->SetColumnCompareFunction([this](const QModelIndex& left, const QModelIndex& right, int column, int result) {
        return CompareRecords(left, right, column, result);
    });
    // A sort reads the ranks as it starts.
    connect(grid->Proxy(), &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { ReadRanks(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this] { ProductsViewFocusedRecordChanged(); }));
    connect(grid, &QAbstractItemView::doubleClicked, this,
            Guarded([this](const QModelIndex& index) { ProductsViewCellDblClick(index); }));

    FProductDetailsFrame = new TProductDetailsFrame(this);
    FProductDetailsFrame->setObjectName("ProductDetailsFrame");
    FProductDetailsFrame->hide();
    FrameLayout()->addWidget(FProductDetailsFrame);
}

// --- visibility --------------------------------------------------------------------

TProductVisibility TProductsBase::Visibility(std::int32_t VehicleId) const {
    TProductBrowseSettings settings;
    // Without application data there is nothing to look up, so the rules work from
    // default-constructed settings, with no maps and no callback filled in here.
    if (!ApplicationData)
        return TProductVisibility(std::move(settings));
    settings.ShowUniversalProducts = ApplicationData->GetShowUniversalProducts();
    TkbxSettings* ranks = ApplicationData->GetRankSettings();
    // A manufacturer without a stored value counts as checked, so only an explicit uncheck filters
    // it out. The lambda keeps the raw settings pointer and reads the value at call time, so the
    // settings must outlive the returned object.
    settings.ManufacturerChecked = [ranks](std::int32_t id) { return ranks->ReadBool(RankCheckValueName(id), true); };
    if (VehicleId == kNoVehicleFilter) {
        settings.NonUniversalMap = CatalogueManufacturers().GetProductCategoryNonUniversalManufacturers();
        settings.AllProductsMap = CatalogueManufacturers().GetProductCategoryManufacturers();
    } else {
        settings.NonUniversalMap = CatalogueManufacturers().GetVehicleCategoryNonUniversalManufacturers();
        settings.AllProductsMap = CatalogueManufacturers().GetVehicleCategoryManufacturers();
    }
    return TProductVisibility(std::move(settings));
}

bool TProductsBase::IsManufacturerChecked(std::int32_t ManufacturerId) const {
    return Visibility(VehicleFilter()).IsManufacturerChecked(ManufacturerId);
}

bool TProductsBase::IsProductVisible(const ThvProduct& Product) const {
    return Visibility(VehicleFilter()).IsProductVisible(Product);
}

bool TProductsBase::IsCategoryVisible(const ThvProductCategory& Category, std::int32_t VehicleId) const {
    // The id is used twice: to choose the maps and to test the category. Both have to refer to the
    // same vehicle.
    return Visibility(VehicleId).IsCategoryVisible(Category, VehicleId);
}

// --- showing -----------------------------------------------------------------------

void TProductsBase::RowsChanged() {
    // The comparer is tied to the row set and the search mode, so it is built anew. The ranks have
    // to be read after the assignment, which replaces the comparer that held the earlier ones.
    FComparer = TProductRowComparer(&Rows(), IsSearchMode(), CompareManufacturerRanks);
    ReadRanks();
}

void TProductsBase::ShowCategory(ThvProductCategory* Category, std::int32_t VehicleId) {
    {
        // These scopes end with the inner block, so expanding and focusing below run after they
        // are released.
        const TLockUpdateScope lock;
        const TUpdatesOffScope bracket(Grid());
        const TWaitScope wait;
        ResetSearchBox();
        // Done before FillGrid replaces the rows, so the details do not go on showing a product of
        // the old list.
        FProductDetailsFrame->SetProduct(nullptr);
        SetShownCategory(Category, VehicleId);
        TProductRows rows;
        if (Category)
            rows = ProductCategoryRows(*Category, VehicleId, Visibility(VehicleId));
        // A null category arrives here as an empty row set with a null list.
        FillGrid(std::move(rows), Category ? &Category->Products() : nullptr);
        if (Category)
            AddMissingManufacturers(Category->Products());
    }
    Grid()->expandAll();
    Grid()->FocusFirstDataRow();
    UpdateGridBackground();
}

void TProductsBase::ShowSearchResults(ThvCustomProductList* Results) {
    {
        const TLockUpdateScope lock;
        const TUpdatesOffScope bracket(Grid());
        const TWaitScope wait;
        // Unlike ShowCategory, this leaves the search box alone, so the term stays there beside
        // its results.
        FProductDetailsFrame->SetProduct(nullptr);
        TProductRows rows;
        // No vehicle is passed in; the filter already in force decides which products are visible.
        if (Results)
            rows = ProductSearchRows(*Results, Visibility(VehicleFilter()));
        FillGrid(std::move(rows), Results);
        if (Results)
            AddMissingManufacturers(*Results);
    }
    Grid()->expandAll();
    Grid()->FocusFirstDataRow();
    UpdateGridBackground();
}

// --- search ------------------------------------------------------------------------

std::unique_ptr<ThvProductSearchResults> TProductsBase::SearchLoadedProducts(const std::string& Term) const {
    // The qualifier is needed: without it the name would resolve to this member function, which
    // takes other arguments.
    return torvane::SearchLoadedProducts(*AppContentStructures()->GetProductCategories(), VehicleFilter(), Term);
}

void TProductsBase::DoSearch() {
    RunSearch([this](const std::string& text) {
        // Without a vehicle filter the category tree runs the search itself; with one, only
        // products already loaded are searched.
        return VehicleFilter() == kNoVehicleFilter ? AppContentStructures()->GetProductCategories()->Search(text)
                                                   : SearchLoadedProducts(text);
    });
}

void TProductsBase::AddMissingManufacturers(const ThvCustomProductList& List) {
    const std::vector<std::int32_t> ids = DistinctManufacturerIds(List);
    if (ids.empty() || !ApplicationData)
        return;
    hvIntegerArray missing;
    // Every distinct id goes in, known or not: a list with manufacturers 5, 5 and 9 passes on 5
    // and 9. Picking out the unknown ones is left to AddMissing.
    for (std::int32_t id : ids)
        missing.Add(id);
    const TWaitScope wait;
    AppContentStructures()->GetManufacturers()->AddMissing(missing);
}

// --- sorting -----------------------------------------------------------------------

void TProductsBase::ReadRanks() {
    TkbxSettings* ranks = ApplicationData ? ApplicationData->GetRankSettings() : nullptr;
    // -1 stands for no rank, both for an id without a stored value and when there are no settings
    // at all.
    FComparer.ReadRanks([ranks](std::int32_t id) { return ranks ? ranks->ReadInteger(RankValueName(id), -1) : -1; });
}

int TProductsBase::CompareRecords(const QModelIndex& Left, const QModelIndex& Right, int Column, int Result) const {
    // The row numbers serve as positions in Rows(), so both indexes must belong to the source
    // model and not to the sorted view.
    return FComparer.Compare(Left.row(), Right.row(), Result, Column == TProductsModel::ManufacturerColumn);
}

// --- focus and double click --------------------------------------------------------

void TProductsBase::ProductsViewFocusedRecordChanged() {
    const QModelIndex current = Grid()->currentIndex();
    if (!current.isValid()) {
        FProductDetailsFrame->SetProduct(nullptr);
        return;
    }
    // The view is sorted, so its row number has to be mapped back before it can pick a record. A
    // row with no record or no product empties the details.
    const TProductRow* row = GetRecordItem(Grid()->MapToSource(current).row());
    FProductDetailsFrame->SetProduct(row ? row->Product : nullptr);
    // Comes last, because a change in the details frame, which shares the layout, can alter the
    // grid's height and push the row out of view.
    Grid()->scrollTo(current);
}

void TProductsBase::ProductsViewCellDblClick(const QModelIndex& Index) {
    // The lambda supplies the document to open, and an empty string when there is none. Trim
    // serves only the test for blank text; the lookup gets the instructions unchanged.
    OpenRecord(Index, "ProductsGroup", [](const TProductRow& row) {
        if (!row.Product || Trim(row.Product->Instructions()).empty())
            return std::string();
        return AppContentStructures()->GetDocumentPaths()->FindProductDocument(row.Product->Instructions());
    });
}

void TProductsBase::ApplyLookAndFeel() {
    TBrowsePageBase::ApplyLookAndFeel();
    FProductDetailsFrame->UpdateFonts();
}

// --- the page ----------------------------------------------------------------------

TProductsPage::TProductsPage(QWidget* owner) : TProductsBase(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("ProductsPage");
    // The group name matches the one that a double click passes to OpenRecord.
    SetPageNames({"ProductsGroup", "Products", "product", kLayoutRevision, "ProductsViewRevision"});
}

TProductsPage::~TProductsPage() = default;

} // namespace torvane
