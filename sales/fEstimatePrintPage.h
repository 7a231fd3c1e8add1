#pragma once
// One printed page of an estimate ("Quote"): twenty-one lines and the terms.
#include "sales/core/ibqEstimate.h"
#include "sales/fBasePrintPage.h"

namespace torvane {

class TEstimatePrintPage : public TBasePrintPage {
public:
    TEstimatePrintPage() : TBasePrintPage("EstimatePage", TPrintPageKind::Estimate) {}
    void FillPage(int pageIndex, const TSchedulerEvent* event, const TibqCustomer& customer, const TibqCompany& company,
                  const TibqEstimate& estimate) {
        FillShared(pageIndex, event, customer, company, estimate);
    }
};

} // namespace torvane
