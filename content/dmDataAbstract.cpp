/*
 * Hands the application core a factory that builds the content data module on request, and keeps a
 * global pointer to the latest instance, which its destructor clears only while it still points
 * there.
 */
#include "dmDataAbstract.h"

#include "content/ContentViews.h"

namespace torvane {

TDataAbstractData* DataAbstractData = nullptr;

TDataAbstractData::TDataAbstractData(TApplicationData& owner) : owner_(owner) { DataAbstractData = this; }

TDataAbstractData::~TDataAbstractData() {
    if (DataAbstractData == this)
        DataAbstractData = nullptr;
}

void RegisterContentModule() {
    RegisterDataAbstractDataFactory([](TApplicationData& owner) -> std::unique_ptr<IDataAbstractData> {
        return std::make_unique<TDataAbstractData>(owner);
    });
    RegisterContentViews();
}

} // namespace torvane
