#pragma once
// TTransactionReportSettingsForm: the "Transaction History" dialog: the list
// report's criteria with the transaction type; "Report" previews and
// "Export" exports the transaction list of a private transactions page.
#include <memory>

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
    // Fills a black-and-white transactions page with the dialog's criteria
    // and runs the action once its rows are all shown.
    template <class F> void WithFilledPage(F action);
    QComboBox* typeCombo_;
    QPushButton* exportButton_;
    // The page of the last report or export, kept until the next one.
    std::unique_ptr<TTransactionsPage> page_;
};

} // namespace torvane
