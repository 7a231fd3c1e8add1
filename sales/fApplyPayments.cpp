/*
 * Lets the user record a customer's payment, spread it over open invoices and, if wished, charge a
 * card for it. Choosing a customer loads the open invoices into application_, the shared state
 * behind the amount edit, the grid and the totals; each change goes there first and is then shown
 * through ShowAmount and UpdateTotals. Apply checks the entry, and SavePayment passes it to
 * receiving_, which calls back through TPaymentWrites for the card dialogs and the charge. After a
 * save the entry is cleared, the invoices are read again and a receipt is offered. A customer must
 * be loaded, and still be shown in the edit, before Apply is enabled.
 */
#include "fApplyPayments.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/UpdatesOffScope.h"
#include "platform/SysUtils.h"
#include "sales/CardNumberEdit.h"
#include "sales/ListComboBox.h"
#include "sales/OpenInvoiceModel.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/BooksWrites.h"
#include "sales/core/NamedCustomer.h"
#include "sales/core/OpenInvoices.h"
#include "sales/core/QBValues.h"
#include "sales/core/uCardTransactionInfo.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBLists.h"
#include "sales/fChargeCard.h"
#include "sales/fCustomerSelect.h"
#include "sales/fPaymentPrint.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulingRights.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kApplyPaymentsImage = 117;
// Remembered answers: -1 asks.
constexpr const char* kPrintPaymentSetting = "PrintPayment";
constexpr const char* kUpdateCardSetting = "UpdateCard";
constexpr const char* kProcessCardsSetting = "ProcessCards";
// These numbers are what AskRemembered stores in the settings, so changing them would change the
// meaning of answers already kept. The refusals have no constant: 2 stands for no receipt and 1
// for no card update.
constexpr int kPreviewReceipt = 0;
constexpr int kPrintReceipt = 1;
constexpr int kUpdateCustomer = 0;

// The answer kept in the setting, or the dialog's with the box ticked kept.
int AskRemembered(const char* setting, TTaskDialogOptions options, const std::function<int(int result)>& answerOf,
                  QWidget* parent) {
    // Without settings the question is asked each time and nothing is kept.
    TkbxSettings* settings = ApplicationSettings();
    const int kept = settings ? settings->ReadInteger(setting, -1) : -1;
    if (kept != -1)
        return kept;
    options.VerificationText = "Assume this response from now on.";
    TTaskDialog dialog(options, parent);
    // answerOf turns the dialog's result into the number to store. It must not give -1, which
    // would read as "ask" the next time.
    const int answer = answerOf(dialog.Execute());
    // A refusal is kept like any other answer when the box is ticked, so the question does not
    // come back after it either.
    if (dialog.Options().VerificationChecked && settings) {
        settings->WriteInteger(setting, answer);
        CommitAppSettings();
    }
    return answer;
}

// "$1,234.56", "1234.56" or "-5": cents; false when it is no amount.
bool ParseAmount(const QString& text, std::int64_t& cents) {
    // "$1,234.56" becomes "1234.56" and then 123456 cents. All dollar signs and commas are dropped
    // wherever they stand, so the grouping is not checked.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9e13)
        return false;
    // Rounding is needed because decimal fractions are not exact in a double: 1.15 * 100 gives
    // slightly less than 115, and plain truncation would lose a cent.
    cents = std::llround(value * 100.0);
    return true;
}

