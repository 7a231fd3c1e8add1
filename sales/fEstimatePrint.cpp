/*
 * Reads an estimate, asking for its page layout's lines per page, and builds the pages under a
 * wait scope that ends before Output prints or previews.
 */
#include "fEstimatePrint.h"

#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool TEstimatePrintForm::PrintEstimate(const std::string& estimateId, const TSchedulerEvent* event, bool preview) {
    {
        const TWaitScope wait;
        const TPrintedDocument estimate =
            ReadDocument(TPrintPageKind::Estimate, estimateId, PrintPageLayout(TPrintPageKind::Estimate).LinesPerPage);
        BuildPages<TEstimatePrintPage>("EstimateLink", estimate, event);
    }
    return Output(preview);
}

} // namespace torvane
