// The content module's registration with the application core, apart from
// the data module itself so that the data module links without the views.
#include "content/ContentViews.h"
#include "content/dmDataAbstract.h"

namespace torvane {

void RegisterContentModule() {
    RegisterDataAbstractDataFactory([](TApplicationData& owner) -> std::unique_ptr<IDataAbstractData> {
        return std::make_unique<TDataAbstractData>(owner);
    });
    RegisterContentViews();
}

} // namespace torvane
