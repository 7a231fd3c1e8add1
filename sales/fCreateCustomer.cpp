/*
 * Lets the user enter a new customer or edit an existing one, and saves it to the accounting
 * package. PrepareNewCustomer presets a new one, while LoadCustomer reads a customer and fills the
 * controls. User edits collect in changed_ and modified_, and loading_ mutes that tracking while
 * code fills the controls. Ok and the Save answer on closing both run OkActionExecute, which
 * settles the name format, reads the controls into TCustomerValues, checks the addresses and
 * passes the values to saver_. List references go along only when their control is in changed_.
 */
#include "fCreateCustomer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridView.h"
#include "app/kit/HyperlinkEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "sales/CardNumberEdit.h"
#include "sales/ListComboBox.h"
#include "sales/ListSelectFrame.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/Cents.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uCustomerEditing.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBLists.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kCreateCustomerImage = 118;
constexpr const char* kNewTitle = "Create a New Customer";
constexpr const char* kNewText = "Use the controls below to create a new customer. The customer name is the only "
                                 "required information, but additional information may save entry time later.";
constexpr const char* kEditTitle = "Edit Customer Details";
constexpr const char* kEditText = "Use the controls below to edit the current customer. The customer name is the only "
                                  "required information, but additional information may save entry time later.";

// The list id of the tax item kept as default; empty when none is stored or there are no settings.
std::string DefaultTaxItem() {
    TkbxSettings* settings = ApplicationSettings();
    return settings ? settings->ReadString("DefaultTaxItem", "") : std::string();
}

// The text between the first and second double quote of a kit message when
// more text follows; else empty.
std::string QuotedName(const std::string& message) {
    // In a message such as: Name "Smith" is taken, the quotes stand at 5 and 11, so the result is
    // the five characters from position 6, Smith. When the first quote is missing, open is already
    // npos and is passed on as close, so one test below covers both quotes.
    const std::size_t open = message.find('"');
    const std::size_t close = open == std::string::npos ? open : message.find('"', open + 1);
    if (close == std::string::npos || close + 1 >= message.size())
        return {};
    return message.substr(open + 1, close - open - 1);
}

} // namespace

// Builds the three tabs first, then the buttons, then the change tracking. SetModified uses
// okButton_, so nothing may report a change before that button exists.
TCreateCustomerForm::TCreateCustomerForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CreateCustomerForm"));
    setWindowTitle(QStringLiteral("Customer Details"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(560, 500);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kCreateCustomerImage, 32,
                                                    QString::fromLatin1(kNewTitle));
    // The title label is found by its object name, which has to match the name CreateDialogHeader
    // gives it. LoadCustomer later writes the edit title into this label.
    headerTitle_ = header.Panel->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
    headerText_ = CreateInfoLabel(QString::fromLatin1(kNewText), this);
    pages_ = Named(new QTabWidget(this), "PageControl");
    auto* address = new QWidget;
    auto* payment = new QWidget;
    auto* additional = new QWidget;
    pages_->addTab(address, QStringLiteral("Address Information"));
    pages_->addTab(payment, QStringLiteral("Payment Information"));
    pages_->addTab(additional, QStringLiteral("Additional Information"));
    BuildAddressPage(address);
    BuildPaymentPage(payment);
    BuildAdditionalPage(additional);

    okButton_ = Named(new QPushButton(QStringLiteral("Ok"), this), "OkButton");
    cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    helpButton_ = Named(new QPushButton(QStringLiteral("Help"), this), "HelpButton");
    okButton_->setDefault(true);
    // Ok starts disabled and follows SetModified from then on.
    okButton_->setEnabled(false);
    // The window closes only after a successful save; a false result leaves it open with the
    // entries intact.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (OkActionExecute())
            QDialog::done(QDialog::Accepted);
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [] { ShowHelpContext(kCreateCustomerHelpContext); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 0, 8, 0));
    body->addWidget(headerText_);
    body->addWidget(pages_, 1);
    body->addLayout(buttons);

    // Runs after the pages are built and their starting values set, so that today's date in the
    // balance field, for example, does not count as a change by the user.
    for (QWidget* control : findChildren<QWidget*>())
        TrackChanges(control);
    // TrackChanges has no case for check boxes. This one marks the form modified but stays out of
    // changed_, because it is no field of the customer.
    connect(taxItemCheckBox_, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            SetModified(true);
    });
}

TCreateCustomerForm::~TCreateCustomerForm() = default;

