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

TForumStructureFactory& ForumFactorySlot() {
    static TForumStructureFactory factory;
    return factory;
}

} // namespace

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory) { SchedulingFactorySlot() = std::move(factory); }
void RegisterDataAbstractDataFactory(TDataAbstractDataFactory factory) { DataAbstractFactorySlot() = std::move(factory); }
void RegisterForumStructureFactory(TForumStructureFactory factory) { ForumFactorySlot() = std::move(factory); }

const TSchedulingDataFactory& SchedulingDataFactory() { return SchedulingFactorySlot(); }
const TDataAbstractDataFactory& DataAbstractDataFactory() { return DataAbstractFactorySlot(); }
const TForumStructureFactory& ForumStructureFactory() { return ForumFactorySlot(); }

} // namespace torvane
