#pragma once
// TWorkOrderLookupForm: the modal dialog in which the user picks one open
// work order from those dated in a range. Refresh rereads the range's work
// orders on a worker thread; when they come they become the shared
// work-order list and the open ones are listed (fully invoiced and manually
// closed orders are left out), the columns fitted to the rows in view.
#include <QDialog>
#include <memory>
#include <optional>

#include "app/kit/BackgroundWork.h"

#include "platform/SysUtils.h"
#include "sales/TransactionModel.h"
#include "sales/core/TransactionDocument.h"

class QDateEdit;
class QPushButton;

namespace torvane {

class TGridView;
class TProgressNotice;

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

    // Rereads the range's work orders on a worker; the rows listed stay
    // until the open ones of the range replace them (Reading() until then).
    // A newer Refresh drops the read on its way; a failed read reaches the
    // application's exception handler.
    void Refresh();
    bool Reading() const { return read_.Busy(); }
    // The focused row's order as the shared list holds it; none when no row
    // is focused.
    std::optional<TTransactionDocument> GetSelectedWorkOrder() const;

protected:
    // Delete clears a date edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOk();
    void Choose();
    // The rows read are listed, newest first and focused.
    void ShowRows(std::vector<TTransactionRow> rows);

    QDateEdit* fromDateEdit_;
    QDateEdit* toDateEdit_;
    TGridView* view_;
    TTransactionModel* model_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* helpButton_;
    std::unique_ptr<TProgressNotice> notice_;
    TBackgroundWork read_; // last: goes first, dropping what is on its way
};

} // namespace torvane