void TCreateCustomerForm::BuildAddressPage(QWidget* page) {
    // Made in the order Tab follows: the name from left to right, then on.
    prefixEdit_ = Named(new QLineEdit(page), "PrefixEdit");
    prefixEdit_->setMaximumWidth(60);
    firstNameEdit_ = Named(new QLineEdit(page), "FirstNameEdit");
    initialEdit_ = Named(new QLineEdit(page), "InitialEdit");
    initialEdit_->setMaximumWidth(40);
    lastNameEdit_ = Named(new QLineEdit(page), "LastNameEdit");
    customerNameEdit_ = Named(new QLineEdit(page), "CustomerNameEdit");
    companyNameEdit_ = Named(new QLineEdit(page), "CompanyNameEdit");
    contactEdit_ = Named(new QLineEdit(page), "ContactEdit");
    altContactEdit_ = Named(new QLineEdit(page), "AltContactEdit");
    phoneEdit_ = Named(new QLineEdit(page), "PhoneEdit");
    altPhoneEdit_ = Named(new QLineEdit(page), "AltPhoneEdit");
    faxEdit_ = Named(new QLineEdit(page), "FaxEdit");
    auto* email = new THyperlinkEdit(QStringLiteral("mailto"), page);
    email->OpenAction()->setToolTip(QStringLiteral("Write an e-mail to this address"));
    emailEdit_ = Named(email, "EmailEdit");
    billingAddressMemo_ = Named(new QPlainTextEdit(page), "BillingAddressMemo");
    shippingAddressMemo_ = Named(new QPlainTextEdit(page), "ShippingAddressMemo");
    // Runs when the last name is left or Enter is pressed in it, the point at which the parts of
    // the name are usually complete.
    connect(lastNameEdit_, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { LastNameValidated(); }); });

    auto* grid = new QGridLayout(page);
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Mr./Ms./...:"), page));
    names->addWidget(prefixEdit_);
    names->addWidget(new QLabel(QStringLiteral("First Name:"), page));
    names->addWidget(firstNameEdit_);
    names->addWidget(new QLabel(QStringLiteral("M.I.:"), page));
    names->addWidget(initialEdit_);
    names->addWidget(new QLabel(QStringLiteral("Last Name:"), page));
    names->addWidget(lastNameEdit_);
    grid->addLayout(names, 0, 0, 1, 4);
    // Lays one grid row of two caption and field pairs: captions in columns 0 and 2, fields in 1
    // and 3.
    const auto row = [&](int at, const char* leftCaption, QWidget* left, const char* rightCaption, QWidget* right) {
        grid->addWidget(new QLabel(QString::fromLatin1(leftCaption), page), at, 0);
        grid->addWidget(left, at, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(rightCaption), page), at, 2);
        grid->addWidget(right, at, 3);
    };
    row(1, "Customer Name:", customerNameEdit_, "Company Name:", companyNameEdit_);
    row(2, "Contact:", contactEdit_, "Alt. Contact:", altContactEdit_);
    row(3, "Phone:", phoneEdit_, "Alt. Phone:", altPhoneEdit_);
    row(4, "Fax:", faxEdit_, "E-mail:", emailEdit_);
    grid->addWidget(new QLabel(QStringLiteral("Bill To:"), page), 5, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ship To:"), page), 5, 2, 1, 2);
    grid->addWidget(billingAddressMemo_, 6, 0, 1, 2);
    grid->addWidget(shippingAddressMemo_, 6, 2, 1, 2);
    // The two address memos take all the spare height.
    grid->setRowStretch(6, 1);
}

void TCreateCustomerForm::BuildPaymentPage(QWidget* page) {
    balanceLabel_ = Named(new QLabel(QStringLiteral("Opening Balance:"), page), "BalanceLabel");
    openingBalanceEdit_ = Named(new QDoubleSpinBox(page), "OpeningBalanceEdit");
    openingBalanceEdit_->setRange(-99999999.0, 99999999.0);
    openingBalanceEdit_->setDecimals(2);
    openingBalanceEdit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    asOfDateEdit_ = Named(new QDateEdit(page), "AsOfDateEdit");
    asOfDateEdit_->setCalendarPopup(true);
    // The lowest date stands for none.
    asOfDateEdit_->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text in place of the lowest date. It is a blank and not an empty string,
    // because an empty one turns the feature off.
    asOfDateEdit_->setSpecialValueText(QStringLiteral(" "));
    asOfDateEdit_->setDate(QDate::currentDate());
    accountNumEdit_ = Named(new QLineEdit(page), "AccountNumEdit");
    creditLimitEdit_ = Named(new QDoubleSpinBox(page), "CreditLimitEdit");
    // The top is 2147483647 in cents, the largest signed 32-bit number, and a negative limit
    // cannot be entered.
    creditLimitEdit_->setRange(0, 21474836.47);
    creditLimitEdit_->setDecimals(2);
    creditLimitEdit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    paymentMethodComboBox_ = Named(new TListComboBox(page), "PaymentMethodComboBox");
    // The session is asked for inside the function, when the combo wants its entries, and not
    // while the page is being built.
    paymentMethodComboBox_->SetEntriesFunction([](bool& wasStale) {
        return ListComboEntries(
            RequiredAccounting().GetPaymentMethods(), [] { RequiredAccounting().PopulatePaymentMethods(); }, wasStale);
    });
    cardNumberEdit_ = Named(new TCardNumberEdit(page), "CardNumberEdit");
    connect(cardNumberEdit_, &QLineEdit::editingFinished, this, [this] { CardNumberValidated(); });
    monthEdit_ = Named(new QSpinBox(page), "MonthEdit");
    yearEdit_ = Named(new QSpinBox(page), "YearEdit");
    // As with the year, 0 is allowed so that a card without an expiration date can be shown and
    // saved.
    monthEdit_->setRange(0, 12);
    yearEdit_->setRange(0, 9999);
    for (QSpinBox* edit : {monthEdit_, yearEdit_})
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cardNameEdit_ = Named(new QLineEdit(page), "CardNameEdit");
    cardAddressEdit_ = Named(new QLineEdit(page), "CardAddressEdit");
    cardZipEdit_ = Named(new QLineEdit(page), "CardZipEdit");

    auto* form = new QFormLayout(page);
    auto* balance = new QHBoxLayout;
    balance->addWidget(openingBalanceEdit_);
    balance->addWidget(new QLabel(QStringLiteral("Balance as of:"), page));
    balance->addWidget(asOfDateEdit_);
    form->addRow(balanceLabel_, balance);
    form->addRow(QStringLiteral("Account Number:"), accountNumEdit_);
    form->addRow(QStringLiteral("Credit Limit:"), creditLimitEdit_);
    form->addRow(QStringLiteral("Prefered Method:"), paymentMethodComboBox_);
    form->addRow(QStringLiteral("Credit Card No:"), cardNumberEdit_);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(monthEdit_);
    expiry->addWidget(new QLabel(QStringLiteral("/"), page));
    expiry->addWidget(yearEdit_);
    expiry->addStretch(1);
    form->addRow(QStringLiteral("Expiration Date:"), expiry);
    form->addRow(QStringLiteral("Name on Card:"), cardNameEdit_);
    form->addRow(QStringLiteral("Address:"), cardAddressEdit_);
    form->addRow(QStringLiteral("Zip / Postal Code:"), cardZipEdit_);
}