QLabel* NewPaymentLabel(const char* text, QWidget* owner, const char* name = nullptr) {
    auto* label = new QLabel(QString::fromUtf8(text), owner);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// Creates the controls, connects them, lays them out and finally brings the card fields and the
// Apply action in line with the empty entry. The widgets are made as children of the frame, so Qt
// deletes them with it.
TApplyPaymentsFrame::TApplyPaymentsFrame(QWidget* parent) : QWidget(parent) {
    TWaitScope wait;
    setObjectName(QStringLiteral("ApplyPaymentsFrame"));
    SetWidgetHelpContext(*this, kApplyPaymentsHelpContext);
    // ConfirmCard runs the charge form through this function. False means the form was cancelled,
    // and the charge is then not confirmed.
    ExecChargeForm = [](TChargeCardForm& form) { return form.exec() == QDialog::Accepted; };

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kApplyPaymentsImage, 32,
                                                    QStringLiteral("Record Customer Payment"));
    QLabel* info = CreateInfoLabel(
        QStringLiteral("Use the controls below to record payments from one or more customers. Select a customer, "
                       "and either enter an amount or have the amount calculated for you by selecting outstanding "
                       "transactions. You can also choose to process credit card payments through QuickBooks."),
        this);

    customerPopupEdit_ = Named(new TPopupEdit(this), "CustomerPopupEdit");
    customerSelect_ = new TCustomerSelectPage;
    customerSelect_->setObjectName(QStringLiteral("CustomerSelect"));
    customerPopupEdit_->SetPopupControl(customerSelect_);
    customerPopupEdit_->SetPopupSize({420, 300});
    customerPopupEdit_->SetPopupSizeable(true);
    customerPopupEdit_->SetPickGrid(customerSelect_->CustomerTreeList(), [this]() -> std::optional<QString> {
        if (!customerSelect_->GetSelectedCustomer())
            return std::nullopt;
        return Q(customerSelect_->GetSelectedFullName());
    });
    connect(customerPopupEdit_, &TPopupEdit::AboutToPopup, this, Guarded([this] {
                const std::string text = S(customerPopupEdit_->Text());
                // A blank edit leaves the page at the letter it last showed.
                if (!Trim(text).empty())
                    customerSelect_->ShowLetter(text);
            }));
    // Typing shows the customers of the typed letter; a customer whose name
    // the edit no longer shows is let go at once.
    connect(customerPopupEdit_->Edit(), &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
                if (!text.isEmpty())
                    customerSelect_->ShowLetter(S(text));
                CustomerTyped();
            }));
    // A pick loads its customer at once, a typed name once the edit is left
    // (Tab, Enter); the pop-up taking the focus is no leaving, nor is a
    // closing window's.
    connect(customerPopupEdit_, &TPopupEdit::Picked, this,
            Guarded([this] { CustomerPopupEditPropertiesEditValueChanged(); }));
    connect(customerPopupEdit_->Edit(), &QLineEdit::editingFinished, this, Guarded([this] {
                // Leaving the edit while it still shows the loaded customer does not look the name
                // up again, so tabbing through it keeps the payments already entered against the
                // invoices.
                if (isVisible() && !customerPopupEdit_->IsPoppedUp() && !ShowsLoadedCustomer())
                    CustomerPopupEditPropertiesEditValueChanged();
            }));
    customerNoticeLabel_ = NewPaymentLabel("", this, "CustomerNoticeLabel");
    customerNoticeLabel_->setWordWrap(true);
    customerNoticeLabel_->setStyleSheet(QStringLiteral("color: #b00020;"));
    customerNoticeLabel_->hide();

    customerBalanceLabel_ = NewPaymentLabel("$0.00", this, "CustomerBalanceLabel");
    amountEdit_ = Named(new QLineEdit(this), "AmountEdit");
    amountEdit_->setAlignment(Qt::AlignRight);
    amountEdit_->setText(QStringLiteral("0.00"));
    connect(amountEdit_, &QLineEdit::editingFinished, this, Guarded([this] { AmountEntered(); }));
    dateEdit_ = Named(new QDateEdit(QDate::currentDate(), this), "DateEdit");
    dateEdit_->setCalendarPopup(true);
    methodComboBox_ = Named(new TListComboBox(this), "MethodComboBox");
    // A stale list is filled before its items are read, and wasStale reports that to the combo
    // box. Without a list there are simply no entries. Each entry pairs the name shown with its
    // ListID, which Entry later asks for through ChosenId.
    methodComboBox_->SetEntriesFunction([](bool& wasStale) {
        TListComboBox::TEntries entries;
        TAccountingSession& accounting = RequiredAccounting();
        TQBPaymentMethodList* list = accounting.GetPaymentMethods();
        if (!list)
            return entries;
        wasStale = !list->IsFresh();
        if (wasStale)
            accounting.PopulatePaymentMethods();
        for (std::int32_t at = 0; at < list->GetCount(); ++at)
            entries.emplace_back(list->GetItem(at)->Name, list->GetItem(at)->ListID);
        return entries;
    });
    connect(methodComboBox_, &QComboBox::currentTextChanged, this, Guarded([this] { MethodChanged(); }));
    refNumLabel_ = NewPaymentLabel("Reference #:", this, "RefNumLabel");
    refNumberEdit_ = Named(new QLineEdit(this), "RefNumberEdit");
    memoEdit_ = Named(new QLineEdit(this), "MemoEdit");
    cardNumLabel_ = NewPaymentLabel("Card Number:", this, "CardNumLabel");
    creditCardEdit_ = Named(new TCardNumberEdit(this), "CreditCardEdit");
    expLabel_ = NewPaymentLabel("Expiration Date:", this, "ExpLabel");
    monthEdit_ = Named(new QSpinBox(this), "MonthEdit");
    slashLabel_ = NewPaymentLabel("/", this, "SlashLabel");
    yearEdit_ = Named(new QSpinBox(this), "YearEdit");
    // Zero is allowed in both fields and stands for no expiration date; ClearEntry sets them to
    // it.
    monthEdit_->setRange(0, 12);
    yearEdit_->setRange(0, 9999);
    for (QSpinBox* edit : {monthEdit_, yearEdit_})
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    processCheckBox_ =
        Named(new QCheckBox(QStringLiteral("Process credit card payment when saving"), this), "ProcessCheckBox");
    // The tick carries over from one window to the next: the destructor writes this setting back.
    if (TkbxSettings* settings = ApplicationSettings())
        processCheckBox_->setChecked(settings->ReadBool(kProcessCardsSetting, false));

    invoiceModel_ = new TOpenInvoiceModel(application_, this);
    // Edits in the grid change application_ through the model. A refused edit is told to the user,
    // and an accepted one refreshes the amount and the totals; the model raised the change itself,
    // so it is not reset here.
    invoiceModel_->OnRefused = [this](const std::string& message) { ShowWarning(message); };
    invoiceModel_->OnChanged = [this] {
        ShowAmount();
        UpdateTotals();
    };
    invoiceView_ = Named(new TGridView(this), "InvoiceView");
    invoiceView_->SetSourceModel(invoiceModel_);
    SetupGridView(invoiceView_, false);
    invoiceView_->SetCustomizing(false);
    invoiceView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Sorting by a click on the header is off, and the rows are put in date order, oldest first.
    invoiceView_->setSortingEnabled(false);
    invoiceView_->SetSortKeys({{TOpenInvoiceModel::DateColumn, Qt::AscendingOrder}});
    invoiceView_->setAlternatingRowColors(true);
    // The transaction id is a column of the model but is of no use to the reader of the grid.
    invoiceView_->header()->setSectionHidden(TOpenInvoiceModel::TransactionIdColumn, true);
    invoiceView_->header()->setSectionResizeMode(QHeaderView::Stretch);
    invoiceView_->header()->setSectionResizeMode(TOpenInvoiceModel::PayColumn, QHeaderView::Fixed);
    invoiceView_->header()->resizeSection(TOpenInvoiceModel::PayColumn, 36);
    invoiceView_->SetFooterVisible(true);
    for (int column : {TOpenInvoiceModel::OriginalAmountColumn, TOpenInvoiceModel::AmountDueColumn,
                       TOpenInvoiceModel::PaymentColumn})
        invoiceView_->SetFooterSummary(column, TSummaryKind::Sum);
    // The footer sums the columns in dollars, while FormatDollars takes cents: a sum of 1234.56 is
    // passed on as 123456.
    invoiceView_->SetFooterTextFunction(
        [](int, TSummaryKind, double value, const QString&) { return Q(FormatDollars(std::llround(value * 100.0))); });

    amountDueLabel_ = NewPaymentLabel("$0.00", this, "AmountDueLabel");
    appliedLabel_ = NewPaymentLabel("$0.00", this, "AppliedLabel");
    paymentLabel_ = NewPaymentLabel("Overpayment:", this, "PaymentLabel");
    overpaymentLabel_ = NewPaymentLabel("$0.00", this, "OverpaymentLabel");
    for (QLabel* label : {amountDueLabel_, appliedLabel_, overpaymentLabel_})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    creditCheckBox_ =
        Named(new QCheckBox(QStringLiteral("Keep overpayment as a credit to be used later"), this), "CreditCheckBox");

    applyAction_ = new QAction(QStringLiteral("Apply"), this);
    applyAction_->setObjectName(QStringLiteral("ApplyAction"));
    connect(applyAction_, &QAction::triggered, this, Guarded([this] { ApplyActionExecute(); }));
    applyButton_ = Named(new QPushButton(QStringLiteral("Apply"), this), "btnOk");
    applyButton_->setDefault(true);
    applyButton_->setToolTip(Q(DeskCommandRefusal(SchedulingRights(), TDeskCommand::ReceivePayments)));
    // The button only triggers the action, and UpdateActions switches the action alone. QAction
    // ignores a trigger while it is disabled, so a click on Apply does nothing until ApplyEnabled
    // holds.
    connect(applyButton_, &QPushButton::clicked, applyAction_, &QAction::trigger);
    cancelButton_ = Named(new QPushButton(QStringLiteral("Done"), this), "CancelButton");
    helpButton_ = Named(new QPushButton(QStringLiteral("Help"), this), "HelpButton");
    connect(helpButton_, &QPushButton::clicked, this, [] { ShowHelpContext(kApplyPaymentsHelpContext); });

    // Layout: the entry's fields in two columns, the grid, the totals, the buttons.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    fields->addWidget(NewPaymentLabel("Received From:", this), 0, 0);
    fields->addWidget(customerPopupEdit_, 0, 1);
    fields->addWidget(NewPaymentLabel("Customer Balance:", this), 0, 2);
    fields->addWidget(customerBalanceLabel_, 0, 3);
    fields->addWidget(customerNoticeLabel_, 1, 1, 1, 3);
    fields->addWidget(NewPaymentLabel("Amount:", this), 2, 0);
    fields->addWidget(amountEdit_, 2, 1);
    fields->addWidget(NewPaymentLabel("Date:", this), 2, 2);
    fields->addWidget(dateEdit_, 2, 3);
    fields->addWidget(NewPaymentLabel("Payment Method:", this), 3, 0);
    fields->addWidget(methodComboBox_, 3, 1);
    fields->addWidget(refNumLabel_, 3, 2);
    fields->addWidget(refNumberEdit_, 3, 3);
    fields->addWidget(NewPaymentLabel("Memo:", this), 4, 0);
    fields->addWidget(memoEdit_, 4, 1, 1, 3);
    auto* expiration = new QHBoxLayout;
    expiration->setSpacing(4);
    expiration->addWidget(monthEdit_);
    expiration->addWidget(slashLabel_);
    expiration->addWidget(yearEdit_);
    expiration->addStretch(1);
    monthEdit_->setFixedWidth(32);
    yearEdit_->setFixedWidth(46);
    fields->addWidget(cardNumLabel_, 5, 0);
    fields->addWidget(creditCardEdit_, 5, 1);
    fields->addWidget(expLabel_, 5, 2);
    fields->addLayout(expiration, 5, 3);
    fields->addWidget(processCheckBox_, 6, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* totals = new QGridLayout;
    totals->addWidget(creditCheckBox_, 0, 0, 3, 1, Qt::AlignTop);
    totals->addWidget(NewPaymentLabel("Amount Due:", this), 0, 1);
    totals->addWidget(amountDueLabel_, 0, 2);
    totals->addWidget(NewPaymentLabel("Applied:", this), 1, 1);
    totals->addWidget(appliedLabel_, 1, 2);
    totals->addWidget(paymentLabel_, 2, 1);
    totals->addWidget(overpaymentLabel_, 2, 2);
    totals->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 0, 8, 0));
    body->addWidget(info);
    body->addLayout(fields);
    body->addWidget(invoiceView_, 1);
    body->addLayout(totals);
    body->addLayout(buttons);

    // No signal has come from the combo box yet, so the reference label and the card fields are
    // set by hand for the first method text.
    MethodChanged();
    UpdateActions();
}

