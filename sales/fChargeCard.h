#pragma once
// TChargeCardForm: "Charge Credit Card", where the user confirms or enters
// the card of a charge. The caller fills the fields and SetCardNumber, shows
// the form and on OK reads the fields and KeptCardNumber (never the card
// edit, which shows the number masked). On opening, the focus goes to the
// first field still empty.
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace torvane {

class TCardNumberEdit;

inline constexpr int kChargeCardHelpContext = 60;

class TChargeCardForm : public QDialog {
    Q_OBJECT
public:
    explicit TChargeCardForm(QWidget* parent = nullptr);
    ~TChargeCardForm() override;

    void SetCardNumber(const std::string& number);
    const std::string& KeptCardNumber() const;

    QLineEdit* NameOnCardEdit() const { return NameOnCardEdit_; }
    TCardNumberEdit* CreditCardEdit() const { return CreditCardEdit_; }
    QSpinBox* MonthEdit() const { return MonthEdit_; }
    QSpinBox* YearEdit() const { return YearEdit_; }
    QLineEdit* StreetAddressEdit() const { return StreetAddressEdit_; }
    QLineEdit* ZipCodeEdit() const { return ZipCodeEdit_; }
    QSpinBox* VeriCodeEdit() const { return VeriCodeEdit_; }
    QPushButton* ChargeButton() const { return ChargeButton_; }
    QPushButton* Button1() const { return Button1_; }
    QPushButton* HelpButton() const { return HelpButton_; }

    void FormCreate();
    // Focus on the first empty field: name, number, month, year, street,
    // verification code, zip; else on Charge.
    void FormActivate();
    // OK, with a number typed into the card edit kept even when Enter
    // charged before the edit was left.
    void ChargeActionExecute();
    void Button1Click();
    void HelpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* NameOnCardEdit_;
    TCardNumberEdit* CreditCardEdit_;
    QSpinBox* MonthEdit_;
    QSpinBox* YearEdit_;
    QLineEdit* StreetAddressEdit_;
    QLineEdit* ZipCodeEdit_;
    QSpinBox* VeriCodeEdit_;
    QPushButton* ChargeButton_;
    QPushButton* Button1_;
    QPushButton* HelpButton_;
};

} // namespace torvane
