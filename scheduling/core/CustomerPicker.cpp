/*
 * Holds the one registered factory in a function-local static, built on first use, so registering
 * works whatever the order of static initialisation.
 */
#include "CustomerPicker.h"

namespace torvane {

namespace {
TCustomerPickerFactory& CustomerPickerFactory() {
    static TCustomerPickerFactory factory;
    return factory;
}
} // namespace

void RegisterCustomerPickerFactory(TCustomerPickerFactory factory) { CustomerPickerFactory() = std::move(factory); }

ICustomerPicker* CreateCustomerPicker(QWidget* parent) {
    return CustomerPickerFactory() ? CustomerPickerFactory()(parent) : nullptr;
}

} // namespace torvane