void TCreateCustomerForm::BuildAdditionalPage(QWidget* page) {
    customerTypeComboBox_ = Named(new TListComboBox(page), "CustomerTypeComboBox");
    customerTypeComboBox_->SetEntriesFunction([](bool& wasStale) {
        return ListComboEntries(
            RequiredAccounting().GetCustomerTypes(), [] { RequiredAccounting().PopulateCustomerTypes(); }, wasStale);
    });
    termsComboBox_ = Named(new TListComboBox(page), "TermsComboBox");
    termsComboBox_->SetEntriesFunction(TermsComboEntries);
    shipMethodComboBox_ = Named(new TListComboBox(page), "ShipMethodComboBox");
    shipMethodComboBox_->setEnabled(false);
    priceLevelComboBox_ = Named(new TListComboBox(page), "PriceLevelComboBox");
    priceLevelComboBox_->SetEntriesFunction([](bool& wasStale) {
        // Price levels exist only where the package speaks qbXML 4.1.
        if (!RequiredAccounting().GetQBConnection().SupportsQBXML41())
            return TListComboBox::TEntries();
        return ListComboEntries(
            RequiredAccounting().GetPriceLevels(), [] { RequiredAccounting().PopulatePriceLevels(); }, wasStale);
    });
    salesRepPopupEdit_ = Named(new TPopupEdit(page), "SalesRepPopupEdit");
    taxCodePopupEdit_ = Named(new TPopupEdit(page), "TaxCodePopupEdit");
    salesTaxPopupEdit_ = Named(new TPopupEdit(page), "SalesTaxPopupEdit");
    taxItemCheckBox_ = Named(new QCheckBox(QStringLiteral("Set as default tax item"), page), "TaxItemCheckBox");
    resaleNumEdit_ = Named(new QLineEdit(page), "ResaleNumEdit");

    salesRepSelect_ = new TSalesRepSelectFrame;
    taxCodeSelect_ = new TTaxCodeSelectFrame;
    salesTaxSelect_ = new TSalesTaxSelectFrame;
    // Each frame's grid drops down from its edit, filled on the first drop.
    const auto attach = [](TPopupEdit* edit, TListSelectFrame* frame, QSize size, auto nameOf) {
        edit->SetPopupControl(frame);
        edit->SetPopupSize(size);
        edit->SetPickGrid(frame->View(), [frame, nameOf]() -> std::optional<QString> {
            std::string name;
            if (!nameOf(name))
                return std::nullopt;
            return Q(name);
        });
        // The frame is the context object of the connection, so the connection ends with the frame
        // and the lambda cannot run on a deleted one.
        QObject::connect(edit, &TPopupEdit::AboutToPopup, frame,
                         [frame] { RunGuarded([frame] { frame->FillOnDropDown(); }); });
    };
    attach(salesRepPopupEdit_, salesRepSelect_, {200, 100}, [this](std::string& name) {
        name = salesRepSelect_->GetSelectedName();
        return salesRepSelect_->GetSelected() != nullptr;
    });
    attach(taxCodePopupEdit_, taxCodeSelect_, {200, 100}, [this](std::string& name) {
        name = taxCodeSelect_->GetSelectedName();
        return taxCodeSelect_->GetSelected() != nullptr;
    });
    attach(salesTaxPopupEdit_, salesTaxSelect_, {350, 100}, [this](std::string& name) {
        name = salesTaxSelect_->GetSelectedName();
        return salesTaxSelect_->GetSelected() != nullptr;
    });
    // TrackChanges passes over the popup edits and the line edits inside them, so they report
    // their changes here. Unlike the other controls this does not look at loading_, which is why
    // loading ends by clearing the marks.
    for (TPopupEdit* edit : {salesRepPopupEdit_, taxCodePopupEdit_, salesTaxPopupEdit_})
        connect(edit, &TPopupEdit::EditValueChanged, this, [this, edit] {
            changed_.insert(edit);
            SetModified(true);
        });
    // The tax item has a second handler, which brings the check box into line with the new value.
    connect(salesTaxPopupEdit_, &TPopupEdit::EditValueChanged, this, [this] { SalesTaxValueChanged(); });

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Customer Type:"), customerTypeComboBox_);
    form->addRow(QStringLiteral("Default Terms:"), termsComboBox_);
    form->addRow(QStringLiteral("Sales Rep:"), salesRepPopupEdit_);
    form->addRow(QStringLiteral("Ship Method:"), shipMethodComboBox_);
    form->addRow(QStringLiteral("Price Level:"), priceLevelComboBox_);
    form->addRow(QStringLiteral("Tax Code:"), taxCodePopupEdit_);
    form->addRow(QStringLiteral("Tax Item:"), salesTaxPopupEdit_);
    form->addRow(QString(), taxItemCheckBox_);
    form->addRow(QStringLiteral("Resale Number:"), resaleNumEdit_);
}

