#pragma once
// The customer field of the search panels and report dialogs: a drop-down
// edit whose pop-up is the customer picker. Typing shows the customers of
// the typed letter, the opened picker takes the focus, and Enter or a click
// on a customer puts their full name into the edit (Escape closes it).
namespace torvane {

class TCustomerSelectPage;
class TPopupEdit;

// Makes the picker the edit's pop-up (300 pixels wide, sizeable) and
// answers it.
TCustomerSelectPage* AttachCustomerPicker(TPopupEdit* edit);

} // namespace torvane
