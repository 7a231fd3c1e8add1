#pragma once
// TDocumentsBase: the document browse frame: the subcategories and documents
// of one document category (or the results of a search) in a grid, with
// subcategories first; a double click opens a subcategory in the document
// navigator or a document in the preview page. TDocumentsPage: the main
// window's "Document Browse" page built on it; the vehicle information
// page's document sheet is the other descendant (it passes the current
// vehicle as filter).
#include <cstdint>
#include <memory>
#include <string>

#include "content/BrowsePageBase.h"
#include "content/core/uDocumentBrowse.h"

namespace torvane {

class TBrowseCellDelegate;
class TDocumentsModel;
class ThvCustomDocumentList;
class ThvDocumentSearchResults;

class TDocumentsBase : public TBrowsePageBase {
    Q_OBJECT
public:
    static constexpr int kWatermark = 2;
    static constexpr std::int32_t kNoVehicleFilter = -1;
    static constexpr const char* kReportTitle = "Document Browse";

    Q_INVOKABLE explicit TDocumentsBase(QWidget* owner = nullptr);
    ~TDocumentsBase() override;

    // Shows the category's subcategories with documents for the vehicle and
    // its documents for the vehicle (kNoVehicleFilter: all of them).
    void ShowCategory(ThvDocumentCategory* Category, std::int32_t VehicleId);
    void ShowSearchResults(ThvCustomDocumentList* Results);
    void DoSearch() override;
    bool IsSearchMode() const override;
    // Copies of the loaded documents of the vehicle whose name holds the term.
    std::unique_ptr<ThvDocumentSearchResults> SearchLoadedDocuments(const std::string& Term) const;
    // The row of a grid record (record = model row) with the subcategory or
    // document it stands for; null beyond them or with nothing shown.
    const TDocumentRow* GetRecordItem(int RecordIndex) const;

    void RefreshPage() override;

    ThvDocumentCategory* ShownCategory() const { return FShownCategory; }
    std::int32_t VehicleFilter() const { return FVehicleFilter; }
    ThvCustomDocumentList* ShownList() const { return FShownList; }
    const TDocumentRows& Rows() const { return FRows; }
    TGridView* DocumentsGrid() const { return Grid(); }
    TDocumentsModel* DocumentsView() const { return FDocumentsView; }

protected:
    // A subcategory opens in the document navigator, a document in the
    // preview page.
    virtual void DocumentsViewCellDblClick(const QModelIndex& Index);

private:
    void FillGrid(TDocumentRows Rows, ThvCustomDocumentList* List);

    TDocumentsModel* FDocumentsView;
    TBrowseCellDelegate* FDelegate;
    std::int32_t FVehicleFilter = kNoVehicleFilter;
    ThvDocumentCategory* FShownCategory = nullptr;
    ThvCustomDocumentList* FShownList = nullptr;
    std::unique_ptr<ThvDocumentSearchResults> FSearchResults;
    TDocumentRows FRows;
};

class TDocumentsPage : public TDocumentsBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13;
    static constexpr const char* kLayoutRevision = "{7BC2C9CC-EC54-49C1-8DB5-1ABD9B3A2EB3}";

    Q_INVOKABLE explicit TDocumentsPage(QWidget* owner = nullptr);
    ~TDocumentsPage() override;

    void PageActivated() override;
    void LoadLayout() override;
    void SaveLayout() override;
};

} // namespace torvane
