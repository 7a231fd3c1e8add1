#pragma once
// TActivityControl: what installers and sales people may do; for now whether
// a fully paid work order may be invoiced again (InvoicePaidWorkOrders of the
// scheduling options record).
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
};

inline constexpr int kActivityControlHelpContext = 90;

} // namespace torvane
