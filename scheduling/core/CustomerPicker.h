#pragma once
// The customer picker as the scheduling windows use it (the schedule's
// customer search): the sales windows register the factory at start; the
// scheduling windows may not include them. Null until registered.
#include <functional>
#include <string>

class QWidget;

namespace torvane {

class TQBCustomer;

class ICustomerPicker {
public:
    virtual ~ICustomerPicker() = default;
    // The picker's widget, owned by the parent given to the factory.
    virtual QWidget* PickerWidget() = 0;
    virtual void ShowLetter(const std::string& name) = 0;
    virtual void SelectCustomerById(const std::string& id) = 0;
    // Null when no customer is selected.
    virtual TQBCustomer* GetSelectedCustomer() const = 0;
    virtual std::string GetSelectedFullName() const = 0;
};

using TCustomerPickerFactory = std::function<ICustomerPicker*(QWidget* parent)>;
void RegisterCustomerPickerFactory(TCustomerPickerFactory factory);
// A new picker owned by parent; null when no factory is registered.
ICustomerPicker* CreateCustomerPicker(QWidget* parent);

} // namespace torvane
