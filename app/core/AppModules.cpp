#include "AppModules.h"

#include <utility>

namespace torvane {

namespace {

TSchedulingDataFactory& SchedulingFactorySlot() {
    static TSchedulingDataFactory factory;
    return factory;
}

TDataAbstractDataFactory& DataAbstractFactorySlot() {
    static TDataAbstractDataFactory factory;
    return factory;
}

} // namespace

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory) { SchedulingFactorySlot() = std::move(factory); }
void RegisterDataAbstractDataFactory(TDataAbstractDataFactory factory) {
    DataAbstractFactorySlot() = std::move(factory);
}

const TSchedulingDataFactory& SchedulingDataFactory() { return SchedulingFactorySlot(); }
const TDataAbstractDataFactory& DataAbstractDataFactory() { return DataAbstractFactorySlot(); }

} // namespace torvane
