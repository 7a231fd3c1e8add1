#pragma once
// TDataAbstractData: the content data module. The application data module
// creates the one instance (after registration by the program) after the
// scheduling data module and frees it; DataAbstractData points at it
// meanwhile.
//
// For now there are no common-install tables to load.
#include "app/core/AppModules.h"

namespace torvane {

class TDataAbstractData : public IDataAbstractData {
public:
    explicit TDataAbstractData(TApplicationData& owner);
    ~TDataAbstractData() override;
    TDataAbstractData(const TDataAbstractData&) = delete;
    TDataAbstractData& operator=(const TDataAbstractData&) = delete;

    TApplicationData& Owner() const { return owner_; }

private:
    TApplicationData& owner_;
};

// The one content data module (null outside its lifetime).
extern TDataAbstractData* DataAbstractData;

// Registers the content data module's and the forum structure's factories
// with the application core; the program calls it once before the main
// window is created.
void RegisterContentModule();

} // namespace torvane
