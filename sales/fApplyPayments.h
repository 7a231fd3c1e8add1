#pragma once
// TApplyPaymentsFrame: records a payment received from a customer and
// applies it to the customer's open invoices. The amount spreads over the
// invoices in load order, ticks and typed payments add up the amount, a card
// may be charged through the merchant service first, and every saved
// payment is kept, announced invoice by invoice on the application's
// dispatcher and offered as a printed receipt. A card charged whose payment
// the package then refuses stays with the entry: the next Apply records the
// payment without charging again, and an Apply for another customer, amount
// or method is refused with the charge named. A payment is written only by
// Apply: Enter in the customer edit takes the name and nothing else, and an
// entry (amount, ticks, payments, card) goes with the customer it was made
// for when another is loaded or none.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "sales/core/SalesMessages.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uPaymentSaving.h"
#include "sales/core/uQBReceivedPayments.h"
#include "scheduling/core/PaymentReceiving.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace torvane {

class TCardNumberEdit;
class TChargeCardForm;
class TCustomerSelectPage;
class TGridView;
class TListComboBox;
class TOpenInvoiceModel;
class TPopupEdit;
class TQBCustomer;

inline constexpr int kApplyPaymentsHelpContext = 59;

inline constexpr const char* kNoPaymentMethodWarning = "You must specify a payment method to take a payment.";
inline constexpr const char* kNoPaymentDateWarning = "You must specify a payment date to take a payment.";

class TApplyPaymentsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TApplyPaymentsFrame(QWidget* parent = nullptr);
    ~TApplyPaymentsFrame() override;

    // Loads the customer whose full name the customer edit shows (any
    // case; the picked one while the edit shows its name): open invoices,
    // balance and payment data. A text that names no customer, or several,
    // loads none and says why beside the edit. Runs on a pick and when the
    // edit is left; hosts that set the edit's text call it themselves.
    void CustomerPopupEditPropertiesEditValueChanged();
    // The amount typed; a negative one is refused and the old value stays.
    void AmountEntered();
    void MethodChanged();
    // Validates, saves, clears, reloads and offers the receipt; true when a
    // payment was saved.
    bool ApplyActionExecute();
    // 1: nothing pending; else the save question's answer (mrYes saved,
    // mrNo close without saving, mrCancel stay: also when "Apply" saved
    // nothing).
    int ConfirmSave();
    // Amount 0, every payment and tick cleared.
    void ClearPayment();
    // Ticks the open invoice a payment is taken for (the editor's invoice),
    // the amount following; nothing when it is not open.
    void TickInvoice(const std::string& txnId);
    bool ApplyEnabled() const;

    TQBReceivedPaymentList& ReceivedPayments() { return receivedPayments_; }
    const TPaymentApplication& Application() const { return application_; }
    bool HoldsKeptCharge() const { return receiving_.Saver().HoldsKeptCharge(); }

    TPopupEdit* CustomerPopupEdit() const { return customerPopupEdit_; }
    TCustomerSelectPage* CustomerSelect() const { return customerSelect_; }
    QLabel* CustomerBalanceLabel() const { return customerBalanceLabel_; }
    // Why no customer is loaded for the text typed; hidden when one is.
    QLabel* CustomerNoticeLabel() const { return customerNoticeLabel_; }
    // The customer loaded, the one whose name the edit shows; null when none.
    const TQBCustomer* LoadedCustomer() const { return ShowsLoadedCustomer() ? customer_.get() : nullptr; }
    QLineEdit* AmountEdit() const { return amountEdit_; }
    QDateEdit* DateEdit() const { return dateEdit_; }
    TListComboBox* MethodComboBox() const { return methodComboBox_; }
    QLabel* RefNumLabel() const { return refNumLabel_; }
    QLineEdit* RefNumberEdit() const { return refNumberEdit_; }
    QLineEdit* MemoEdit() const { return memoEdit_; }
    TCardNumberEdit* CreditCardEdit() const { return creditCardEdit_; }
    QSpinBox* MonthEdit() const { return monthEdit_; }
    QSpinBox* YearEdit() const { return yearEdit_; }
    QCheckBox* ProcessCheckBox() const { return processCheckBox_; }
    TGridView* InvoiceView() const { return invoiceView_; }
    TOpenInvoiceModel* InvoiceModel() const { return invoiceModel_; }
    QLabel* AmountDueLabel() const { return amountDueLabel_; }
    QLabel* AppliedLabel() const { return appliedLabel_; }
    QLabel* PaymentLabel() const { return paymentLabel_; }
    QLabel* OverpaymentLabel() const { return overpaymentLabel_; }
    QCheckBox* CreditCheckBox() const { return creditCheckBox_; }
    QAction* ApplyAction() const { return applyAction_; }
    QPushButton* ApplyButton() const { return applyButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* HelpButton() const { return helpButton_; }

    // Shows the charge card form modally; true when the user charges.
    // Tests answer it in place of the user.
    std::function<bool(TChargeCardForm& form)> ExecChargeForm;

private:
    // A customer is loaded and the edit shows its full name.
    bool ShowsLoadedCustomer() const;
    // Typing lets go of a customer whose name the edit no longer shows.
    void CustomerTyped();
    // No customer: no invoices, balance or card of anyone shown, and
    // nothing entered for the one let go.
    void UnloadCustomer();
    // Amount, ticks, payments and card fields cleared: an entry belongs to
    // the customer it was made for.
    void ClearEntry();
    void ShowCustomerNotice(const std::string& text);
    void LoadOpenInvoices(const std::string& customerFullName);
    void ShowCustomerPaymentInfo(const TQBCustomer* customer);
    void UpdateTotals();
    void ShowAmount();
    void UpdateActions();
    bool ValidateMethod();
    bool ValidateDate();
    // False when nothing was saved (a cancelled charge form, an error shown).
    bool SavePayment();
    class TPaymentWrites;
    // The charge form filled from the customer (or what was typed for a
    // charge that did not go through); false when the user cancels.
    bool ConfirmCard(TQBCCCharge& charge);
    // The card question, asked before anything is charged.
    bool AskUpdateCard();
    // The card-transaction information for the package.
    std::string ChargeCard(const TQBCCCharge& charge);
    void UpdateCustomerCard(const std::string& customerListId, const TQBCCCharge& charge);
    void AskPrintReceipt();
    TPaymentEntry Entry() const;
    void ShowWarning(const std::string& text);

    TPaymentApplication application_;
    TPaymentReceiving receiving_;
    TQBReceivedPaymentList receivedPayments_;
    std::int64_t customerBalance_ = 0;
    // The chosen customer as the cache held it when chosen.
    std::unique_ptr<TQBCustomer> customer_;
    bool choosingCustomer_ = false;
    // What the charge form held for a charge that did not go through: the
    // next form opens with it instead of the customer's card on file.
    struct TTypedCard {
        QString NameOnCard, StreetAddress, ZipCode;
        int SecurityCode = 0;
    };
    std::unique_ptr<TTypedCard> typedCard_;

    TPopupEdit* customerPopupEdit_;
    TCustomerSelectPage* customerSelect_;
    QLabel* customerBalanceLabel_;
    QLabel* customerNoticeLabel_;
    QLineEdit* amountEdit_;
    QDateEdit* dateEdit_;
    TListComboBox* methodComboBox_;
    QLabel* refNumLabel_;
    QLineEdit* refNumberEdit_;
    QLineEdit* memoEdit_;
    QLabel* cardNumLabel_;
    TCardNumberEdit* creditCardEdit_;
    QLabel* expLabel_;
    QSpinBox* monthEdit_;
    QLabel* slashLabel_;
    QSpinBox* yearEdit_;
    QCheckBox* processCheckBox_;
    TOpenInvoiceModel* invoiceModel_;
    TGridView* invoiceView_;
    QLabel* amountDueLabel_;
    QLabel* appliedLabel_;
    QLabel* paymentLabel_;
    QLabel* overpaymentLabel_;
    QCheckBox* creditCheckBox_;
    QAction* applyAction_;
    QPushButton* applyButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
};

} // namespace torvane
