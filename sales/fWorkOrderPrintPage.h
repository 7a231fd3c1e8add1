#pragma once
// One printed page of a work order: ten lines, the vehicle check-in block
// and the customer's name under the signature line.
#include "sales/fBasePrintPage.h"

namespace torvane {

class TWorkOrderPrintPage : public TBasePrintPage {
public:
    TWorkOrderPrintPage() : TBasePrintPage("WorkOrderPage", TPrintPageKind::WorkOrder) {}
};

} // namespace torvane