TApplyPaymentsFrame::~TApplyPaymentsFrame() {
    // The check box is still there: child widgets are deleted by the QWidget destructor, which
    // runs after this body.
    if (TkbxSettings* settings = ApplicationSettings())
        settings->WriteBool(kProcessCardsSetting, processCheckBox_->isChecked());
}

void TApplyPaymentsFrame::ShowWarning(const std::string& text) {
    MessageDlg(text, TMsgDlgType::mtWarning, tcbOk, this);
}

// Only the customer the edit shows is paid; a login that may not change the
// company's records posts no payment.
bool TApplyPaymentsFrame::ApplyEnabled() const {
    // An amount of zero keeps Apply off even when a customer is loaded.
    return ShowsLoadedCustomer() && application_.Amount() > 0 && SignedInMayRun(TDeskCommand::ReceivePayments);
}

void TApplyPaymentsFrame::UpdateActions() { applyAction_->setEnabled(ApplyEnabled()); }

bool TApplyPaymentsFrame::ShowsLoadedCustomer() const {
    // Outer blanks and ASCII case do not count, so " acme" still shows the loaded customer "Acme".
    // Without a loaded customer the answer is false, whatever the edit holds.
    return customer_ && SameTextAscii(Trim(S(customerPopupEdit_->Text())),
                                      Trim(TCustomerSelectPage::GetCustomerFullName(*customer_)));
}

