#pragma once
// Prints or previews an estimate from its stored copy.
#include "sales/TransactionPrintForm.h"
#include "sales/fEstimatePrintPage.h"

namespace torvane {

class TEstimatePrintForm : public TTransactionPrintForm {
public:
    // As TWorkOrderPrintForm::PrintWorkOrder.
    bool PrintEstimate(const std::string& estimateId, const TSchedulerEvent* event, bool preview);
};

} // namespace torvane
