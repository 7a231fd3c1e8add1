/*
 * Keeps the current forms in a function-local static that is never null, so SalesForms() can
 * dereference it without a check.
 */
#include "SalesForms.h"

namespace torvane {

namespace {

std::shared_ptr<ISalesForms>& SalesFormsSlot() {
    static std::shared_ptr<ISalesForms> forms = std::make_shared<ISalesForms>();
    return forms;
}

} // namespace

void RegisterSalesForms(std::shared_ptr<ISalesForms> forms) {
    SalesFormsSlot() = forms ? std::move(forms) : std::make_shared<ISalesForms>();
}

ISalesForms& SalesForms() { return *SalesFormsSlot(); }

} // namespace torvane
