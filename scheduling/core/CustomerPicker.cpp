#include "CustomerPicker.h"

namespace torvane {

namespace {
TCustomerPickerFactory& Factory() {
    static TCustomerPickerFactory factory;
    return factory;
}
} // namespace

void RegisterCustomerPickerFactory(TCustomerPickerFactory factory) { Factory() = std::move(factory); }

ICustomerPicker* CreateCustomerPicker(QWidget* parent) { return Factory() ? Factory()(parent) : nullptr; }

} // namespace torvane