// Runs on each keystroke. With "Acme" loaded, deleting one letter leaves "Acm", which is no longer
// that customer, so the invoices and the entry go at once and Apply is disabled. The new name is
// looked up only when the edit is left or a row is picked.
void TApplyPaymentsFrame::CustomerTyped() {
    ShowCustomerNotice({});
    if (customer_ && !ShowsLoadedCustomer())
        UnloadCustomer();
}

// Turns the name in the edit, helped by the picked row, into a customer of the cache and loads
// that customer's invoices and card. A name that leads to no customer unloads the old one and
// shows the reason under the edit.
void TApplyPaymentsFrame::CustomerPopupEditPropertiesEditValueChanged() {
    // An error shown while loading takes the focus, which leaves the edit.
    if (choosingCustomer_)
        return;
    // The flag goes back to false on every way out, exceptions included; otherwise one failed load
    // would block all later choices.
    const QScopedValueRollback<bool> choosing(choosingCustomer_, true);
    TWaitScope wait;
    TCustomerEditValue shown;
    shown.Name = S(customerPopupEdit_->Text());
    // The picked row counts while the edit shows its name, so a pick of one
    // of two customers of one name is that one.
    if (const TQBCustomer* picked = customerSelect_->GetSelectedCustomer()) {
        shown.HeldId = picked->ListID;
        shown.HeldName = TCustomerSelectPage::GetCustomerFullName(*picked);
    }
    TQBCustomerCacheList* cache = RequiredAccounting().GetCustomerCache();
    const TNamedCustomer named = cache ? NamedCustomer(shown, *cache) : TNamedCustomer{};
    // cache is used here only when an id was found, and without a cache the id is empty, so a null
    // cache is not dereferenced.
    const TQBCustomer* customer = named.Id.empty() ? nullptr : cache->FindCustomer(named.Id);
    if (!customer) {
        // Any earlier customer goes first, so the notice never stands over someone else's
        // invoices. An empty refusal hides the label.
        UnloadCustomer();
        ShowCustomerNotice(named.Refusal);
        return;
    }
    ShowCustomerNotice({});
    // What was entered for another customer is not this one's payment.
    if (customer_ && !SameTextAscii(customer_->ListID, customer->ListID))
        ClearEntry();
    // The frame keeps a copy of its own and not a pointer into the cache. UpdateCustomerCard later
    // writes the new card into this copy.
    customer_ = std::make_unique<TQBCustomer>(*customer);
    typedCard_.reset();
    // The edit shows the name as the books spell it; the picker opens on it.
    const std::string fullName = TCustomerSelectPage::GetCustomerFullName(*customer_);
    customerPopupEdit_->SetText(Q(fullName));
    customerSelect_->SelectCustomerById(customer_->ListID);
    try {
        LoadOpenInvoices(fullName);
    } catch (...) {
        // No customer stays chosen whose invoices could not be read.
        UnloadCustomer();
        throw;
    }
    // The method and card are filled in only after the invoices were read, so a failed load leaves
    // none of this customer's card data in the fields.
    ShowCustomerPaymentInfo(customer_.get());
    // A charge whose payment is not recorded stays with its customer.
    if (receiving_.Saver().HoldsKeptCharge() && !receiving_.Saver().KeptChargeIsFor(customer_->ListID))
        ShowWarning(receiving_.Saver().KeptChargeText());
}

