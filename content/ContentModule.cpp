// The content module's registration with the application core, apart from
// the data module itself so that the data module links without the views.
#include "ContentModule.h"

#include "content/ContentViews.h"
#include "content/core/dmDataAbstract.h"
#include "content/tables/ContentTableRules.h"

namespace torvane {

void RegisterContentModule() {
    // The module's tables need their rules classes (registering twice
    // changes nothing).
    RegisterContentTableRules();
    RegisterDataAbstractDataFactory([](TApplicationData& owner) -> std::unique_ptr<IDataAbstractData> {
        return std::make_unique<TDataAbstractData>(owner);
    });
    RegisterContentViews();
}

} // namespace torvane
