#include "fEstimatePrint.h"

#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TEstimatePrintForm::PrintEstimate(const std::string& estimateId, const TSchedulerEvent* event, bool preview) {
    {
        const TWaitScope wait;
        TibqEstimate estimate;
        TibqCustomer customer;
        ReadDocument(estimate, estimateId, customer);
        const TibqCompany& company = DeskAccounting()->GetCompany();
        BuildPages<TEstimatePrintPage>(
            "EstimateLink", estimate.ItemCount(), PrintPageLayout(TPrintPageKind::Estimate).LinesPerPage,
            [&](TEstimatePrintPage& page, int index) { page.FillPage(index, event, customer, company, estimate); });
    }
    return Output(preview);
}

} // namespace torvane
