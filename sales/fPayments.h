#pragma once
// TPaymentsPage: the "Browse Payments" page. Lists the received payments the
// payment search finds, grouped by payment method; a double click offers
// the payment's receipt. The payment report makes a private one to print or
// export the same list.
#include <memory>

#include "app/shell/fBase.h"
#include "sales/core/ListCriteria.h"

namespace torvane {

class TGridGroupModel;
class TGridReportLink;
class TGridView;
class TListPageFill;
class TPaymentModel;
class TQBConnection;
class TQBReceivedPayment;
class ThvMessageReceiver;

class TPaymentsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPaymentsPage(QWidget* owner = nullptr);
    ~TPaymentsPage() override;

    TGridView* PaymentView() const { return grid_; }
    TPaymentModel* Model() const { return model_; }
    TGridReportLink& BrowseLink() const { return *link_; }
    const TListCriteria& KeptCriteria() const { return kept_; }

    // The old rows go at once; the package is read on a worker and its rows
    // shown when they come (ListFill() busy until then). The session's errors (no
    // company file) reach the caller, the read's the application's
    // exception handler.
    void PopulateFromSearchCriteria(const TListCriteria& criteria);
    // The fill of a search (PopulateFromSearchCriteria with a copy of the
    // session's connection): reads the package of that connection on a
    // worker.
    void ReadFrom(TQBConnection connection, const TListCriteria& criteria);
    // The fill of the searches: whether one runs, what follows it.
    TListPageFill& ListFill() const { return *fill_; }
    // The payment of the focused row in the shared list of the last search;
    // null when none.
    TQBReceivedPayment* GetSelectedPayment() const;
    // Offers the focused payment's receipt.
    void PrintSelectedPayment();
    // Asks for a file and exports the list; false when none was chosen.
    bool ExportGrid();
    void SetBlackAndWhite(bool on);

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

    TGridView* grid_;
    TPaymentModel* model_;
    TGridGroupModel* groups_;
    std::unique_ptr<TGridReportLink> link_;
    std::unique_ptr<ThvMessageReceiver> receiver_;
    std::unique_ptr<TListPageFill> fill_;
    TListCriteria kept_;
    // A search was shown, which the desk's own payments fill again.
    bool searched_ = false;
};

} // namespace torvane