// Connects one control so that a user change records it in changed_ and enables Ok. Called for
// every child widget, including the parts Qt makes inside others; kinds not handled below are left
// alone.
void TCreateCustomerForm::TrackChanges(QWidget* control) {
    // The lambda keeps the control it was made for, so changed_ receives the field itself even
    // where the signal comes from a line edit inside it.
    const auto mark = [this, control] {
        if (loading_)
            return;
        changed_.insert(control);
        SetModified(true);
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A combo's or popup's own line edit counts as its owner.
        QWidget* owner = edit->parentWidget();
        // Without this test one keystroke in a spin box would also put its inner line edit into
        // changed_, a widget that EnteredValues never looks up.
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner) ||
            qobject_cast<TPopupEdit*>(owner))
            return;
        connect(edit, &QLineEdit::textChanged, this, mark);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        connect(memo, &QPlainTextEdit::textChanged, this, mark);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentTextChanged, this, mark);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        // The common base of number and date edits has no signal for a new value, so the inner
        // line edit is watched instead. That covers QSpinBox, QDoubleSpinBox and QDateEdit alike.
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, mark);
    }
}

// The one place that sets modified_, so the Ok button and the question asked in done cannot
// disagree.
void TCreateCustomerForm::SetModified(bool modified) {
    modified_ = modified;
    okButton_->setEnabled(modified);
}

QString TCreateCustomerForm::HeaderTitle() const { return headerTitle_ ? headerTitle_->text() : QString(); }
QString TCreateCustomerForm::HeaderText() const { return headerText_->text(); }

void TCreateCustomerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing moves the focus; if the form is hidden and shown again, the user's
    // place is kept.
    if (firstActivation_) {
        firstActivation_ = false;
        firstNameEdit_->setFocus();
    }
}

// Presets the stored default tax item on a new customer. Does nothing when no default is stored,
// and in that case needs no accounting session.
void TCreateCustomerForm::PrepareNewCustomer() {
    const std::string taxItem = DefaultTaxItem();
    if (taxItem.empty())
        return;
    TAccountingSession& accounting = RequiredAccounting();
    // The list must be up to date before the frame is filled from it, or a default added lately
    // could be missing from the rows.
    if (!accounting.GetItemSalesTaxes()->IsFresh())
        accounting.PopulateItemSalesTaxes();
    salesTaxSelect_->Fill();
    salesTaxSelect_->SelectById(taxItem);
    // Only the entry of that id, never the first row by accident.
    if (salesTaxSelect_->FocusedId().empty() || LowerCaseAscii(salesTaxSelect_->FocusedId()) != LowerCaseAscii(taxItem))
        return;
    salesTaxPopupEdit_->SetText(Q(salesTaxSelect_->GetSelectedName()));
    // Marked as if the user had chosen it: EnteredValues sends a reference only when its control
    // is in changed_, so without this line the preset would be shown but not saved.
    changed_.insert(salesTaxPopupEdit_);
    SalesTaxValueChanged();
}