// The customer and invoices are dropped before ClearEntry runs, because that resets the grid and
// refreshes the totals and the Apply action from what is left.
void TApplyPaymentsFrame::UnloadCustomer() {
    customer_.reset();
    customerBalance_ = 0;
    application_.ClearInvoices();
    customerBalanceLabel_->setText(Q(FormatDollars(0)));
    ClearEntry();
}

// Clears the payment and all card data, including what was typed into the charge form. Method,
// date, reference number, memo and the credit box stay as they are. The invoices are not dropped
// here; UnloadCustomer does that on its own.
void TApplyPaymentsFrame::ClearEntry() {
    typedCard_.reset();
    application_.ClearPayment();
    invoiceModel_->Reset();
    creditCardEdit_->SetCardNumber(std::string());
    monthEdit_->setValue(0);
    yearEdit_->setValue(0);
    ShowAmount();
    UpdateTotals();
}

void TApplyPaymentsFrame::ShowCustomerNotice(const std::string& text) {
    SetLiteralText(*customerNoticeLabel_, Q(text));
    customerNoticeLabel_->setVisible(!text.empty());
}

// Reads the customer's open invoices into application_ and shows them with the balance. It is
// called when a customer is chosen and again after each saved payment.
void TApplyPaymentsFrame::LoadOpenInvoices(const std::string& customerFullName) {
    TWaitScope wait;
    // Set to zero first, so a failed read does not leave the balance of the earlier customer for
    // Entry to pick up.
    customerBalance_ = 0;
    try {
        TUpdatesOffScope updatesOff(invoiceView_);
        // The namespace is written out because the member of the same name would hide the free
        // function. That function fills application_ and returns the balance in cents.
        customerBalance_ =
            torvane::LoadOpenInvoices(RequiredAccounting().GetConnectionString(), customerFullName, application_);
    } catch (...) {
        // Even after a failure the grid and totals must show what application_ now holds, since
        // the read may have changed it before it raised. The caller gets the same exception.
        invoiceModel_->Reset();
        UpdateTotals();
        throw;
    }
    invoiceModel_->Reset();
    customerBalanceLabel_->setText(Q(FormatDollars(customerBalance_)));
    // Focusing the first row has to wait for the reset above, which brings the new rows into the
    // grid.
    invoiceView_->FocusFirstDataRow();
    ShowAmount();
    UpdateTotals();
}

void TApplyPaymentsFrame::ShowCustomerPaymentInfo(const TQBCustomer* customer) {
    if (!customer)
        return;
    TWaitScope wait;
    // A new method text runs MethodChanged, which enables or disables the card fields. Their
    // values are set below in either case, so they are there if the user switches to a card
    // method.
    methodComboBox_->setCurrentText(Q(customer->PreferredPaymentMethodName));
    creditCardEdit_->SetCardNumber(customer->CreditCardNumber);
    monthEdit_->setValue(customer->ExpirationMonth);
    yearEdit_->setValue(customer->ExpirationYear);
}

// Takes over the amount when the edit is left or Enter is pressed. An accepted amount is then
// handed to AutoApply, and the grid is reset to show the resulting payments. A blank edit changes
// nothing, and application_ keeps its amount.
void TApplyPaymentsFrame::AmountEntered() {
    const QString text = amountEdit_->text();
    if (text.trimmed().isEmpty())
        return;
    std::int64_t cents = 0;
    std::string error;
    // Two checks can refuse the text: it may be no number, or EnterAmount may turn the cents down
    // with a message of its own.
    if (!ParseAmount(text, cents))
        error = "'" + S(text) + "' is not a valid amount.";
    else
        error = application_.EnterAmount(cents);
    if (!error.empty()) {
        // The last accepted amount goes back into the edit before the warning opens. The warning
        // takes the focus, which can finish the edit a second time, and by then the refused text
        // must be gone.
        ShowAmount();
        ShowWarning(error);
        return;
    }
    application_.AutoApply(cents);
    invoiceModel_->Reset();
    ShowAmount();
    UpdateTotals();
}

void TApplyPaymentsFrame::ShowAmount() {
    // The text comes from application_ and not from what was typed, so "$1,234.5" is replaced by
    // the amount as the program writes it.
    amountEdit_->setText(Q(QBAmountText(application_.Amount())));
    UpdateActions();
}

void TApplyPaymentsFrame::UpdateTotals() {
    const TPaymentTotals totals = application_.Totals();
    amountDueLabel_->setText(Q(FormatDollars(totals.Due)));
    appliedLabel_->setText(Q(FormatDollars(totals.Applied)));
    // The sign is told by the label and not by the figure: a difference of -2500 shows 2500 cents
    // beside "Underpayment:", and zero counts as an overpayment.
    overpaymentLabel_->setText(Q(FormatDollars(std::llabs(totals.Difference))));
    paymentLabel_->setText(totals.Difference >= 0 ? QStringLiteral("Overpayment:") : QStringLiteral("Underpayment:"));
    // The visible cells are painted again because payments can change without a reset of the
    // model, as they do after an edit in the grid.
    invoiceView_->viewport()->update();
    UpdateActions();
}

