#pragma once
// TCustomerSelectPage: the system's customer picker. The accounting
// customers of one letter as a tree (jobs under their customers) beside the
// letter buttons "A" to "Z" and "..." (names before "A"); "New Customer" and
// "Edit Customer" open the customer editor. It keeps itself current from the
// dispatcher's customer-added and customer-changed messages.
//
// A letter comes from the customer cache's letter index on the window's
// thread. The first letter shown starts the read of the whole customer list
// on a worker (TCustomerListLoader); until it arrives the tree waits under a
// progress notice and fills then. A letter chosen once the list is older than
// the customer cache's time-out shows the cached rows at once while the list
// is read again; the tree then refills, keeping the selected customer.
//
// The tree's rows are copies of the letter's customers whose cells are made
// only when shown, sorted or searched (TCustomerRows); a large letter's were
// prepared on the worker that read the list and are used while the letter is
// unchanged (TPreparedCustomerLetters).
#include <memory>
#include <string>
#include <vector>

#include "app/kit/SlicedWork.h"
#include "app/shell/fBase.h"
#include "sales/CustomerRows.h"
#include "scheduling/core/CustomerPicker.h"

class QAction;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace torvane {

class TGridView;
class TPickerModel;
class TProgressNotice;
class TQBCustomer;
class ThvMessageReceiver;

class TCustomerSelectPage : public TBasePage, public ICustomerPicker {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCustomerSelectPage(QWidget* owner = nullptr);
    ~TCustomerSelectPage() override;

    using TColumn = TCustomerColumns::TColumn;
    using enum TCustomerColumns::TColumn;

    QWidget* PickerWidget() override { return this; }
    TGridView* CustomerTreeList() const { return tree_; }
    QPushButton* NewCustomerButton() const { return newCustomerButton_; }
    QAction* EditAction() const { return editAction_; }
    // The letter buttons "A" to "Z", then "...".
    const std::vector<QToolButton*>& LetterButtons() const { return letterButtons_; }
    // The caption of the pressed letter button; empty when none.
    QString PressedLetter() const;

    // Shows the customers of the first letter of name (upper-cased); any
    // other first character shows the names before "A". While the customer
    // list is being read the tree is empty and fills once it arrives.
    void ShowLetter(const std::string& name) override;
    // Refills the tree from the cache's customers of the letter shown.
    void PopulateCustomers();
    // Reads the whole customer list again; the tree refills when it arrives.
    void Refresh();
    // The letter shown ("A" to "Z" or "..."); empty before the first.
    const std::string& ShownLetter() const { return letter_; }
    // Waiting for the customer list (the notice shows after a second).
    bool WaitingForCustomers() const { return notice_ != nullptr; }
    TProgressNotice* LoadingNotice() const { return notice_.get(); }
    TQBCustomer* GetSelectedCustomer() const override;
    // The selected customer's full name (a job as "Customer:Job").
    std::string GetSelectedFullName() const override;
    std::string GetSelectedName() const;
    // The selected customer's id; else the id waiting for the first fill.
    std::string GetSelectedCustomerId() const;
    static std::string GetCustomerFullName(const TQBCustomer& customer);
    // Selects the customer of that id; on an empty tree the id waits for
    // the next fill. An unknown id changes nothing.
    void SelectCustomerById(const std::string& id) override;
    void FocusCustomerById(const std::string& id);
    // Within a drop-down the page is never shorter than its letter column,
    // so every letter is in sight however small the drop-down was made.
    QSize minimumSizeHint() const override;

    // The customer editor on the selected customer, modal.
    void EditCustomer();
    // The customer editor on a new customer, modal; after OK the new
    // customer's letter is shown with the customer selected and
    // CustomerCreated is emitted. A name given starts as the customer name.
    void NewCustomer(const std::string& name = {});

signals:
    // A customer made with New Customer is the selected one.
    void CustomerCreated();

private:
    void LetterButtonClick(QToolButton* button);
    // The tree for letter_: filled from the cache, or waiting for the list.
    void ShowShownLetter();
    void WaitForCustomers();
    void CustomersLoaded();
    void CustomersFailed();
    void PressLetter(const QString& caption);
    void ScrollToDownButton();
    void FitColumns();
    // Widens each shown column that is narrower than its caption.
    void FitCaptions();
    void FillTree();
    void ReceiveMessage(std::int32_t message, void* data);
    void CustomerTreeListChange();
    QModelIndex FocusedRow() const;

    QScrollArea* buttonScrollBox_;
    std::vector<QToolButton*> letterButtons_;
    QPushButton* newCustomerButton_;
    QPushButton* editButton_;
    QAction* editAction_;
    TGridView* tree_;
    TPickerModel* model_;
    std::string letter_;
    std::unique_ptr<TProgressNotice> notice_;
    TSlicedWork fitting_;
    std::string pendingCustomerId_;
    std::unique_ptr<ThvMessageReceiver> receiver_;
};

} // namespace torvane
