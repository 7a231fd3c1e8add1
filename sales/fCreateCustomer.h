#pragma once
// TCreateCustomerForm: the modal editor of one accounting customer, new or
// existing: name, contact, addresses, payment and sales defaults. The
// controls fill the customer's values; the saver (sales/core) reads and
// writes the customer, tells the dispatcher and keeps the customer cache in
// step. The opener reads Saver() after OK for the saved customer's id and
// name.
#include <QDialog>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "sales/core/CustomerSaving.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace torvane {

class TCardNumberEdit;
class TListComboBox;
class TPopupEdit;
class TQBCustomer;
class TSalesRepSelectFrame;
class TSalesTaxSelectFrame;
class TTaxCodeSelectFrame;

inline constexpr int kCreateCustomerHelpContext = 66;

class TCreateCustomerForm : public QDialog {
    Q_OBJECT
public:
    explicit TCreateCustomerForm(QWidget* owner = nullptr);
    ~TCreateCustomerForm() override;

    // Opens for a new customer: the default tax item preselected.
    void PrepareNewCustomer();
    // Opens on a cached customer, read anew from the package (the kit's
    // errors reach the caller).
    void LoadCustomer(const TQBCustomer& customer);
    const TCustomerSaver& Saver() const { return saver_; }

    // Saves; false (the window stays open with its data) when an address
    // memo holds more lines than an address keeps, or the package refused:
    // the duplicate-name and no-name warnings, or another error shown to the
    // user.
    bool OkActionExecute();
    bool IsModified() const { return modified_; }
    bool IsEditMode() const { return editMode_; }
    // The title and text of the header.
    QString HeaderTitle() const;
    QString HeaderText() const;

    // Runs the name building of a validated last name. While the name format
    // is still to be asked, the customer name is built first-name-first and
    // the question waits for Ok (AskPendingNameFormat), so leaving the field
    // never interrupts the typing.
    void LastNameValidated();
    // Asks the name format when a built customer name waits for it and the
    // user left that name as built; a last-name-first answer rebuilds it.
    void AskPendingNameFormat();
    // Runs what a validated card number does.
    void CardNumberValidated();

    QTabWidget* Pages() const { return pages_; }
    QLineEdit* FirstNameEdit() const { return firstNameEdit_; }
    QLineEdit* InitialEdit() const { return initialEdit_; }
    QLineEdit* LastNameEdit() const { return lastNameEdit_; }
    QLineEdit* PrefixEdit() const { return prefixEdit_; }
    QLineEdit* CustomerNameEdit() const { return customerNameEdit_; }
    QLineEdit* CompanyNameEdit() const { return companyNameEdit_; }
    QLineEdit* ContactEdit() const { return contactEdit_; }
    QLineEdit* PhoneEdit() const { return phoneEdit_; }
    QLineEdit* EmailEdit() const { return emailEdit_; }
    QPlainTextEdit* BillingAddressMemo() const { return billingAddressMemo_; }
    QPlainTextEdit* ShippingAddressMemo() const { return shippingAddressMemo_; }
    QDoubleSpinBox* OpeningBalanceEdit() const { return openingBalanceEdit_; }
    QDoubleSpinBox* CreditLimitEdit() const { return creditLimitEdit_; }
    TListComboBox* PaymentMethodComboBox() const { return paymentMethodComboBox_; }
    TCardNumberEdit* CardNumberEdit() const { return cardNumberEdit_; }
    QSpinBox* MonthEdit() const { return monthEdit_; }
    QSpinBox* YearEdit() const { return yearEdit_; }
    QLineEdit* CardNameEdit() const { return cardNameEdit_; }
    TListComboBox* TermsComboBox() const { return termsComboBox_; }
    TPopupEdit* SalesRepPopupEdit() const { return salesRepPopupEdit_; }
    TPopupEdit* TaxCodePopupEdit() const { return taxCodePopupEdit_; }
    TPopupEdit* SalesTaxPopupEdit() const { return salesTaxPopupEdit_; }
    QCheckBox* TaxItemCheckBox() const { return taxItemCheckBox_; }
    TSalesTaxSelectFrame* SalesTaxSelect() const { return salesTaxSelect_; }
    QPushButton* OkButton() const { return okButton_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildAddressPage(QWidget* page);
    void BuildPaymentPage(QWidget* page);
    void BuildAdditionalPage(QWidget* page);
    void TrackChanges(QWidget* control);
    void SetModified(bool modified);
    void ShowCustomer(const TShownCustomer& shown);
    TCustomerValues EnteredValues();
    // False when nothing was sent: an address memo too long to keep (said).
    bool SaveCustomer();
    bool AddressMemosFit(const TCustomerValues& values);
    int NameFormat();
    int StoredNameFormat() const;
    void SalesTaxValueChanged();
    // The id a popup edit's text stands for; false: send nothing.
    template <class Frame, class List>
    bool PopupChosenId(TPopupEdit* edit, Frame* frame, List* list, bool byInitials, std::string& id);

    TCustomerSaver saver_;
    bool modified_ = false;
    bool editMode_ = false;
    bool loading_ = false;
    bool firstActivation_ = true;
    std::set<const QWidget*> changed_;
    // The customer name built while the format was still to be asked.
    std::optional<QString> nameAwaitingFormat_;

    QLabel* headerTitle_ = nullptr;
    QLabel* headerText_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit *firstNameEdit_, *initialEdit_, *lastNameEdit_, *prefixEdit_, *customerNameEdit_, *companyNameEdit_;
    QLineEdit *contactEdit_, *altContactEdit_, *phoneEdit_, *altPhoneEdit_, *faxEdit_, *emailEdit_;
    QPlainTextEdit *billingAddressMemo_, *shippingAddressMemo_;
    QLabel* balanceLabel_;
    QDoubleSpinBox* openingBalanceEdit_;
    QDateEdit* asOfDateEdit_;
    QLineEdit* accountNumEdit_;
    QDoubleSpinBox* creditLimitEdit_;
    TListComboBox* paymentMethodComboBox_;
    TCardNumberEdit* cardNumberEdit_;
    QSpinBox *monthEdit_, *yearEdit_;
    QLineEdit *cardNameEdit_, *cardAddressEdit_, *cardZipEdit_;
    TListComboBox *customerTypeComboBox_, *termsComboBox_, *shipMethodComboBox_, *priceLevelComboBox_;
    TPopupEdit *salesRepPopupEdit_, *taxCodePopupEdit_, *salesTaxPopupEdit_;
    QCheckBox* taxItemCheckBox_;
    QLineEdit* resaleNumEdit_;
    TSalesRepSelectFrame* salesRepSelect_;
    TTaxCodeSelectFrame* taxCodeSelect_;
    TSalesTaxSelectFrame* salesTaxSelect_;
    QPushButton *okButton_, *cancelButton_, *helpButton_;
};

} // namespace torvane