void TApplyPaymentsFrame::MethodChanged() {
    const std::string method = S(methodComboBox_->currentText());
    // The label of the reference number follows the method.
    refNumLabel_->setText(Q(ReferenceLabelFor(method)));
    // The process box is only disabled for other methods and keeps its tick. SavePayment therefore
    // checks the method as well as the box.
    const bool card = CardControlsApply(method);
    for (QWidget* control : std::initializer_list<QWidget*>{cardNumLabel_, creditCardEdit_, expLabel_, monthEdit_,
                                                            slashLabel_, yearEdit_, processCheckBox_})
        control->setEnabled(card);
}

// Used after a saved payment. Unlike ClearEntry it leaves the card number and expiration date in
// place, because the customer stays loaded.
void TApplyPaymentsFrame::ClearPayment() {
    application_.ClearPayment();
    invoiceModel_->Reset();
    ShowAmount();
    UpdateTotals();
}

void TApplyPaymentsFrame::TickInvoice(const std::string& txnId) {
    // False means that nothing was changed, so nothing has to be shown anew.
    if (!application_.TickInvoice(txnId))
        return;
    invoiceModel_->Reset();
    ShowAmount();
    UpdateTotals();
}

bool TApplyPaymentsFrame::ValidateMethod() {
    if (!Trim(S(methodComboBox_->currentText())).empty())
        return true;
    ShowWarning(kNoPaymentMethodWarning);
    methodComboBox_->setFocus();
    return false;
}

bool TApplyPaymentsFrame::ValidateDate() {
    // The text is checked besides the date, so an edit that shows nothing is refused even while
    // its date value is still valid.
    if (dateEdit_->date().isValid() && !dateEdit_->text().trimmed().isEmpty())
        return true;
    ShowWarning(kNoPaymentDateWarning);
    dateEdit_->setFocus();
    return false;
}

// Gathers the payment from the controls and the loaded customer. The invoices are not part of it;
// SavePayment hands them over separately in application_.
TPaymentEntry TApplyPaymentsFrame::Entry() const {
    TPaymentEntry entry;
    if (customer_) {
        entry.CustomerListID = customer_->ListID;
        entry.CustomerFullName = TCustomerSelectPage::GetCustomerFullName(*customer_);
    }
    entry.PaymentMethodName = Trim(S(methodComboBox_->currentText()));
    if (!entry.PaymentMethodName.empty()) {
        std::string id;
        if (methodComboBox_->ChosenId(id) && !id.empty())
            entry.PaymentMethodListID = id;
        else if (customer_)
            entry.PaymentMethodListID = customer_->PreferredPaymentMethodId;
    }
    const QDate date = dateEdit_->date();
    // Going through the ISO text gives a value with the day alone and no time.
    entry.TxnDate = ISOToDateTime(S(date.toString(Qt::ISODate)));
    entry.RefNumber = S(refNumberEdit_->text());
    entry.Memo = S(memoEdit_->text());
    entry.KeepAsCredit = creditCheckBox_->isChecked();
    entry.CustomerBalance = customerBalance_;
    return entry;
}

// Returns true only when the payment was saved. ConfirmSave relies on that to decide whether the
// window may close.
bool TApplyPaymentsFrame::ApplyActionExecute() {
    // The action is brought up to date first, because ConfirmSave calls this method directly and a
    // disabled action would not hold it back by itself.
    UpdateActions();
    if (!applyAction_->isEnabled())
        return false;
    TWaitScope wait;
    QWidget* host = window();
    // The dialogs below run event loops of their own. With the whole window disabled, the entry
    // cannot be changed or applied a second time while one of them is open.
    host->setEnabled(false);
    // The destructor enables the window again on each early return and also when an exception
    // passes through.
    struct TEnable {
        QWidget* Host;
        ~TEnable() { Host->setEnabled(true); }
    } enable{host};
    if (!ValidateMethod() || !ValidateDate())
        return false;
    if (!SavePayment())
        return false;
    // The saved payment leaves the entry before the invoices are read again. If that read fails,
    // the same payment is no longer waiting to be applied once more.
    ClearPayment();
    // The invoices are read anew from the books, so the grid shows what is still due after this
    // payment.
    LoadOpenInvoices(customer_ ? TCustomerSelectPage::GetCustomerFullName(*customer_) : std::string());
    AskPrintReceipt();
    return true;
}

// The frame's side of a payment through the desk's gate.
class TApplyPaymentsFrame::TPaymentWrites : public IPaymentWrites {
public:
    // Lives only as long as one SavePayment call, so holding the frame by reference is enough.
    // receiving_ decides when each of these is called; the frame supplies the dialogs, the charge
    // and the card fields.
    explicit TPaymentWrites(TApplyPaymentsFrame& frame) : frame_(frame) {}
    // The rights are looked up at each call and not kept from the time the window was opened.
    TSchedulingRights Rights() override { return SchedulingRights(); }
    bool ConfirmCard(TQBCCCharge& charge) override { return frame_.ConfirmCard(charge); }
    bool ConfirmCardUpdate(const TQBCCCharge&) override { return frame_.AskUpdateCard(); }
    std::string Charge(const TQBCCCharge& charge) override { return frame_.ChargeCard(charge); }
    void UpdateCustomerCard(const std::string& customerListId, const TQBCCCharge& charge) override {
        frame_.UpdateCustomerCard(customerListId, charge);
    }

private:
    TApplyPaymentsFrame& frame_;
};

