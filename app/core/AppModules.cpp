/*
 * Keeps one factory for the scheduling data module in a function-local static that is built on
 * first use; registering again replaces the earlier factory.
 */
#include "AppModules.h"

#include <utility>

namespace torvane {

namespace {

TSchedulingDataFactory& SchedulingFactorySlot() {
    static TSchedulingDataFactory factory;
    return factory;
}

} // namespace

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory) { SchedulingFactorySlot() = std::move(factory); }

const TSchedulingDataFactory& SchedulingDataFactory() { return SchedulingFactorySlot(); }

} // namespace torvane
