#include "SchedulingModule.h"

#include "app/core/dmApplication.h"

namespace torvane {

ISchedulingModule* SchedulingModule() {
    return ApplicationData ? dynamic_cast<ISchedulingModule*>(ApplicationData->GetSchedulingData()) : nullptr;
}

} // namespace torvane
