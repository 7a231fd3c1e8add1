#pragma once
// TWorkOrderLookupForm: the modal dialog in which the user picks one open
// work order from those dated in a range. Refresh rereads the shared
// work-order list for the range; fully invoiced and manually closed orders
// are left out.
#include <QDialog>
#include <optional>

#include "platform/SysUtils.h"
#include "sales/TransactionModel.h"
#include "sales/core/TransactionDocument.h"

class QDateEdit;
class QPushButton;

namespace torvane {

class TGridView;

inline constexpr int kWorkOrderLookupHelpContext = 42;

class TWorkOrderLookupForm : public QDialog {
    Q_OBJECT
public:
    // The columns of the transactions list; those of the work order's
    // number and amounts shown, the address bands hidden.
    using enum TTransactionModel::TColumn;

    explicit TWorkOrderLookupForm(QWidget* parent = nullptr);
    ~TWorkOrderLookupForm() override;

    TGridView* SalesOrderView() const { return view_; }
    QPushButton* OkButton() const { return ok_; }
    void SetDateRange(TDateTime from, TDateTime to);

    // Rereads the range's work orders and lists the open ones.
    void Refresh();
    // The focused row's order as the shared list holds it; none when no row
    // is focused.
    std::optional<TTransactionDocument> GetSelectedWorkOrder() const;

protected:
    // Delete clears a date edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOk();
    void Choose();

    QDateEdit* fromDateEdit_;
    QDateEdit* toDateEdit_;
    TGridView* view_;
    TTransactionModel* model_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* helpButton_;
};

} // namespace torvane
