/*
 * Shows one category's documents or the results of a search in a grid, and opens a row on a double
 * click. ShowCategory and ShowSearchResults both build their rows first and then pass them to
 * FillGrid with the list they came from, while DoSearch picks where to search by the vehicle
 * filter. The page class at the end adds only its help context, object name and layout names.
 */
#include "fDocuments.h"

#include <QHeaderView>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "app/kit/SearchBox.h"
#include "app/kit/TaskDialog.h"
#include "content/BrowseGridModels.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvDocumentStructure.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {
constexpr int kDocumentNameWidth = 320;
constexpr int kDocumentTypeWidth = 140;
} // namespace

TDocumentsBase::TDocumentsBase(QWidget* owner)
    : TDocumentBrowsePage(owner, "DocumentsGrid", "DocumentBrowseLink", kReportTitle, kWatermark, "DocumentsView") {
    setObjectName("DocumentsBase");
    TGridView* grid = Grid();
    grid->setColumnHidden(TDocumentsModel::CreatedColumn, true);
    grid->setColumnWidth(TDocumentsModel::NameColumn, kDocumentNameWidth);
    grid->setColumnWidth(TDocumentsModel::TypeColumn, kDocumentTypeWidth);
    grid->SetSortKeys(
        {{TDocumentsModel::TypeColumn, Qt::AscendingOrder}, {TDocumentsModel::NameColumn, Qt::AscendingOrder}});
    // The column's own result is just one input: the row numbers, the subcategory count and the
    // search mode go along, so subcategories can stay first whatever the column. Rows() is read at
    // each comparison and so follows every refill.
    grid->SetColumnCompareFunction([this](const QModelIndex& left, const QModelIndex& right, int, int result) {
        return CompareDocumentRows(left.row(), right.row(), result, Rows().SubcategoryCount, IsSearchMode());
    });
    connect(grid, &QAbstractItemView::doubleClicked, this,
            Guarded([this](const QModelIndex& index) { DocumentsViewCellDblClick(index); }));
}

void TDocumentsBase::ShowCategory(ThvDocumentCategory* Category, std::int32_t VehicleId) {
    {
        // Both scopes end with this block, before the first row gets the focus and the background
        // is drawn.
        const TUpdatesOffScope bracket(Grid());
        const TWaitScope wait;
        ResetSearchBox();
        SetShownCategory(Category, VehicleId);
        TDocumentRows rows;
        if (Category)
            rows = DocumentCategoryRows(*Category, VehicleId);
        // A null category still gets here, with no rows and no source list, and so empties the
        // grid.
        FillGrid(std::move(rows), Category ? &Category->Documents() : nullptr);
    }
    Grid()->FocusFirstDataRow();
    UpdateGridBackground();
}

void TDocumentsBase::ShowSearchResults(ThvCustomDocumentList* Results) {
    {
        const TUpdatesOffScope bracket(Grid());
        const TWaitScope wait;
        TDocumentRows rows;
        if (Results)
            rows = DocumentSearchRows(*Results);
        FillGrid(std::move(rows), Results);
    }
    Grid()->FocusFirstDataRow();
    UpdateGridBackground();
}

std::unique_ptr<ThvDocumentSearchResults> TDocumentsBase::SearchLoadedDocuments(const std::string& Term) const {
    return torvane::SearchLoadedDocuments(*AppContentStructures()->GetDocumentCategories(), VehicleFilter(), Term);
}

void TDocumentsBase::DoSearch() {
    RunSearch([this](const std::string& text) {
        // Without a vehicle filter the category structure does the search; with one, only
        // documents already loaded for that vehicle are searched.
        return VehicleFilter() == kNoVehicleFilter
                   ? AppContentStructures()->GetDocumentCategories()->Search(text, false, false)
                   : SearchLoadedDocuments(text);
    });
}

void TDocumentsBase::DocumentsViewCellDblClick(const QModelIndex& Index) {
    OpenRecord(Index, "DocumentsGroup", [this](const TDocumentRow& row) {
        if (!row.Document)
            return std::string();
        // A name of blanks alone is empty after Trim, so the user sees the message and no path is
        // looked up. The empty string returned stands for no file to open.
        if (Trim(row.Document->FileName()).empty()) {
            ShowInformation(kDocumentWithoutFileText, this);
            return std::string();
        }
        const TWaitScope wait;
        return AppContentStructures()->GetDocumentPaths()->FindVehicleDocument(row.Document->FileName());
    });
}

// --- the page ----------------------------------------------------------------------

TDocumentsPage::TDocumentsPage(QWidget* owner) : TDocumentsBase(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("DocumentsPage");
    SetPageNames({"DocumentsGroup", "Documents", "document", kLayoutRevision, "DocumentsViewRevision"});
}

TDocumentsPage::~TDocumentsPage() = default;

} // namespace torvane
