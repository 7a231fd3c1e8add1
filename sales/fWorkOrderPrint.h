#pragma once
// Prints or previews a work order (the package's sales order) from its
// stored copy.
#include "sales/TransactionPrintForm.h"
#include "sales/fWorkOrderPrintPage.h"

namespace torvane {

class TWorkOrderPrintForm : public TTransactionPrintForm {
public:
    // The event is the editor's appointment (may be null). False when
    // nothing was shown or printed; kit errors reach the caller.
    bool PrintWorkOrder(const std::string& workOrderId, const TSchedulerEvent* event, bool preview);
};

} // namespace torvane