// Reads the customer anew by list id instead of showing the cached copy, and switches the form to
// editing. The titles and editMode_ change only after the read has succeeded, since an exception
// from it leaves this method before then.
void TCreateCustomerForm::LoadCustomer(const TQBCustomer& cached) {
    TWaitScope wait;
    ShowCustomer(saver_.Load(RequiredAccounting().GetQBConnection(), cached.ListID));
    // ShowCustomer has already reset loading_, so it is raised again here. Otherwise setting the
    // box would reach its toggled handler and mark an untouched customer as modified.
    loading_ = true;
    // With no default stored the box stays clear, even if the customer has no tax item either and
    // both ids are empty.
    taxItemCheckBox_->setChecked(!DefaultTaxItem().empty() && salesTaxSelect_->GetSelectedListId() == DefaultTaxItem());
    loading_ = false;
    editMode_ = true;
    headerTitle_->setText(QString::fromLatin1(kEditTitle));
    headerText_->setText(QString::fromLatin1(kEditText));
    // What is on screen now equals what was read, so the form starts with no changes and Ok
    // disabled.
    changed_.clear();
    SetModified(false);
}

// Fills the controls from a customer that was read. Leaves changed_ empty, so a save straight
// afterwards would send no list references.
void TCreateCustomerForm::ShowCustomer(const TShownCustomer& shown) {
    loading_ = true;
    // Resets loading_ on every way out, an exception included. If it stayed true, later typing
    // would go unnoticed and Ok would never be enabled.
    struct TDone {
        bool& Loading;
        ~TDone() { Loading = false; }
    } done{loading_};
    const TCustomerValues& values = shown.Values;
    customerNameEdit_->setText(Q(values.CustomerName));
    companyNameEdit_->setText(Q(values.CompanyName));
    prefixEdit_->setText(Q(values.Salutation));
    firstNameEdit_->setText(Q(values.FirstName));
    initialEdit_->setText(Q(values.MiddleInitial));
    lastNameEdit_->setText(Q(values.LastName));
    contactEdit_->setText(Q(values.ContactName));
    altContactEdit_->setText(Q(values.AltContactName));
    phoneEdit_->setText(Q(values.Phone));
    altPhoneEdit_->setText(Q(values.AltPhone));
    faxEdit_->setText(Q(values.Fax));
    emailEdit_->setText(Q(values.Email));
    billingAddressMemo_->setPlainText(Q(values.BillingAddress));
    shippingAddressMemo_->setPlainText(Q(values.ShippingAddress));
    balanceLabel_->setText(QStringLiteral("Balance"));
    // Amounts are kept in whole cents: 12345 is shown as 123.45.
    openingBalanceEdit_->setValue(static_cast<double>(shown.Balance) / 100.0);
    // The package keeps an existing customer's balance itself; a save never
    // writes it, so it is shown and not typed into.
    openingBalanceEdit_->setReadOnly(true);
    asOfDateEdit_->setDate(QDate::currentDate());
    asOfDateEdit_->setEnabled(false);
    accountNumEdit_->setText(Q(values.AccountNumber));
    creditLimitEdit_->setValue(static_cast<double>(values.CreditLimit) / 100.0);
    // The combos get the name as text, so it shows even if the name is not among the entries
    // loaded so far.
    paymentMethodComboBox_->setEditText(Q(shown.PaymentMethodName));
    // Goes through SetCardNumber and not setText, so that the edit keeps the full number behind
    // its mask.
    cardNumberEdit_->SetCardNumber(values.CreditCardNumber);
    cardNameEdit_->setText(Q(values.NameOnCard));
    cardAddressEdit_->setText(Q(values.CreditCardAddress));
    cardZipEdit_->setText(Q(values.CreditCardPostalCode));
    monthEdit_->setValue(values.CreditCardExpMonth);
    yearEdit_->setValue(values.CreditCardExpYear);
    customerTypeComboBox_->setEditText(Q(shown.CustomerTypeName));
    priceLevelComboBox_->setEditText(Q(shown.PriceLevelName));
    termsComboBox_->setEditText(Q(shown.TermsName));
    salesRepPopupEdit_->SetText(Q(shown.SalesRepName));
    // Text and selected row are set together, so PopupChosenId can match the two and take the id
    // from the row. A customer without a sales rep selects by an empty id; the tax code and tax
    // item work the same way.
    salesRepSelect_->SelectById(values.SalesRepId.value_or(std::string()));
    taxCodePopupEdit_->SetText(Q(shown.TaxCodeName));
    taxCodeSelect_->SelectById(values.TaxCodeId.value_or(std::string()));
    salesTaxPopupEdit_->SetText(Q(shown.TaxItemName));
    salesTaxSelect_->SelectById(values.TaxItemId.value_or(std::string()));
    resaleNumEdit_->setText(Q(values.ResaleNumber));
    for (TPopupEdit* edit : {salesRepPopupEdit_, taxCodePopupEdit_, salesTaxPopupEdit_})
        edit->SetModified(false);
    // Drops whatever was marked during the filling, above all by the popup edits, whose handler
    // does not heed loading_.
    changed_.clear();
    SetModified(false);
}

// Reads the setting without asking the user. Missing settings or a missing value both give
// kNameFormatAsk.
int TCreateCustomerForm::StoredNameFormat() const {
    TkbxSettings* settings = ApplicationSettings();
    return settings ? settings->ReadInteger("NameFormat", kNameFormatAsk) : kNameFormatAsk;
}

