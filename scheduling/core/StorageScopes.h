#pragma once
// Brackets of the calendar storage for a scope, ended also when an exception
// passes: one storage update, one edit of an event.
#include "scheduling/core/SchedulerStorage.h"

namespace torvane {

class TStorageUpdateScope {
public:
    explicit TStorageUpdateScope(TSchedulerStorage& storage) : storage_(storage) { storage_.BeginUpdate(); }
    ~TStorageUpdateScope() { storage_.EndUpdate(); }
    TStorageUpdateScope(const TStorageUpdateScope&) = delete;
    TStorageUpdateScope& operator=(const TStorageUpdateScope&) = delete;

private:
    TSchedulerStorage& storage_;
};

class TEventEditScope {
public:
    explicit TEventEditScope(TSchedulerEvent& event) : event_(event) { event_.BeginEditing(); }
    ~TEventEditScope() { event_.EndEditing(); }
    TEventEditScope(const TEventEditScope&) = delete;
    TEventEditScope& operator=(const TEventEditScope&) = delete;

private:
    TSchedulerEvent& event_;
};

} // namespace torvane
