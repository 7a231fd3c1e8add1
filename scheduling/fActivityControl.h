#pragma once
// TActivityControl: what installers and sales people may do; for now whether
// a fully paid work order may be invoiced again (InvoicePaidWorkOrders of the
// scheduling options record). A login that may not change the scheduling
// set-up sees it read-only, with a line telling why.
#include "app/options/fOptionsBase.h"

class QCheckBox;

namespace torvane {

class TActivityControl : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TActivityControl(QWidget* owner = nullptr);

    bool SaveOptions() override;
    int GetHelpContext() override { return HelpContext(); }

    QCheckBox* InvoicePaidCheckBox() const { return invoicePaid_; }

private:
    QCheckBox* invoicePaid_ = nullptr;
    bool mayChange_ = false;
};

inline constexpr int kActivityControlHelpContext = 90;

} // namespace torvane