// Returns the format to use, asking the user only while none is stored. The result is never
// kNameFormatAsk, so callers have just two cases to handle.
int TCreateCustomerForm::NameFormat() {
    TkbxSettings* settings = ApplicationSettings();
    const int stored = StoredNameFormat();
    if (stored != kNameFormatAsk)
        return stored;
    TTaskDialogOptions options;
    options.Name = "FormatDialog";
    options.Title = "Customer name";
    options.MainInstruction = "Formatting customer names";
    options.Content = "How would you like this customer name formatted?";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {{"First-Name-First", "", mrYes, true, false}, {"Last-Name-First", "", mrNo, false, false}};
    options.VerificationText = "Assume this response from now on.";
    TTaskDialog dialog(options, this);
    const int answer = dialog.Execute() == mrYes ? kNameFormatFirstNameFirst : kNameFormatLastNameFirst;
    // The answer is stored only when the user ticks the box and there are settings to hold it.
    // From then on StoredNameFormat returns it and the question no longer appears.
    if (dialog.VerificationChecked() && settings) {
        settings->WriteInteger("NameFormat", answer);
        CommitAppSettings();
    }
    return answer;
}

// Suggests the contact, the billing address and the customer name from the parts of the name. Only
// empty fields are filled, so nothing the user typed or the package supplied is overwritten.
void TCreateCustomerForm::LastNameValidated() {
    const int format = StoredNameFormat();
    const std::string first = S(firstNameEdit_->text()), initial = S(initialEdit_->text()),
                      last = S(lastNameEdit_->text());
    const QString firstFirst = Q(FirstNameFirst(first, initial, last));
    if (contactEdit_->text().isEmpty())
        contactEdit_->setText(firstFirst);
    // The line break leaves the second line ready for the street.
    if (billingAddressMemo_->toPlainText().isEmpty())
        billingAddressMemo_->setPlainText(firstFirst + QStringLiteral("\n"));
    if (customerNameEdit_->text().isEmpty()) {
        // While the format is still open the name is built with the first name first, as a
        // provisional choice.
        customerNameEdit_->setText(format == kNameFormatLastNameFirst ? Q(LastNameFirst(first, initial, last))
                                                                      : firstFirst);
        if (format == kNameFormatAsk)
            nameAwaitingFormat_ = customerNameEdit_->text();
    }
}

// Asks for the format of a name that LastNameValidated built provisionally.
void TCreateCustomerForm::AskPendingNameFormat() {
    // Taking the value also empties it, so a second Ok after a failed save does not ask again
    // about the same name.
    const std::optional<QString> built = std::exchange(nameAwaitingFormat_, std::nullopt);
    // A name changed since it was built is the user's own wording: it is left alone and no
    // question is asked.
    if (!built || customerNameEdit_->text() != *built)
        return;
    // The text already has the first name first, so only the other answer needs a rebuild.
    if (NameFormat() == kNameFormatLastNameFirst)
        customerNameEdit_->setText(
            Q(LastNameFirst(S(firstNameEdit_->text()), S(initialEdit_->text()), S(lastNameEdit_->text()))));
}

// Once the card number is left, suggests the customer's name as the name on the card unless one is
// already there.
void TCreateCustomerForm::CardNumberValidated() {
    if (cardNameEdit_->text().isEmpty())
        cardNameEdit_->setText(
            Q(FirstNameFirst(S(firstNameEdit_->text()), S(initialEdit_->text()), S(lastNameEdit_->text()))));
}

// Ticks the box when the chosen tax item is the stored default, or when no default is stored yet.
// With default A, choosing B clears it and choosing A ticks it again. An emptied field leaves the
// box as it was.
void TCreateCustomerForm::SalesTaxValueChanged() {
    if (salesTaxPopupEdit_->Text().isEmpty())
        return;
    const std::string taxItem = DefaultTaxItem();
    const bool isDefault = taxItem.empty() || taxItem == salesTaxSelect_->GetSelectedListId();
    taxItemCheckBox_->setChecked(isDefault);
}

// Finds the list id behind a popup edit's text. True means id is to be used, and an empty id then
// means that the reference was cleared; false means the text fits no entry. The list must be the
// one the frame shows, as the ids are taken from it.
template <class Frame, class List>
bool TCreateCustomerForm::PopupChosenId(TPopupEdit* edit, Frame* frame, List* list, bool byInitials, std::string& id) {
    const std::string text = S(edit->Text().trimmed());
    if (text.empty()) {
        id.clear();
        return true;
    }
    // The selected row counts only if its name still matches the text, letter case aside. If a row
    // was picked and the text then typed over, the search below decides instead.
    if (frame->GetSelected() && LowerCaseAscii(frame->GetSelectedName()) == LowerCaseAscii(text)) {
        id = frame->GetSelected()->ListID;
        return true;
    }
    // Typed text: the entry of that shown name, or nothing sent.
    frame->RefreshListWhenStale();
    std::vector<std::string> names;
    for (std::int32_t at = 0; list && at < list->GetCount(); ++at) {
        // Only some entry types have Initials, so the choice is made at compile time for each
        // list; byInitials matters just for those that do. The names keep the order of the list,
        // so the index found below fits the list too.
        if constexpr (requires { list->GetItem(at)->Initials; })
            names.push_back(byInitials ? list->GetItem(at)->Initials : list->GetItem(at)->FullName);
        else
            names.push_back(list->GetItem(at)->Name);
    }
    const std::int32_t at = IndexOfShownName(names, text);
    // id is left as it was, and the caller must not use it after a false result.
    if (at < 0)
        return false;
    id = list->GetItem(at)->ListID;
    return true;
}

