#include "fScheduleCustomerSearch.h"

#include <QLineEdit>

#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/SearchBox.h"
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/NamedCustomer.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "scheduling/core/CustomerPicker.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

TScheduleCustomerSearchFrame::TScheduleCustomerSearchFrame(QAction* searchAction, QWidget* parent)
    : TScheduleSearchBaseFrame(TScheduleSearchKind::Customer, searchAction, parent), popupEdit_(new TPopupEdit(this)) {
    setObjectName("ScheduleCustomerSearchFrame");
    popupEdit_->setObjectName("SearchEdit");
    popupEdit_->Edit()->setObjectName("SearchEditText");
    BindEdit(popupEdit_, popupEdit_->Edit());
    // The picker is made when the pop-up first drops down: the page's first
    // paint shows only the edit. Connected first, so it is there before the
    // edit places the pop-up.
    connect(popupEdit_, &TPopupEdit::AboutToPopup, this, [this] {
        MakePicker();
        if (tree_) {
            tree_->expandAll();
            tree_->setFocus(Qt::PopupFocusReason);
        }
    });
}

void TScheduleCustomerSearchFrame::MakePicker() {
    if (pickerMade_)
        return;
    pickerMade_ = true;
    picker_ = CreateCustomerPicker(popupEdit_);
    if (!picker_)
        return;
    popupEdit_->SetPopupControl(picker_->PickerWidget());
    popupEdit_->SetPopupSize({kPopupWidth, kPopupHeight});
    popupEdit_->SetPopupSizeable(true);
    tree_ = picker_->PickerWidget()->findChild<TGridView*>("CustomerTreeList");
    if (!tree_)
        return;
    // A customer picked: no last search any more, the customer's full name
    // in the edit (tag 1 through the text change), the pop-up closed.
    popupEdit_->SetPickGrid(tree_, [this]() -> std::optional<QString> {
        const std::string name = picker_->GetSelectedFullName();
        if (name.empty())
            return std::nullopt;
        SearchBox()->ForgetSearch();
        return QString::fromStdString(name);
    });
}

QLineEdit* TScheduleCustomerSearchFrame::GetSearchEdit() const { return popupEdit_->Edit(); }

void TScheduleCustomerSearchFrame::Search() {
    TScheduleSearchBaseFrame::Search();
    if (popupEdit_->IsPoppedUp())
        popupEdit_->ClosePopup();
}

void TScheduleCustomerSearchFrame::ResetSearch() {
    TScheduleSearchBaseFrame::ResetSearch();
    if (popupEdit_->IsPoppedUp())
        popupEdit_->ClosePopup();
}

void TScheduleCustomerSearchFrame::DoSearch() {
    const TWaitScope wait;
    popupEdit_->setToolTip(QString());
    // The customer searched is the one the edit shows: the picked one while
    // the edit shows its name, else the one of that full name.
    TCustomerEditValue shown;
    shown.Name = GetSearchText();
    if (Trim(shown.Name).empty()) {
        GetResults().Search(shown.Name);
        return;
    }
    if (const TQBCustomer* picked = picker_ ? picker_->GetSelectedCustomer() : nullptr) {
        shown.HeldId = picked->ListID;
        shown.HeldName = picker_->GetSelectedFullName();
    }
    TQBCustomerCacheList* cache = AccountingSession().GetCustomerCache();
    const TNamedCustomer named = cache ? NamedCustomer(shown, *cache) : TNamedCustomer{};
    const TQBCustomer* customer = named.Id.empty() ? nullptr : cache->FindCustomer(named.Id);
    if (!customer) {
        // No customer's appointments are the results of this name.
        GetResults().FindNothing();
        popupEdit_->setToolTip(LiteralToolTip(QString::fromStdString(named.Refusal)));
        return;
    }
    GetResults().Search(shown.Name, customer->FullName.empty() ? customer->Name : customer->FullName);
}

} // namespace torvane
