#include "fWorkOrderPrint.h"

#include "app/kit/AppConstants.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TWorkOrderPrintForm::PrintWorkOrder(const std::string& workOrderId, const TSchedulerEvent* event, bool preview) {
    {
        const TWaitScope wait;
        TibqSalesOrder order;
        TibqCustomer customer;
        ReadDocument(order, workOrderId, customer);
        const TibqCompany& company = DeskAccounting()->GetCompany();
        BuildPages<TWorkOrderPrintPage>(
            "WorkOrderLink", order.ItemCount(), GetPrintLinesPerPage(),
            [&](TWorkOrderPrintPage& page, int index) { page.FillPage(index, event, customer, company, order); });
    }
    return Output(preview);
}

} // namespace torvane