// Reads the controls into one set of values for saving. Plain fields are always copied; the list
// references are optional: unset when untouched or not found, empty when cleared, and otherwise
// the chosen id.
TCustomerValues TCreateCustomerForm::EnteredValues() {
    TAccountingSession& accounting = RequiredAccounting();
    TCustomerValues values;
    values.CustomerName = S(customerNameEdit_->text());
    values.CompanyName = S(companyNameEdit_->text());
    values.Salutation = S(prefixEdit_->text());
    values.FirstName = S(firstNameEdit_->text());
    values.MiddleInitial = S(initialEdit_->text());
    values.LastName = S(lastNameEdit_->text());
    values.ContactName = S(contactEdit_->text());
    values.AltContactName = S(altContactEdit_->text());
    values.Phone = S(phoneEdit_->text());
    values.AltPhone = S(altPhoneEdit_->text());
    values.Fax = S(faxEdit_->text());
    values.Email = S(emailEdit_->text());
    values.BillingAddress = S(billingAddressMemo_->toPlainText());
    values.ShippingAddress = S(shippingAddressMemo_->toPlainText());
    values.OpeningBalance = CentsOf(openingBalanceEdit_->value());
    // The lowest date means none, so the balance date stays unset at 1900-01-01 and is sent from
    // 1900-01-02 on.
    if (asOfDateEdit_->date() > asOfDateEdit_->minimumDate())
        values.OpeningBalanceDate = S(asOfDateEdit_->date().toString(QStringLiteral("yyyy-MM-dd")));
    values.AccountNumber = S(accountNumEdit_->text());
    values.CreditLimit = CentsOf(creditLimitEdit_->value());
    // The number kept behind the mask (or just typed), never the masked text.
    cardNumberEdit_->Commit();
    values.CreditCardNumber = cardNumberEdit_->KeptCardNumber();
    values.CreditCardExpMonth = monthEdit_->value();
    values.CreditCardExpYear = yearEdit_->value();
    values.NameOnCard = S(cardNameEdit_->text());
    values.CreditCardAddress = S(cardAddressEdit_->text());
    values.CreditCardPostalCode = S(cardZipEdit_->text());
    values.ResaleNumber = S(resaleNumEdit_->text());

    // A reference the user did not touch keeps the customer's own.
    std::string id;
    // Calls choose only for a control in changed_, and sets the field only when choose returns
    // true. The shared id may hold a leftover from an earlier field, but it is never copied
    // without a successful call for this one.
    const auto chosen = [&](std::optional<std::string>& field, QWidget* control, auto choose) {
        if (changed_.count(control) && choose(id))
            field = id;
    };
    chosen(values.CustomerTypeId, customerTypeComboBox_,
           [&](std::string& to) { return customerTypeComboBox_->ChosenId(to); });
    chosen(values.TermsId, termsComboBox_, [&](std::string& to) { return termsComboBox_->ChosenId(to); });
    // Sales reps are matched by their initials, hence the true; the two tax lists match by name.
    chosen(values.SalesRepId, salesRepPopupEdit_, [&](std::string& to) {
        return PopupChosenId(salesRepPopupEdit_, salesRepSelect_, accounting.GetSalesReps(), true, to);
    });
    chosen(values.TaxCodeId, taxCodePopupEdit_, [&](std::string& to) {
        return PopupChosenId(taxCodePopupEdit_, taxCodeSelect_, accounting.GetSalesTaxCodes(), false, to);
    });
    chosen(values.TaxItemId, salesTaxPopupEdit_, [&](std::string& to) {
        return PopupChosenId(salesTaxPopupEdit_, salesTaxSelect_, accounting.GetItemSalesTaxes(), false, to);
    });
    // Asked of the connection first: where it does not take a payment method, the field stays
    // unset even if the user changed the combo.
    if (TCustomerSaver::TakesPaymentMethod(accounting.GetQBConnection()))
        chosen(values.PaymentMethodId, paymentMethodComboBox_,
               [&](std::string& to) { return paymentMethodComboBox_->ChosenId(to); });
    chosen(values.PriceLevelId, priceLevelComboBox_,
           [&](std::string& to) { return priceLevelComboBox_->ChosenId(to); });
    return values;
}

