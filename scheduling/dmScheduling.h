#pragma once
// TSchedulingData: the scheduling data module. The application data module
// creates the one instance (after registration by the program) before the
// content data module and frees it; SchedulingData points at it meanwhile.
//
// For now the accounting package is never installed or configured, so every
// test answers false and every command does nothing.
#include "app/core/AppModules.h"
#include "scheduling/core/SchedulingModule.h"

namespace torvane {

class TSchedulingData : public ISchedulingData, public ISchedulingModule {
public:
    explicit TSchedulingData(TApplicationData& owner);
    ~TSchedulingData() override;
    TSchedulingData(const TSchedulingData&) = delete;
    TSchedulingData& operator=(const TSchedulingData&) = delete;

    TApplicationData& Owner() const { return owner_; }

private:
    TApplicationData& owner_;
};

// The one scheduling data module (null outside its lifetime).
extern TSchedulingData* SchedulingData;

// Registers the module's factory with the application core and the desk's
// post-start checks, desktop alert items, message handlers and views; the
// program calls it once before the main window is created.
void RegisterSchedulingModule();

} // namespace torvane
