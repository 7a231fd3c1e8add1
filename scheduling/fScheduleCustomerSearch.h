#pragma once
// TScheduleCustomerSearchFrame: the customer kind: a drop-down edit whose
// pop-up is the customer picker; the search finds the appointments of the
// work orders of the customer whose full name the edit shows, picked or
// typed (NamedCustomer.h). A text that names no customer finds nothing and
// says why in the edit's tip; an empty edit changes nothing.
#include "scheduling/fScheduleSearchBase.h"

namespace torvane {

class ICustomerPicker;
class TPopupEdit;
class TGridView;

class TScheduleCustomerSearchFrame : public TScheduleSearchBaseFrame {
    Q_OBJECT
public:
    static constexpr int kPopupWidth = 300;
    static constexpr int kPopupHeight = 300;

    TScheduleCustomerSearchFrame(QAction* searchAction, QWidget* parent = nullptr);

    QLineEdit* GetSearchEdit() const override;
    TPopupEdit* PopupEdit() const { return popupEdit_; }
    // Made on first use (or the first drop-down); null when no picker is
    // registered.
    ICustomerPicker* Picker() {
        MakePicker();
        return picker_;
    }

    void Search() override;
    void ResetSearch() override;

protected:
    void DoSearch() override;

private:
    void MakePicker();

    TPopupEdit* popupEdit_;
    ICustomerPicker* picker_ = nullptr;
    TGridView* tree_ = nullptr;
    bool pickerMade_ = false;
};

} // namespace torvane
