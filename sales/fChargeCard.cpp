/*
 * Shows a modal form for a credit card and holds what the user enters until the caller reads it
 * back. The constructor builds the controls, joins the three buttons to their handlers and ends
 * with FormCreate; each time the form is shown, showEvent runs FormActivate to place the focus.
 * The card number lives in the card edit, which keeps it apart from the text on screen, so
 * SetCardNumber and KeptCardNumber pass straight through to it. Nothing is charged or checked
 * here: Charge commits the typed number and closes the form as accepted.
 */
#include "fChargeCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "sales/CardNumberEdit.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

constexpr int kChargeCardImage = 117;

// An integer edit without spin buttons; 0 stands for "not given".
QSpinBox* NewNumberEdit(const QString& objectName, int maximum, QWidget* owner) {
    auto* edit = new QSpinBox(owner);
    edit->setObjectName(objectName);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The range starts at 0 because a new spin box holds 0, so an edit nobody touched reads as not
    // given. FormActivate relies on this when it looks for empty fields.
    edit->setRange(0, maximum);
    return edit;
}

QLineEdit* NewTextEdit(const QString& objectName, QWidget* owner) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(objectName);
    return edit;
}

// Takes the edit as the label's buddy, so the edit must exist before its caption. That is why the
// constructor makes all the edits first and lays out the grid afterwards.
QLabel* NewCardLabel(const char* text, QWidget* buddy, QWidget* owner) {
    auto* label = new QLabel(QString::fromUtf8(text), owner);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Order matters in here: edits before their labels, all controls before the tab order and the
// connections, and FormCreate last because it touches HelpButton_.
TChargeCardForm::TChargeCardForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChargeCardForm"));
    setWindowTitle(QStringLiteral("Charge Credit Card"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(465, 249);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kChargeCardImage, 32,
                                                    QStringLiteral("Process a Credit Card"));
    QLabel* info = CreateInfoLabel(QStringLiteral("Use the controls below to enter or update credit card "
                                                  "information. This will update the customer's preferred payment "
                                                  "information as well."),
                                   this);

    NameOnCardEdit_ = NewTextEdit(QStringLiteral("NameOnCardEdit"), this);
    CreditCardEdit_ = new TCardNumberEdit(this);
    CreditCardEdit_->setObjectName(QStringLiteral("CreditCardEdit"));
    MonthEdit_ = NewNumberEdit(QStringLiteral("MonthEdit"), 12, this);
    YearEdit_ = NewNumberEdit(QStringLiteral("YearEdit"), 9999, this);
    StreetAddressEdit_ = NewTextEdit(QStringLiteral("StreetAddressEdit"), this);
    ZipCodeEdit_ = NewTextEdit(QStringLiteral("ZipCodeEdit"), this);
    VeriCodeEdit_ = NewNumberEdit(QStringLiteral("VeriCodeEdit"), 9999, this);
    // Room for a masked sixteen-digit number.
    CreditCardEdit_->setMinimumWidth(
        CreditCardEdit_->fontMetrics().horizontalAdvance(QStringLiteral("xxxxxxxxxxxx0000")) + 10);
    MonthEdit_->setFixedWidth(32);
    YearEdit_->setFixedWidth(46);
    VeriCodeEdit_->setFixedWidth(46);

    // Month, slash and year share one grid cell; the stretch at the end keeps them together at the
    // left of it.
    auto* expiration = new QHBoxLayout;
    expiration->setSpacing(4);
    expiration->addWidget(MonthEdit_);
    expiration->addWidget(new QLabel(QStringLiteral("/"), this));
    expiration->addWidget(YearEdit_);
    expiration->addStretch(1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(6);
    fields->addWidget(NewCardLabel("Name on Card:", NameOnCardEdit_, this), 0, 0);
    // The name spans the three columns right of its caption, as the street does below, while the
    // card number and the zip code share their rows with a second field.
    fields->addWidget(NameOnCardEdit_, 0, 1, 1, 3);
    fields->addWidget(NewCardLabel("Card Number:", CreditCardEdit_, this), 1, 0);
    fields->addWidget(CreditCardEdit_, 1, 1);
    fields->addWidget(NewCardLabel("Expiration Date:", MonthEdit_, this), 1, 2);
    fields->addLayout(expiration, 1, 3);
    fields->addWidget(NewCardLabel("Street Address:", StreetAddressEdit_, this), 2, 0);
    fields->addWidget(StreetAddressEdit_, 2, 1, 1, 3);
    fields->addWidget(NewCardLabel("Zip Code:", ZipCodeEdit_, this), 3, 0);
    fields->addWidget(ZipCodeEdit_, 3, 1);
    fields->addWidget(NewCardLabel("Verification Code:", VeriCodeEdit_, this), 3, 2);
    fields->addWidget(VeriCodeEdit_, 3, 3, Qt::AlignLeft);
    // Spare width goes to column 1, so the fixed-width number edits in column 3 stay beside their
    // captions.
    fields->setColumnStretch(1, 1);

    ChargeButton_ = new QPushButton(QStringLiteral("Charge"), this);
    ChargeButton_->setObjectName(QStringLiteral("ChargeButton"));
    // As the default button it also answers Enter pressed inside a field, when that field may not
    // have lost the focus yet.
    ChargeButton_->setDefault(true);
    Button1_ = new QPushButton(QStringLiteral("Cancel"), this);
    Button1_->setObjectName(QStringLiteral("Button1"));
    HelpButton_ = new QPushButton(QStringLiteral("Help"), this);
    HelpButton_->setObjectName(QStringLiteral("HelpButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ChargeButton_);
    buttons->addWidget(Button1_);
    buttons->addWidget(HelpButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(10, 0, 10, 0), 6);
    body->addWidget(info);
    body->addLayout(fields);
    body->addStretch(1);
    body->addLayout(buttons);

    // Each call puts its second widget right after its first, so the chain must be built from
    // front to back. Swapping two calls would break the sequence.
    setTabOrder(NameOnCardEdit_, CreditCardEdit_);
    setTabOrder(CreditCardEdit_, MonthEdit_);
    setTabOrder(MonthEdit_, YearEdit_);
    setTabOrder(YearEdit_, StreetAddressEdit_);
    setTabOrder(StreetAddressEdit_, ZipCodeEdit_);
    setTabOrder(ZipCodeEdit_, VeriCodeEdit_);
    setTabOrder(VeriCodeEdit_, ChargeButton_);

    connect(ChargeButton_, &QPushButton::clicked, this, Guarded([this] { ChargeActionExecute(); }));
    connect(Button1_, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(HelpButton_, &QPushButton::clicked, this, Guarded([this] { HelpButtonClick(); }));
    FormCreate();
}

TChargeCardForm::~TChargeCardForm() = default;

void TChargeCardForm::FormCreate() {
    SetVistaFont(this);
    // Visibility is decided once, when the form is built, and not again on later showings.
    HelpButton_->setVisible(HelpCommandVisible());
}

void TChargeCardForm::SetCardNumber(const std::string& number) { CreditCardEdit_->SetCardNumber(number); }

// Hands out a reference, not a copy: a caller that needs the number after the form is gone must
// copy it first.
const std::string& TChargeCardForm::KeptCardNumber() const { return CreditCardEdit_->KeptCardNumber(); }

// Builds a list in which a filled field becomes null, then focuses the first entry that is not
// null. With name and number filled and the month at 0, the first two entries are null and the
// month edit gets the focus. ChargeButton_ stands last without a condition, so the loop always
// finds a target.
void TChargeCardForm::FormActivate() {
    QWidget* const order[] = {
        NameOnCardEdit_->text().isEmpty() ? NameOnCardEdit_ : nullptr,
        CreditCardEdit_->text().isEmpty() ? CreditCardEdit_ : nullptr,
        MonthEdit_->value() == 0 ? MonthEdit_ : nullptr,
        YearEdit_->value() == 0 ? YearEdit_ : nullptr,
        StreetAddressEdit_->text().isEmpty() ? StreetAddressEdit_ : nullptr,
        VeriCodeEdit_->value() == 0 ? VeriCodeEdit_ : nullptr,
        ZipCodeEdit_->text().isEmpty() ? ZipCodeEdit_ : nullptr,
        ChargeButton_,
    };
    for (QWidget* field : order)
        if (field != nullptr) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TChargeCardForm::ChargeActionExecute() {
    // Commit has to come before accept, since the caller reads KeptCardNumber once the form has
    // closed. Empty fields do not stop the form from being accepted.
    CreditCardEdit_->Commit();
    accept();
}

void TChargeCardForm::Button1Click() { reject(); }

void TChargeCardForm::HelpButtonClick() { ShowHelpContext(kChargeCardHelpContext); }

void TChargeCardForm::showEvent(QShowEvent* event) {
    // The base class handles the event first; the focus is set after it, on every showing and not
    // just the first.
    QDialog::showEvent(event);
    RunGuarded([this] { FormActivate(); });
}

} // namespace torvane
