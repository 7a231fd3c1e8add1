#pragma once
// One printed page of an estimate ("Quote"): twenty-one lines and the terms.
#include "sales/fBasePrintPage.h"

namespace torvane {

class TEstimatePrintPage : public TBasePrintPage {
public:
    TEstimatePrintPage() : TBasePrintPage("EstimatePage", TPrintPageKind::Estimate) {}
};

} // namespace torvane