// Returns false, after telling the user which address is too long, when a memo does not fit. One
// address is named per attempt, so a second one that is too long comes up on the next save.
bool TCreateCustomerForm::AddressMemosFit(const TCustomerValues& values) {
    const TCustomerSaver::TAddressMemo overfull = saver_.OverfullAddressMemo(values);
    if (overfull == TCustomerSaver::TAddressMemo::None)
        return true;
    const bool billing = overfull == TCustomerSaver::TAddressMemo::Billing;
    MessageDlg(std::string("The ") + (billing ? "Bill To" : "Ship To") +
                   " address has more than four lines before its city line. An address keeps four lines, the city "
                   "line (such as \"Springfield, IL 62704\") and the country: join some lines and save again.",
               TMsgDlgType::mtWarning, tcbOk, this);
    (billing ? billingAddressMemo_ : shippingAddressMemo_)->setFocus();
    return false;
}

// Returns false when the addresses do not fit; a failed save leaves by an exception instead.
// OkActionExecute handles both.
bool TCreateCustomerForm::SaveCustomer() {
    const TCustomerValues values = EnteredValues();
    // Checked before the default tax item is stored, so a refused address changes neither the
    // settings nor the customer.
    if (!AddressMemosFit(values))
        return false;
    // The id must be set and not empty: a cleared tax field yields an empty id, which would
    // otherwise wipe the stored default.
    if (values.TaxItemId && !values.TaxItemId->empty() && taxItemCheckBox_->isChecked())
        if (TkbxSettings* settings = ApplicationSettings()) {
            settings->WriteString("DefaultTaxItem", *values.TaxItemId);
            CommitAppSettings();
        }
    TAccountingSession& accounting = RequiredAccounting();
    saver_.Save({accounting.GetQBConnection(), accounting.GetCustomerCache(), AppMessageDispatcher()}, values);
    // Reached only when Save did not throw. After a failure the marks remain, so the next attempt
    // sends the same references again.
    changed_.clear();
    SetModified(false);
    return true;
}

// Saves and reports the result; true means the window may close. Errors derived from
// std::exception are shown to the user and turned into false, so neither the Ok button nor done
// has to catch them.
bool TCreateCustomerForm::OkActionExecute() {
    // Comes before the form is disabled and before the values are read, so that the answer goes
    // into the name being saved.
    AskPendingNameFormat();
    // Keeps the user from changing fields or pressing Ok again while the save is running.
    setEnabled(false);
    // Enables the form again on every way out: success, refusal or exception.
    struct TEnable {
        QWidget* Form;
        ~TEnable() { Form->setEnabled(true); }
    } enable{this};
    try {
        // Lives inside the try block, so it has ended by the time a handler below shows its
        // message.
        TWaitScope wait;
        return SaveCustomer();
    } catch (const EibqCustomer& error) {
        // A name already in use is an ordinary case and gets a short message. The name comes from
        // the package's own text when that can be read; otherwise a general sentence is used.
        if (error.Code() == qb_codes::kNameInUse) {
            const std::string name = QuotedName(error.Text());
            MessageDlg(name.empty() ? "The specified customer already exists in QuickBooks."
                                    : "The customer \"" + name + "\" already exists in QuickBooks.",
                       TMsgDlgType::mtWarning, tcbOk, this);
            return false;
        }
        if (error.Code() == qb_codes::kNoName) {
            MessageDlg("You must specify a customer name.", TMsgDlgType::mtWarning, tcbOk, this);
            customerNameEdit_->setFocus();
            return false;
        }
        // Customer errors with other codes get the full report, as the remaining exceptions do
        // below.
        ShowErrorReport(DescribeError(error), this);
    } catch (const std::exception& error) {
        ShowErrorReport(DescribeError(error), this);
    }
    return false;
}

// Cancel arrives here by way of reject, and so does closing the window. With unsaved changes the
// user is asked first.
void TCreateCustomerForm::done(int result) {
    // An accepted result or an unmodified form closes without a question.
    if (result == QDialog::Accepted || !modified_) {
        QDialog::done(result);
        return;
    }
    TTaskDialogOptions options;
    options.Name = "SaveDialog";
    options.Title = "Save Changes";
    options.MainInstruction = "Save Changes to Customer";
    options.Content = "The changes to the current customer have not been saved.";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {
        {"Save", "Save the changes to the current customer and then close this window.", mrYes, true, false},
        {"Don't Save", "Don't save the changes to the current customer but still close this window.", mrNo, false,
         false},
        {"Cancel", "Don't save changes and don't close this window.", mrCancel, false, true}};
    TTaskDialog dialog(options, this);
    switch (dialog.Execute()) {
    case mrYes:
        // A failed save leaves the window open, with its message already shown by OkActionExecute.
        if (OkActionExecute())
            QDialog::done(QDialog::Accepted);
        break;
    case mrNo:
        // Calls the base class directly: modified_ is still true, so calling this method again
        // would only repeat the question.
        QDialog::done(result);
        break;
    // Cancel, or any other answer, keeps the window open and the changes in place.
    default:
        break;
    }
}

} // namespace torvane
