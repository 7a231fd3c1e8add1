#pragma once
// TPaymentReportSettingsForm: the "Payment History" dialog: the list report's
// criteria; "Report" previews and "Export" exports the payment list of a
// private payments page.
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
    template <class F> void WithFilledPage(F action);
    QPushButton* exportButton_;
};

} // namespace torvane
