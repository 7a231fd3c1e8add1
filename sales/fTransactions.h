#pragma once
// TTransactionsPage: the "Browse Transactions" page. Lists the estimates,
// work orders and invoices the transaction search finds, grouped by
// customer, newest first; a double click opens one in the transaction
// editor. The transaction report makes a private one to print or export the
// same list.
#include <memory>

#include "app/shell/fBase.h"
#include "sales/core/ListCriteria.h"
#include "sales/core/TransactionListing.h"

namespace torvane {

class TGridGroupModel;
class TGridReportLink;
class TGridView;
class TListPageFill;
class TQBTransactionList;
class TTransactionModel;
class ThvMessageReceiver;

class TTransactionsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTransactionsPage(QWidget* owner = nullptr);
    ~TTransactionsPage() override;

    TGridView* InvoiceView() const { return grid_; }
    TTransactionModel* Model() const { return model_; }
    TGridReportLink& BrowseLink() const { return *link_; }
    int KeptTypeIndex() const { return keptTypeIndex_; }
    const TListCriteria& KeptCriteria() const { return kept_; }

    // Type index: 0 any, 1 estimates, 2 work orders, 3 invoices. The old
    // rows go at once; the package is read on a worker and its rows shown
    // when they come (ListFill() busy until then). The session's errors (no
    // company file) reach the caller; the read's reach the application's
    // exception handler, the rows read before them staying.
    void PopulateFromSearchCriteria(int typeIndex, const TListCriteria& criteria);
    // The fill of a search (PopulateFromSearchCriteria with the session's
    // connection): reads the package of that source on a worker.
    void ReadFrom(TTransactionReadSource source, int typeIndex, const TListCriteria& criteria);
    // The fill of the searches: whether one runs, what follows it.
    TListPageFill& ListFill() const { return *fill_; }
    // Lists the rows of a transaction query the criteria keep (the step the
    // raw query's search ends with).
    void ShowQueriedRows(const TQBTransactionList& list, const TListCriteria& criteria);
    // Asks for a file and exports the list; false when none was chosen.
    bool ExportToFile();
    void SetBlackAndWhite(bool on);
    // Opens the focused row's transaction in the editor by its type.
    void OpenFocusedTransaction();

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void Print() override;
    bool CanPrint() override;
    void RefreshPage() override;
    bool CanRefreshPage() override;
    void DoCopy() override;
    bool CanCopy() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintWatermark();
    void ReceiveMessage(std::int32_t message, void* data);

    TGridView* grid_;
    TTransactionModel* model_;
    TGridGroupModel* groups_;
    std::unique_ptr<TGridReportLink> link_;
    std::unique_ptr<ThvMessageReceiver> receiver_;
    std::unique_ptr<TListPageFill> fill_;
    int keptTypeIndex_ = 0;
    TListCriteria kept_;
    // A search was shown, which the desk's own saves fill again.
    bool searched_ = false;
};

} // namespace torvane
