/*
 * Prints or previews one work order by reading its document, building the pages and passing them
 * to Output.
 */
#include "fWorkOrderPrint.h"

#include "app/kit/AppConstants.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TWorkOrderPrintForm::PrintWorkOrder(const std::string& workOrderId, const TSchedulerEvent* event, bool preview) {
    {
        // Ends with the block, before Output shows or prints anything.
        const TWaitScope wait;
        const TPrintedDocument order = ReadDocument(TPrintPageKind::WorkOrder, workOrderId, GetPrintLinesPerPage());
        BuildPages<TWorkOrderPrintPage>("WorkOrderLink", order, event);
    }
    return Output(preview);
}

} // namespace torvane
