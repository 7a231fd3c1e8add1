#pragma once
// TPaymentSelectFrame: the payment search of the "Payments" navigation
// group: the criteria of the shared search panel filling the payments page.
#include "sales/ListSearchFrame.h"

namespace torvane {

class TPaymentSelectFrame : public TListSearchFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPaymentSelectFrame(QWidget* owner = nullptr);
    ~TPaymentSelectFrame() override;

protected:
    TBasePage* OpenListPage() override;
    void Populate(TBasePage& page, const TListCriteria& criteria) override;
};

} // namespace torvane
