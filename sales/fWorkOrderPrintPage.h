#pragma once
// One printed page of a work order: ten lines, the vehicle check-in block
// and the customer's name under the signature line.
#include "sales/core/ibqSalesOrder.h"
#include "sales/fBasePrintPage.h"

namespace torvane {

class TWorkOrderPrintPage : public TBasePrintPage {
public:
    TWorkOrderPrintPage() : TBasePrintPage("WorkOrderPage", TPrintPageKind::WorkOrder) {}
    void FillPage(int pageIndex, const TSchedulerEvent* event, const TibqCustomer& customer, const TibqCompany& company,
                  const TibqSalesOrder& order) {
        FillShared(pageIndex, event, customer, company, order);
    }
};

} // namespace torvane
