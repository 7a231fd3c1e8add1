#pragma once
// TPaymentReportSettingsForm: the "Payment History" dialog: the list report's
// criteria; "Report" previews and "Export" exports the payment list of a
// private payments page.
#include <memory>

#include "sales/fListReportSettings.h"

namespace torvane {

class TPaymentsPage;

class TPaymentReportSettingsForm : public TListReportSettingsForm {
    Q_OBJECT
public:
    explicit TPaymentReportSettingsForm(QWidget* parent = nullptr);
    ~TPaymentReportSettingsForm() override;

    QPushButton* ExportButton() const { return exportButton_; }
    void Export();

protected:
    void Report() override;

private:
    // Fills a black-and-white payments page with the dialog's criteria and
    // runs the action once its rows are all shown.
    template <class F> void WithFilledPage(F action);
    QPushButton* exportButton_;
    // The page of the last report or export, kept until the next one.
    std::unique_ptr<TPaymentsPage> page_;
};

} // namespace torvane
