#pragma once
// TTransactionReportSettingsForm: the "Transaction History" dialog: the list
// report's criteria with the transaction type; "Report" previews and
// "Export" exports the transaction list of a private transactions page.
#include "sales/fListReportSettings.h"

class QComboBox;

namespace torvane {

class TTransactionsPage;

class TTransactionReportSettingsForm : public TListReportSettingsForm {
    Q_OBJECT
public:
    explicit TTransactionReportSettingsForm(QWidget* parent = nullptr);
    ~TTransactionReportSettingsForm() override;

    QComboBox* TransactionTypeCombo() const { return typeCombo_; }
    QPushButton* ExportButton() const { return exportButton_; }
    void Export();

protected:
    void Report() override;

private:
    // A black-and-white transactions page filled with the dialog's criteria,
    // freed whatever the action does.
    template <class F> void WithFilledPage(F action);
    QComboBox* typeCombo_;
    QPushButton* exportButton_;
};

} // namespace torvane