// Returns true only for a saved payment. On false the entry is left as it was, so the user can
// correct it and press Apply again.
bool TApplyPaymentsFrame::SavePayment() {
    TWaitScope wait;
    // Apply can be triggered while the card edit is still being typed in, so its text is committed
    // before ConfirmCard reads the number.
    creditCardEdit_->Commit();
    TPaymentRequest request;
    request.ConnectionString = RequiredAccounting().GetConnectionString();
    request.Entry = Entry();
    // The window is disabled while saving: the box counts as the method leaves it.
    request.ChargeCard = CardControlsApply(S(methodComboBox_->currentText())) && processCheckBox_->isChecked();
    if (customer_) {
        // The card on file goes along with the request as the one to hold the entered card
        // against. Without a customer it stays unset.
        TQBCCCharge onFile;
        onFile.NameOnCard = customer_->NameOnCard;
        onFile.CardNumber = customer_->CreditCardNumber;
        onFile.StreetAddress = customer_->CreditCardAddress;
        onFile.PostalCode = customer_->CreditCardPostalCode;
        onFile.ExpirationMonth = customer_->ExpirationMonth;
        onFile.SetExpirationYear(customer_->ExpirationYear);
        request.CardOnFile = onFile;
    }
    TPaymentWrites writes(*this);
    TPaymentOutcome outcome;
    try {
        // The callback gets each paid invoice and broadcasts it to the other parts of the program.
        // Without a dispatcher the payment is still saved, only unannounced.
        outcome = receiving_.Receive(request, application_, writes, receivedPayments_, [](TQBInvoicePayment& paid) {
            if (ThvMessageDispatcher* dispatcher = AppMessageDispatcher())
                dispatcher->Broadcast(kMsgInvoicePaymentSaved, &paid, nullptr);
        });
    } catch (const EPaymentNotRecorded& error) {
        // The charge stays with the entry; the next Apply records it.
        ShowError(error.what(), this);
        return false;
    } catch (const EKeptChargeMismatch& error) {
        ShowWarning(error.what());
        return false;
    }
    if (outcome.Result == TPaymentResult::Refused) {
        ShowWarning(outcome.Message);
        return false;
    }
    // A result that is neither Refused nor Saved ends without a message and keeps the entry.
    if (outcome.Result != TPaymentResult::Saved)
        return false;
    // The customer's balance (and card) as the books now hold them, in every
    // list and picker.
    ShowDeskWrite({TBooksWrite::TKind::Payment, {}, {}, {request.Entry.CustomerListID}});
    // Saved: what the payment left undone is told, the entry is done.
    if (!outcome.Message.empty())
        ShowWarning(outcome.Message);
    return true;
}

// Fills the charge form, runs it and copies its fields into charge. What was typed in an earlier
// try comes before the customer's data on file. The security code is filled in only from such a
// try, as the customer's data supplies none here.
bool TApplyPaymentsFrame::ConfirmCard(TQBCCCharge& charge) {
    TChargeCardForm form(this);
    if (typedCard_) {
        form.NameOnCardEdit()->setText(typedCard_->NameOnCard);
        form.StreetAddressEdit()->setText(typedCard_->StreetAddress);
        form.ZipCodeEdit()->setText(typedCard_->ZipCode);
        form.VeriCodeEdit()->setValue(typedCard_->SecurityCode);
    } else if (customer_) {
        form.NameOnCardEdit()->setText(Q(customer_->NameOnCard));
        form.StreetAddressEdit()->setText(Q(customer_->CreditCardAddress));
        form.ZipCodeEdit()->setText(Q(customer_->CreditCardPostalCode));
    }
    // Number and expiration date come from the frame's own fields and not from the customer, so a
    // card typed for this payment is the one shown.
    form.SetCardNumber(creditCardEdit_->KeptCardNumber());
    form.MonthEdit()->setValue(monthEdit_->value());
    form.YearEdit()->setValue(yearEdit_->value());
    // On cancel neither charge nor typedCard_ has been touched.
    if (!ExecChargeForm(form))
        return false;
    // As in SavePayment, the number is committed before it is read, in case the form was accepted
    // with the card edit still active.
    form.CreditCardEdit()->Commit();
    charge.NameOnCard = S(form.NameOnCardEdit()->text());
    charge.CardNumber = form.KeptCardNumber();
    charge.ExpirationMonth = form.MonthEdit()->value();
    charge.SetExpirationYear(form.YearEdit()->value());
    charge.SecurityCode = form.VeriCodeEdit()->value();
    charge.StreetAddress = S(form.StreetAddressEdit()->text());
    charge.PostalCode = S(form.ZipCodeEdit()->text());
    // Kept until the charge goes through, so a decline costs no retyping.
    typedCard_ =
        std::make_unique<TTypedCard>(TTypedCard{form.NameOnCardEdit()->text(), form.StreetAddressEdit()->text(),
                                                form.ZipCodeEdit()->text(), form.VeriCodeEdit()->value()});
    return true;
}

