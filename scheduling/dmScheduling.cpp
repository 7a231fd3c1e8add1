#include "dmScheduling.h"

#include "scheduling/SchedulingCommands.h"
#include "scheduling/SchedulingViews.h"
#include "scheduling/core/SchedulingChecks.h"

namespace torvane {

TSchedulingData* SchedulingData = nullptr;

TSchedulingData::TSchedulingData(TApplicationData& owner) : owner_(owner) { SchedulingData = this; }

TSchedulingData::~TSchedulingData() {
    if (SchedulingData == this)
        SchedulingData = nullptr;
}

void RegisterSchedulingModule() {
    RegisterSchedulingDataFactory([](TApplicationData& owner) -> std::unique_ptr<ISchedulingData> {
        return std::make_unique<TSchedulingData>(owner);
    });
    ContributeSchedulingChecks();
    ContributeSchedulingMessages();
    RegisterSchedulingViews();
}

} // namespace torvane
