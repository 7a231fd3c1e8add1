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

#include "content/CategoryBrowsePage.h"
#include "content/core/uDocumentBrowse.h"

namespace torvane {

class TDocumentsModel;
class ThvCustomDocumentList;
class ThvDocumentSearchResults;

using TDocumentBrowsePage = TCategoryBrowsePage<ThvDocumentCategory, ThvCustomDocumentList, ThvDocumentSearchResults,
                                                TDocumentRow, TDocumentsModel>;

class TDocumentsBase : public TDocumentBrowsePage {
    Q_OBJECT
public:
    static constexpr int kWatermark = 2;
    static constexpr const char* kReportTitle = "Document Browse";

    Q_INVOKABLE explicit TDocumentsBase(QWidget* owner = nullptr);

    // Shows the category's subcategories with documents for the vehicle and
    // its documents for the vehicle (kNoVehicleFilter: all of them).
    void ShowCategory(ThvDocumentCategory* Category, std::int32_t VehicleId) override;
    void ShowSearchResults(ThvCustomDocumentList* Results) override;
    void DoSearch() override;
    // Copies of the loaded documents of the vehicle whose name holds the term.
    std::unique_ptr<ThvDocumentSearchResults> SearchLoadedDocuments(const std::string& Term) const;

    TGridView* DocumentsGrid() const { return Grid(); }
    TDocumentsModel* DocumentsView() const { return RowsView(); }

protected:
    // A subcategory opens in the document navigator, a document in the
    // preview page.
    virtual void DocumentsViewCellDblClick(const QModelIndex& Index);
};

class TDocumentsPage : public TDocumentsBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13;
    static constexpr const char* kLayoutRevision = "{7BC2C9CC-EC54-49C1-8DB5-1ABD9B3A2EB3}";

    Q_INVOKABLE explicit TDocumentsPage(QWidget* owner = nullptr);
    ~TDocumentsPage() override;
};

} // namespace torvane