std::string TApplyPaymentsFrame::ChargeCard(const TQBCCCharge& charge) {
    TAccountingSession& accounting = RequiredAccounting();
    const TQBCCResponse& response = accounting.GetCardAuthorizer().Charge(charge);
    // Reached only when Charge returned. If it raised, the typed data is still there and fills the
    // form at the next try; after a charge the security code is not kept any longer.
    typedCard_.reset();
    // The package takes the charge as input and result elements; the merchant
    // component's own answer text is no such markup.
    return accounting.GetQBConnection().SupportsQBXML41() ? CardTransactionInfo(charge, response) : std::string();
}

// Only the "Update" button gives 0, and each other way of closing the dialog gives 1. A remembered
// 1 therefore returns false without showing the dialog.
bool TApplyPaymentsFrame::AskUpdateCard() {
    TTaskDialogOptions options;
    options.Name = "CardDialog";
    options.Title = "Credit Card Information";
    options.MainIcon = TTaskDialogIcon::Confirmation;
    options.MainInstruction = "Credit card information changed";
    options.Content = "The credit card information you entered is different from what is on file. Would you like "
                      "to save this new credit card information now so it is available for later payments?";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {{"Update Customer Information", "Update the customer's credit card information.", mrYes, true},
                       {"Do not Update",
                        "This credit card information is a one time use and I do not want to update the "
                        "customer's information.",
                        mrCancel, false, true}};
    return AskRemembered(
               kUpdateCardSetting, options, [](int result) { return result == mrYes ? kUpdateCustomer : 1; }, this) ==
           kUpdateCustomer;
}

void TApplyPaymentsFrame::UpdateCustomerCard(const std::string& customerListId, const TQBCCCharge& charge) {
    // The books are written first. If that raises, the frame's copy of the customer still matches
    // what is on file.
    RequiredAccounting().SaveCustomerCard(customerListId, charge);
    // With the copy updated, the next payment in this window sends the new card as the one on
    // file.
    if (customer_ && customer_->ListID == customerListId) {
        customer_->NameOnCard = charge.NameOnCard;
        customer_->CreditCardNumber = charge.CardNumber;
        customer_->CreditCardAddress = charge.StreetAddress;
        customer_->CreditCardPostalCode = charge.PostalCode;
        customer_->ExpirationMonth = charge.ExpirationMonth;
        customer_->ExpirationYear = charge.ExpirationYear();
    }
    creditCardEdit_->SetCardNumber(charge.CardNumber);
    monthEdit_->setValue(charge.ExpirationMonth);
    yearEdit_->setValue(charge.ExpirationYear());
}

void TApplyPaymentsFrame::AskPrintReceipt() {
    // No received payment means there is nothing to print, and nothing is asked.
    TQBReceivedPayment* payment = receivedPayments_.GetLast();
    if (!payment)
        return;
    TTaskDialogOptions options;
    options.Name = "PrintDialog";
    options.Title = "Print Receipt";
    options.MainIcon = TTaskDialogIcon::Confirmation;
    options.MainInstruction = "Print payment receipt";
    options.Content = "Payment has been applied. Would you like to print a payment receipt?";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {{"Preview", "Preview a receipt on screen with the option to print.", mrYes, true},
                       {"Print", "Print a receipt for the applied payment.", mrOk},
                       {"Don't Print", "", mrNo, false, true}};
    // Print gives 1, Preview gives 0, and "Don't Print" or any other result gives 2. A remembered
    // 2 ends here without a dialog or a receipt.
    const int answer = AskRemembered(
        kPrintPaymentSetting, options,
        [](int result) { return result == mrOk    ? kPrintReceipt
                                : result == mrYes ? kPreviewReceipt
                                                  : 2; }, this);
    if (answer == kPreviewReceipt || answer == kPrintReceipt)
        TPaymentPrintForm::PrintReceipt(*payment, answer == kPreviewReceipt, true);
}

// Asks what to do with an unapplied entry when the window is to close. The result tells the
// caller: mrYes after a save, mrNo to close without one, mrCancel to stay open. When Apply is not
// enabled there is nothing to ask about and 1 is returned.
int TApplyPaymentsFrame::ConfirmSave() {
    UpdateActions();
    if (!applyAction_->isEnabled())
        return 1;
    TTaskDialogOptions options;
    options.Name = "SaveDialog";
    options.Title = "Receive Payments";
    options.MainIcon = TTaskDialogIcon::Confirmation;
    options.MainInstruction = "Receive payments from customer";
    options.Content = "You have not applied the payments recorded above. Would you like to apply the above payments "
                      "before closing?";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {
        {"Apply", "Apply the payments and close this window.", mrYes, true},
        {"Don't Apply", "Don't apply the above payments but still close this window.", mrNo},
        {"Cancel", "Don't apply the above payments and don't close this window.", mrCancel, false, true}};
    TTaskDialog dialog(options, this);
    const int result = dialog.Execute();
    if (result != mrYes)
        return result;
    // Nothing saved (a check failed, the charge form was cancelled, an error
    // was shown): the window stays open with the entry.
    bool saved = false;
    // saved is set only when ApplyActionExecute returns, so an error on the way leaves it false
    // and the answer becomes mrCancel.
    RunGuarded([&] { saved = ApplyActionExecute(); });
    return saved ? mrYes : mrCancel;
}

} // namespace torvane
