/*
 * Edits the header of an estimate, work order or invoice and saves it, with the appointment it may
 * belong to. FillFrom spreads a document read by id, found by search or returned by a save over
 * the fields; FillFromCustomer lays a picked or typed customer's defaults over them. current_
 * keeps the loaded document's ids, chosenCustomer_ the customer taken since, chosenIds_ the ids
 * behind picker texts, and changed_ the fields edited by hand. SaveRequest gathers these into one
 * request, which SaveToEvent passes to TAppointmentSaving; that writes through TDeskWrites, and
 * ShowSaved puts the outcome back into the fields.
 */
#include "fScheduledTransaction.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/SearchBox.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/UpdatesOffScope.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "sales/ListComboBox.h"
#include "sales/ListSelectFrame.h"
#include "sales/SalesWindowSupport.h"
#include "sales/TransactionItems.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/Cents.h"
#include "sales/core/HeaderAddressText.h"
#include "sales/core/HeaderTotals.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/NamedCustomer.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBLists.h"
#include "sales/fClassSelect.h"
#include "sales/fCustomerSelect.h"
#include "sales/fWorkOrderLookup.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/PrintedAppointment.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/core/StorageScopes.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/EnterInFields.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kSearchPrompt = "Enter Work Order Number";
// "Update Customer Information" in the address question.
constexpr int kUpdateAddressResult = 100;
// Thrown by RefuseUnkeptAddressLines, so it reaches the user in place of a save. It has to agree
// with the number of lines THeaderAddress can place.
constexpr const char* kBillingAddressTooLongMessage =
    "The Name / Address box has more than four lines before its city line. An address keeps four lines, the city "
    "line (such as \"Springfield, IL 62704\") and the country: join some lines and save again.";

// A TDateTime counts days from 30 December 1899, with the time of day as its fraction. The floor
// drops the time: 2.75 becomes 2 and gives 1 January 1900. Both callers test for an empty string
// first, so an absent date never gets here.
QDate QDateOf(const std::string& isoDate) {
    const TDateTime value = ISOToDateTime(isoDate);
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
}

// Gives year-month-day text such as 2024-03-09. An invalid QDate gives an empty string, which
// SaveRequest also uses for "no ship date".
std::string IsoOf(const QDate& date) { return S(date.toString(Qt::ISODate)); }

QString DollarText(std::int64_t cents) { return Q(FormatDollars(cents)); }

// The scheduling service's record that saved was made from source.
void RecordServiceLink(const TTransactionLink& saved, const TTransactionLink& source) {
    RequiredScheduling().RecordDocumentLink(saved, source);
}

// Logs the time a load took under the program's name, also when it fails.
class TLoadLog {
public:
    // Keeps the pointer, not a copy of the text, so operation must outlive the log; the callers
    // pass string literals. The steady clock keeps a change of the system time out of the
    // measurement.
    explicit TLoadLog(const char* operation) : operation_(operation), started_(std::chrono::steady_clock::now()) {}
    ~TLoadLog() {
        // Runs at the end of the scope, also while an exception unwinds it, which is how a failed
        // load gets its entry. The logged name has the form
        // program:ScheduledTransactionFrame.PopulateFromInvoiceId.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
        std::string name;
        GetExeBaseName(name);
        LogAppMethodCall(name + ":ScheduledTransactionFrame." + operation_, 0,
                         static_cast<std::int32_t>(elapsed.count()));
    }
    // A copy would log the same load a second time from its own destructor.
    TLoadLog(const TLoadLog&) = delete;
    TLoadLog& operator=(const TLoadLog&) = delete;

private:
    const char* operation_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace

// Copies field by field, so a field added to the type is carried over only when it is added here
// too. ClassId is not among the copied fields and keeps its value in the target.
void TScheduledTransactionFrame::TQBTransaction::Assign(const TQBTransaction& source) {
    CustomerId = source.CustomerId;
    CustomerMessageId = source.CustomerMessageId;
    CustomerName = source.CustomerName;
    SalesRepId = source.SalesRepId;
    CustomerSalesTaxId = source.CustomerSalesTaxId;
    TaxItemId = source.TaxItemId;
    TermsId = source.TermsId;
    RefNumber = source.RefNumber;
}

// --- creation ------------------------------------------------------------------------

TScheduledTransactionFrame::TScheduledTransactionFrame(QWidget* owner)
    : QFrame(owner), taxRates_([](const std::string& groupId) {
          // The connection string is asked for at the time a group's members are read, not when
          // the frame is built, so a later change of connection is followed.
          return ReadSalesTaxGroupMembers(RequiredAccounting().GetConnectionString(), groupId);
      }) {
    setObjectName(QStringLiteral("ScheduledTransactionFrame"));
    // Controls come first: BuildPickers attaches its popups and signal handlers to edits that
    // BuildControls creates, and would find unset pointers the other way round.
    BuildControls();
    BuildPickers();
    // The connection string goes in as a function for the saver to call when it needs one.
    // RecordServiceLink is the same function TDeskWrites::RecordDocumentLink uses, so links made
    // on either path reach the scheduling service alike.
    saver_ = std::make_unique<THeaderTransactionSaver>(
        RequiredAccounting().GetQBConnection(), [] { return RequiredAccounting().GetConnectionString(); },
        RecordServiceLink);
    // Contact text is for reading only: ShowContact and FillFromCustomer write it, and SaveRequest
    // takes nothing from it.
    contactMemo_->setReadOnly(true);
    if (!shownOnce_) {
        shownOnce_ = true;
        // No line items exist yet at this point, so the totals are worked out from zero subtotals.
        // SetTransactionItems below runs both calls again once the items are there.
        InvoiceTypeComboBoxPropertiesEditValueChanged();
        UpdateTotals();
    }
    dateEdit_->setDate(QDate::currentDate());
    RunGuarded([this] { ApplyClassVisibility(); });
    SetTransactionItems(CreateTransactionItems());
    // The lookup is held as a function, and SearchWorkOrder skips it when none is set. A dialog
    // closed other than by accepting gives nullopt, which leaves the header as it was.
    workOrderLookup_ = [](QWidget* parent) -> std::optional<TTransactionDocument> {
        TWorkOrderLookupForm lookup(parent);
        if (lookup.exec() != QDialog::Accepted)
            return std::nullopt;
        return lookup.GetSelectedWorkOrder();
    };
}

TScheduledTransactionFrame::~TScheduledTransactionFrame() {
    // A shown frame loses its focus while its members are gone already: no
    // typed name is taken then.
    disconnect(customerPopupEdit_->Edit(), nullptr, this, nullptr);
}

// Builds the widgets and their layout; what drops down from the popup edits is added by
// BuildPickers. The grid has six columns: row 0 holds customer, class and type, rows 1 and 2 the
// two memos, rows 3 and 4 six captions over their fields, row 5 the line items, which take the
// spare height, and rows 6 to 8 message, tax, totals and memo.
void TScheduledTransactionFrame::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    searchPanel_ = Named(new QFrame(this), "SearchPanel");
    searchPanel_->setAutoFillBackground(true);
    searchPanel_->setStyleSheet(QStringLiteral(
        "#SearchPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6fa, stop:1 #d8dee9); }"));
    searchEdit_ = Named(new QLineEdit(searchPanel_), "SearchEdit");
    searchEdit_->setPlaceholderText(QString::fromLatin1(kSearchPrompt));
    searchEdit_->setToolTip(
        QStringLiteral("Enter work order number and click search\nor leave blank to search existing work orders"));
    SetWidgetHelpContext(*searchEdit_, 30);
    searchAction_ = new QAction(QStringLiteral("Search"), this);
    searchAction_->setObjectName(QStringLiteral("SearchAction"));
    searchAction_->setToolTip(QStringLiteral("Click to search for the specified work order"));
    searchAction_->setIcon(QIcon(MainWindowImage(TSearchBox::kSearchImage, 16)));
    searchButton_ = Named(new QToolButton(searchPanel_), "SearchButton");
    searchButton_->setDefaultAction(searchAction_);
    searchButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(searchAction_, &QAction::triggered, this, [this] { RunGuarded([this] { SearchWorkOrder(); }); });
    // textEdited is sent for the user's typing only, not when code sets or clears the text. The
    // flag therefore tells a typed number from any other content, and ResetSearchEdit has to clear
    // it itself.
    connect(searchEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { searchTyped_ = !text.isEmpty(); });
    // Enter goes through the action, so the key and the button share one guarded path to
    // SearchWorkOrder.
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] {
        if (searchAction_->isEnabled())
            searchAction_->trigger();
    });
    // Lets eventFilter see Escape and the loss of focus in this edit.
    searchEdit_->installEventFilter(this);
    KeepEnterWithin(*searchEdit_);
    auto* search = new QHBoxLayout(searchPanel_);
    search->setContentsMargins(4, 4, 4, 4);
    search->setSpacing(4);
    search->addStretch(1);
    search->addWidget(searchEdit_);
    search->addWidget(searchButton_);
    searchEdit_->setMinimumWidth(200);
    root->addWidget(searchPanel_);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    root->addWidget(body, 1);
    const auto caption = [body](const char* text) { return new QLabel(QString::fromUtf8(text), body); };

    // Customer, class and type.
    customerPopupEdit_ = Named(new TPopupEdit(body), "CustomerPopupEdit");
    classLabel_ = Named(caption("Class:"), "ClassLabel");
    classPopupEdit_ = Named(new TPopupEdit(body), "ClassPopupEdit");
    invoiceTypeLabel_ = Named(caption("Transaction Type:"), "InvoiceTypeLabel");
    invoiceTypeComboBox_ = Named(new QComboBox(body), "InvoiceTypeComboBox");
    // Order and wording both matter. TransactionKindOfIndex turns the position into a kind,
    // SetTypeText finds an entry by its text, and RefreshTransaction and the conversions compare
    // the text with "Invoice" and "Estimate".
    invoiceTypeComboBox_->addItems(
        {QStringLiteral("Estimate"), QStringLiteral("Work Order"), QStringLiteral("Invoice")});
    // Adding entries to an empty combo box selects the first one, so the choice is taken back
    // here. This happens before the signal is connected: the handler uses labels that are created
    // further down.
    invoiceTypeComboBox_->setCurrentIndex(-1);
    connect(invoiceTypeComboBox_, &QComboBox::currentIndexChanged, this,
            [this] { InvoiceTypeComboBoxPropertiesEditValueChanged(); });
    // Shows the type as large text in place of the combo box; Populate and SetTypeChangeable swap
    // the two.
    transactionLabel_ = Named(new QLabel(body), "TransactionLabel");
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(27);
    big.setBold(true);
    transactionLabel_->setFont(big);
    transactionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    transactionLabel_->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(caption("Customer:"));
    top->addWidget(customerPopupEdit_, 2);
    top->addWidget(classLabel_);
    top->addWidget(classPopupEdit_, 1);
    top->addStretch(1);
    top->addWidget(invoiceTypeLabel_);
    top->addWidget(invoiceTypeComboBox_);
    top->addWidget(transactionLabel_);
    grid->addLayout(top, 0, 0, 1, 6);

    // Address and contact.
    billingAddressMemo_ = Named(new QPlainTextEdit(body), "BillingAddressMemo");
    contactMemo_ = Named(new QPlainTextEdit(body), "ContactMemo");
    for (QPlainTextEdit* memo : {billingAddressMemo_, contactMemo_})
        memo->setFixedHeight(84);
    grid->addWidget(caption("Name / Address"), 1, 0, 1, 3);
    grid->addWidget(caption("Contact Information"), 1, 3, 1, 3);
    grid->addWidget(billingAddressMemo_, 2, 0, 1, 3);
    grid->addWidget(contactMemo_, 2, 3, 1, 3);

    // Date, number, P.O., terms, rep, ship date.
    dateEdit_ = Named(new QDateEdit(body), "DateEdit");
    dateEdit_->setCalendarPopup(true);
    numberPanel_ = Named(caption("Estimate No."), "NumberPanel");
    refNumberEdit_ = Named(new QLineEdit(body), "RefNumberEdit");
    poNumberEdit_ = Named(new QLineEdit(body), "PONumberEdit");
    termsComboBox_ = Named(new TListComboBox(body), "TermsComboBox");
    salesRepPopupEdit_ = Named(new TPopupEdit(body), "SalesRepPopupEdit");
    shipDateEdit_ = Named(new QDateEdit(body), "ShipDateEdit");
    shipDateEdit_->setCalendarPopup(true);
    // The lowest date stands for "no ship date" and shows blank.
    shipDateEdit_->setMinimumDate(QDate(1899, 12, 30));
    // A single space, because Qt takes an empty special text to mean that there is none and would
    // then show the lowest date as a date.
    shipDateEdit_->setSpecialValueText(QStringLiteral(" "));
    shipDateEdit_->setDate(shipDateEdit_->minimumDate());
    const std::pair<QWidget*, QWidget*> fields[] = {
        {caption("Date"), dateEdit_},       {numberPanel_, refNumberEdit_},       {caption("P.O. No."), poNumberEdit_},
        {caption("Terms"), termsComboBox_}, {caption("Rep"), salesRepPopupEdit_}, {caption("Ship Date"), shipDateEdit_},
    };
    // The bound has to match the number of pairs in fields. Pair 1, for example, puts the number
    // caption at row 3, column 1 and its edit right below it at row 4.
    for (int column = 0; column < 6; ++column) {
        grid->addWidget(fields[column].first, 3, column);
        grid->addWidget(fields[column].second, 4, column);
        grid->setColumnStretch(column, 1);
    }
    termsComboBox_->setMinimumWidth(150);

    // Line items.
    itemsArea_ = Named(new QFrame(body), "TransactionItems");
    auto* itemsLayout = new QVBoxLayout(itemsArea_);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsArea_->setMinimumHeight(160);
    static_cast<QFrame*>(itemsArea_)->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(itemsArea_, 5, 0, 1, 6);
    grid->setRowStretch(5, 1);

    // Message, tax, totals and memo.
    customerMessageComboBox_ = Named(new TListComboBox(body), "CustomerMessageComboBox");
    salesTaxPopupEdit_ = Named(new TPopupEdit(body), "SalesTaxPopupEdit");
    taxPercentLabel_ = Named(new QLabel(body), "TaxPercentLabel");
    taxLabel_ = Named(new QLabel(body), "TaxLabel");
    taxCodePopupEdit_ = Named(new TPopupEdit(body), "TaxCodePopupEdit");
    totalLabel_ = Named(new QLabel(body), "TotalLabel");
    balanceTitleLabel_ = Named(caption("Balance:"), "BalanceTitleLabel");
    balanceLabel_ = Named(new QLabel(body), "BalanceLabel");
    memoEdit_ = Named(new QLineEdit(body), "MemoEdit");
    for (QLabel* amount : {taxLabel_, totalLabel_, balanceLabel_})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = totalLabel_->font();
    bold.setBold(true);
    totalLabel_->setFont(bold);

    grid->addWidget(caption("Customer Message:"), 6, 0);
    grid->addWidget(customerMessageComboBox_, 6, 1, 1, 2);
    auto* tax = new QHBoxLayout;
    tax->addWidget(caption("Tax:"));
    tax->addWidget(salesTaxPopupEdit_, 1);
    tax->addWidget(taxPercentLabel_);
    grid->addLayout(tax, 6, 3, 1, 2);
    grid->addWidget(taxLabel_, 6, 5);
    grid->addWidget(caption("Customer Tax Code:"), 7, 0);
    grid->addWidget(taxCodePopupEdit_, 7, 1);
    grid->addWidget(caption("Total:"), 7, 4, Qt::AlignRight);
    grid->addWidget(totalLabel_, 7, 5);
    grid->addWidget(caption("Memo:"), 8, 0);
    grid->addWidget(memoEdit_, 8, 1, 1, 3);
    grid->addWidget(balanceTitleLabel_, 8, 4, Qt::AlignRight);
    grid->addWidget(balanceLabel_, 8, 5);

    // What the user changes by hand decides what a save sends.
    for (TListComboBox* combo : {termsComboBox_, customerMessageComboBox_})
        connect(combo, &QComboBox::activated, this, [this, combo] { MarkChanged(combo); });
}

// Gives each popup edit its drop-down, a function that turns the focused row into text (nullopt
// when no row can be taken) and the handlers that keep ids and change marks in step with the text.
// Apart from the terms and message combo boxes, the ids sent by a save come from what is recorded
// here.
void TScheduledTransactionFrame::BuildPickers() {
    // The customer tree drops down from the customer edit.
    customerSelect_ = Named(new TCustomerSelectPage, "CustomerSelect");
    customerPopupEdit_->SetPopupControl(customerSelect_);
    customerPopupEdit_->SetPopupSize({300, 400});
    customerPopupEdit_->SetPopupSizeable(true);
    customerPopupEdit_->SetPickGrid(customerSelect_->CustomerTreeList(), [this]() -> std::optional<QString> {
        if (!customerSelect_->GetSelectedCustomer())
            return std::nullopt;
        return Q(customerSelect_->GetSelectedFullName());
    });
    connect(customerPopupEdit_, &TPopupEdit::AboutToPopup, this,
            [this] { RunGuarded([this] { CustomerPopupEditPropertiesPopup(); }); });
    connect(customerPopupEdit_, &TPopupEdit::Picked, this, [this] { RunGuarded([this] { CustomerPicked(); }); });
    // A customer made from the picker goes into the document at once.
    connect(customerSelect_, &TCustomerSelectPage::CustomerCreated, customerPopupEdit_, &TPopupEdit::Pick);
    // Typing only marks the field and moves the tree. Which customer the name stands for is
    // settled when the edit is left or the document is saved, both through TakeTypedCustomer.
    connect(customerPopupEdit_->Edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        MarkChanged(customerPopupEdit_);
        if (!text.isEmpty())
            RunGuarded([this, &text] { customerSelect_->ShowLetter(S(text.right(1))); });
    });
    // A typed name, once left, fills the header as picking its customer does;
    // the edit then tells its listeners as a pick would.
    connect(customerPopupEdit_->Edit(), &QLineEdit::editingFinished, this, [this] {
        // A closing window takes nothing.
        if (!isVisible())
            return;
        // Qt sends editingFinished on Enter and again when the focus leaves. The second time the
        // customer is already the held one, so TakeTypedCustomer returns false and the listeners
        // are not told twice.
        RunGuarded([this] {
            if (TakeTypedCustomer())
                emit customerPopupEdit_->EditValueChanged();
        });
    });

    classSelect_ = Named(new TClassSelectPage, "ClassSelect");
    classPopupEdit_->SetPopupControl(classSelect_);
    classPopupEdit_->SetPopupSize({550, 550});
    classPopupEdit_->SetPickGrid(classSelect_->ClassTreeList(), [this]() -> std::optional<QString> {
        if (classSelect_->GetSelectedClassId().empty())
            return std::nullopt;
        return Q(classSelect_->GetSelectedFullName());
    });
    connect(classPopupEdit_, &TPopupEdit::AboutToPopup, this, [this] {
        RunGuarded([this] {
            // The tree is filled before it is expanded and searched, since both work on rows that
            // have to exist.
            classSelect_->Populate();
            classSelect_->ClassTreeList()->expandAll();
            classSelect_->SelectClass(current_.ClassId);
        });
    });
    connect(classPopupEdit_, &TPopupEdit::Picked, this, [this] { ClassPicked(); });
    connect(classPopupEdit_->Edit(), &QLineEdit::textEdited, this, [this] { MarkChanged(classPopupEdit_); });

    salesTaxSelect_ = Named(new TSalesTaxSelectFrame, "SalesTaxSelect");
    taxCodeSelect_ = Named(new TTaxCodeSelectFrame, "TaxCodeSelect");
    salesRepSelect_ = Named(new TSalesRepSelectFrame, "SalesRepSelect");
    // Common wiring of the sales rep, sales tax and customer tax code pickers. The edit holds only
    // text, so the id of the row behind it is kept in chosenIds_ under the edit's pointer, where
    // SaveRequest and SalesTaxRate look it up.
    const auto attach = [this](TPopupEdit* edit, TListSelectFrame* frame, QSize size, auto nameOf) {
        edit->SetPopupControl(frame);
        edit->SetPopupSize(size);
        edit->SetPickGrid(frame->View(), [frame, nameOf]() -> std::optional<QString> {
            if (frame->FocusedId().empty())
                return std::nullopt;
            return Q(nameOf());
        });
        // On opening, the list is filled first and the row of the recorded id is selected
        // afterwards; the other way round a list not yet filled would have no row to select.
        connect(edit, &TPopupEdit::AboutToPopup, frame, [this, edit, frame] {
            RunGuarded([this, edit, frame] {
                frame->FillOnDropDown();
                frame->SelectById(chosenIds_[edit]);
            });
        });
        connect(edit, &TPopupEdit::Picked, this, [this, edit, frame] { chosenIds_[edit] = frame->FocusedId(); });
        // Typed text no longer stands for the picked row, so its id is dropped. For the sales tax
        // this means that SalesTaxRate gives 0 until a row is picked again or a document or
        // customer sets the id.
        connect(edit->Edit(), &QLineEdit::textEdited, this, [this, edit] { chosenIds_[edit].clear(); });
        connect(edit, &TPopupEdit::EditValueChanged, this, [this, edit] { MarkChanged(edit); });
    };
    attach(salesRepPopupEdit_, salesRepSelect_, {200, 100}, [this] { return salesRepSelect_->GetSelectedName(); });
    attach(salesTaxPopupEdit_, salesTaxSelect_, {350, 100}, [this] { return salesTaxSelect_->GetSelectedName(); });
    attach(taxCodePopupEdit_, taxCodeSelect_, {200, 100}, [this] { return taxCodeSelect_->GetSelectedName(); });
    connect(salesTaxPopupEdit_, &TPopupEdit::EditValueChanged, this,
            [this] { RunGuarded([this] { UpdateTotals(); }); });
    connect(taxCodePopupEdit_, &TPopupEdit::EditValueChanged, this, [this] {
        RunGuarded([this] {
            // The lines learn the new tax code before the totals are computed, because
            // UpdateTotals asks them for the taxable subtotal. Without line items only the totals
            // are refreshed.
            if (items_)
                items_->SetCustomerTaxCode(chosenIds_[taxCodePopupEdit_]);
            UpdateTotals();
        });
    });

    termsComboBox_->SetEntriesFunction(TermsComboEntries);
    // The list is looked up each time entries are wanted, and the second function is there to read
    // it from the accounting package. wasStale is handed through to the combo box.
    customerMessageComboBox_->SetEntriesFunction([](bool& wasStale) {
        return ListComboEntries(
            RequiredAccounting().GetCustomerMessages(), [] { RequiredAccounting().PopulateCustomerMessages(); },
            wasStale);
    });
}

// Shows the class edit and its label only when there is at least one class to choose. The list
// pointer taken before PopulateClasses is used again after it, which relies on the list being
// filled in place.
void TScheduledTransactionFrame::ApplyClassVisibility() {
    TQBClassList* classes = RequiredAccounting().GetClasses();
    if (classes && !classes->IsFresh())
        RequiredAccounting().PopulateClasses();
    const bool hasClasses = classes && classes->GetCount() > 0;
    classPopupEdit_->setVisible(hasClasses);
    classLabel_->setVisible(hasClasses);
}

// Takes ownership of the items, and is also the way to put in other ones later. Null is allowed:
// the area is left empty, and the methods that use items_ test it first.
void TScheduledTransactionFrame::SetTransactionItems(std::unique_ptr<ITransactionItems> items) {
    // The old widget goes while the items that made it still exist; the move two lines down
    // destroys those. Clearing the pointer keeps a null replacement from leaving it pointing at a
    // deleted widget.
    delete itemsWidget_;
    itemsWidget_ = nullptr;
    items_ = std::move(items);
    if (!items_)
        return;
    itemsWidget_ = items_->Widget();
    itemsArea_->layout()->addWidget(itemsWidget_);
    items_->SetReadOnly(false);
    // Any change the items report recomputes tax, total and balance, so the lines need not know
    // about the header's labels.
    items_->SetChangeHandler([this] { RunGuarded([this] { UpdateTotals(); }); });
    // Run again for the new items, which have not yet been told whether this type suppresses the
    // stock warning.
    InvoiceTypeComboBoxPropertiesEditValueChanged();
    UpdateTotals();
}

// --- type ----------------------------------------------------------------------------

std::string TScheduledTransactionFrame::TypeText() const { return S(invoiceTypeComboBox_->currentText()); }

// A text that is not among the entries gives index -1 and so no choice in the combo box. The label
// is set separately because the index handler copies the combo box's text into it and does not run
// at all when the index stays the same.
void TScheduledTransactionFrame::SetTypeText(const std::string& typeText) {
    invoiceTypeComboBox_->setCurrentIndex(invoiceTypeComboBox_->findText(Q(typeText)));
    transactionLabel_->setText(Q(typeText));
}

// Applies what depends on the type: number caption, help context, side margins, stock warning,
// balance row and whether the memo can be edited. It reads nothing from the accounting package, so
// it can run as often as needed.
void TScheduledTransactionFrame::InvoiceTypeComboBoxPropertiesEditValueChanged() {
    const TTransactionKind kind = TransactionKindOfIndex(invoiceTypeComboBox_->currentIndex());
    const TTransactionTypeLayout layout = TransactionTypeLayoutFor(kind);
    // Painting stays off until the end of the method, so the several changes appear as one.
    const TUpdatesOffScope updatesOff(this);
    transactionLabel_->setText(invoiceTypeComboBox_->currentText());
    numberPanel_->setText(QString::fromLatin1(layout.NumberCaption));
    SetWidgetHelpContext(*this, layout.HelpContext);
    if (QLayout* own = this->layout())
        own->setContentsMargins(layout.PaddingLeft, 0, layout.PaddingRight, 0);
    if (items_)
        items_->SetSuppressStockWarning(layout.SuppressStockWarning);
    balanceTitleLabel_->setVisible(layout.ShowBalance);
    balanceLabel_->setVisible(layout.ShowBalance);
    UpdateMemoEditable();
}

// The combo box is hidden and the large label shown for either value; changeable only decides
// whether the combo box is enabled, and is remembered in typeChangeable_.
void TScheduledTransactionFrame::SetTypeChangeable(bool changeable) {
    typeChangeable_ = changeable;
    invoiceTypeComboBox_->setEnabled(changeable);
    invoiceTypeComboBox_->setVisible(false);
    invoiceTypeLabel_->setVisible(false);
    transactionLabel_->setVisible(true);
}

// With true the type is set to Work Order and then fixed. With false the present type stays as it
// is and is only released.
void TScheduledTransactionFrame::SetWorkOrderOnly(bool workOrderOnly) {
    workOrderOnly_ = workOrderOnly;
    if (workOrderOnly)
        SetTypeText("Work Order");
    SetTypeChangeable(!workOrderOnly);
}

void TScheduledTransactionFrame::SetSearchPanelVisible(bool visible) { searchPanel_->setVisible(visible); }

// The text fields become read-only, which still lets their content be selected and copied, while
// pickers, dates and the search panel are disabled. The contact memo is left out because it is
// read-only from the start.
void TScheduledTransactionFrame::SetReadOnly(bool readOnly) {
    for (QLineEdit* edit : {refNumberEdit_, poNumberEdit_, memoEdit_})
        edit->setReadOnly(readOnly);
    billingAddressMemo_->setReadOnly(readOnly);
    for (QWidget* input : std::initializer_list<QWidget*>{
             searchPanel_, customerPopupEdit_, classPopupEdit_, invoiceTypeComboBox_, dateEdit_, termsComboBox_,
             salesRepPopupEdit_, shipDateEdit_, customerMessageComboBox_, salesTaxPopupEdit_, taxCodePopupEdit_})
        input->setEnabled(!readOnly);
    if (items_)
        items_->SetReadOnly(readOnly);
}

// --- loading -------------------------------------------------------------------------

bool TScheduledTransactionFrame::MemoIsScheduleText(TTransactionKind kind, TSchedulerEvent* event) const {
    // Only a work order with an appointment can have a schedule as its memo; estimates, invoices
    // and documents without an appointment keep the typed one.
    if (kind != TTransactionKind::WorkOrder || !event)
        return false;
    TkbxSettings* settings = ApplicationSettings();
    const bool updateWorkOrders = settings ? settings->ReadBool("UpdateWorkOrders", true) : true;
    // A state given through SetAppointmentScheduled goes before the event's own, so a change not
    // yet stored in the event already counts. UpdateWorkOrders is taken as on when the setting, or
    // the settings as a whole, are absent.
    return UsesScheduleMemo(true, appointmentScheduled_.value_or(IsEventScheduled(*event)), updateWorkOrders);
}

// The counterpart of MemoIsScheduleText for UpdateWorkOrders switched off. It is true for a
// scheduled work order when the connection supports qbXML 3.0, and false whenever the setting is
// on, which includes a setting that was never written.
bool TScheduledTransactionFrame::AsksScheduleMemo(TSchedulerEvent* event) const {
    if (TransactionKindOfIndex(invoiceTypeComboBox_->currentIndex()) != TTransactionKind::WorkOrder || !event)
        return false;
    TkbxSettings* settings = ApplicationSettings();
    const bool updateWorkOrders = settings ? settings->ReadBool("UpdateWorkOrders", true) : true;
    return !updateWorkOrders && appointmentScheduled_.value_or(IsEventScheduled(*event)) &&
           RequiredAccounting().GetQBConnection().SupportsQBXML30();
}

// Overrides what the event says from now on. The memo is refreshed at once, since its being
// editable depends on this state.
void TScheduledTransactionFrame::SetAppointmentScheduled(bool scheduled) {
    appointmentScheduled_ = scheduled;
    UpdateMemoEditable();
}

// Has to run after each change of what MemoIsScheduleText looks at: the type, the event and the
// scheduled state. SaveRequest uses the same test for MemoFromSchedule, so a memo shown as
// read-only is also the one saved as the schedule.
void TScheduledTransactionFrame::UpdateMemoEditable() {
    const bool scheduleText = MemoIsScheduleText(TransactionKindOfIndex(invoiceTypeComboBox_->currentIndex()), event_);
    memoEdit_->setReadOnly(scheduleText);
    memoEdit_->setToolTip(scheduleText ? QStringLiteral("The work order's memo is the appointment's schedule, "
                                                        "written when the work order is saved.")
                                       : QString());
}

// The frame keeps the pointer without owning it and reads it again whenever the type changes, so
// the event has to live until another one or null is passed in. Null only forgets the event, and
// an event without a work order id leaves the header as it stands.
void TScheduledTransactionFrame::LoadFromEvent(TSchedulerEvent* event) {
    event_ = event;
    UpdateMemoEditable();
    if (!event)
        return;
    const std::string workOrderId = event->CustomText(kWorkOrderIdField);
    if (!workOrderId.empty())
        PopulateFromWorkOrderId(workOrderId);
}

void TScheduledTransactionFrame::Populate(const std::string& txnId, const char* operation, TTransactionKind kind) {
    // Declared first and so destroyed last: the logged time covers both reading the document and
    // filling the fields.
    const TLoadLog log(operation);
    const TWaitScope wait;
    FillFrom(ReadTransactionDocument(RequiredAccounting().GetConnectionString(), kind, txnId));
    invoiceTypeComboBox_->setVisible(false);
    invoiceTypeLabel_->setVisible(false);
    transactionLabel_->setVisible(true);
}

void TScheduledTransactionFrame::PopulateFromWorkOrderId(const std::string& txnId) {
    Populate(txnId, "PopulateFromWorkOrderId", TTransactionKind::WorkOrder);
}

void TScheduledTransactionFrame::PopulateFromEstimateId(const std::string& txnId) {
    Populate(txnId, "PopulateFromEstimateId", TTransactionKind::Estimate);
}

void TScheduledTransactionFrame::PopulateFromInvoiceId(const std::string& txnId) {
    Populate(txnId, "PopulateFromInvoiceId", TTransactionKind::Invoice);
}

// Reads the shown document again and fills the header from it, which drops edits not yet saved. A
// document that was never saved has no id, and nothing happens.
void TScheduledTransactionFrame::RefreshTransaction() {
    // A copy on purpose. CurrentTxnId returns a reference to the saver's own string, and FillFrom
    // sets that string while the id is still in use as an argument.
    const std::string txnId = CurrentTxnId();
    if (txnId.empty())
        return;
    // Anything other than these two texts, an empty one included, is read as a work order.
    const std::string type = TypeText();
    if (type == "Invoice")
        PopulateFromInvoiceId(txnId);
    else if (type == "Estimate")
        PopulateFromEstimateId(txnId);
    else
        PopulateFromWorkOrderId(txnId);
}

const std::string& TScheduledTransactionFrame::CurrentTxnId() const { return saver_->CurrentTxnId(); }

// Replaces the whole header with a stored document. The ids in current_ come first, because
// ShowContact and the picker calls below read them; the change marks are cleared at the very end.
void TScheduledTransactionFrame::FillFrom(const TTransactionDocument& document) {
    const TTransactionKind kind = document.Kind;
    current_.RefNumber = document.RefNumber;
    current_.CustomerId = document.CustomerId;
    current_.CustomerName = document.CustomerName;
    current_.TermsId = document.TermsId;
    current_.SalesRepId = document.SalesRepId;
    current_.CustomerSalesTaxId = document.CustomerSalesTaxId;
    current_.CustomerMessageId = document.CustomerMessageId;
    current_.TaxItemId = document.TaxItemId;
    current_.ClassId = document.ClassId;
    if (items_)
        items_->SetDefaultClassId(current_.ClassId);
    // Keeps the first document that came with a number. As long as the kept number is empty, each
    // further fill replaces what is there.
    if (initial_.RefNumber.empty())
        initial_.Assign(current_);

    // From here on a save is meant for this document: an empty id is what SavesNewDocument takes
    // as a new one.
    saver_->SetCurrentTxnId(document.TxnId);
    // Set before the lines are loaded, because a change they report runs UpdateTotals, which uses
    // this amount. Estimates and work orders have nothing applied. For an invoice only the size
    // counts, so -5000 and 5000 cents both become 50.00.
    appliedAmount_ = Currency();
    if (kind == TTransactionKind::Invoice)
        appliedAmount_ = CurrencyOfCents(std::abs(document.AppliedCents));

    refNumberEdit_->setText(Q(document.RefNumber));
    if (!document.TransactionDate.empty())
        dateEdit_->setDate(QDateOf(document.TransactionDate));
    // Kept beside the text because SaveRequest later asks it to turn the memo's lines back into
    // address fields.
    shownAddress_ = THeaderAddress::OfDocument(document.BillingAddress);
    billingAddressMemo_->setPlainText(Q(shownAddress_.MemoText()));
    // AskAddressUpdate looks at this flag, so text put in by code must not look like an edit by
    // the user.
    billingAddressMemo_->document()->setModified(false);
    ShowContact();
    poNumberEdit_->setText(Q(document.PONumber));
    // An estimate shows no ship date, whatever the document carries; the lowest date is the blank
    // one.
    if (kind == TTransactionKind::Estimate)
        shipDateEdit_->setDate(shipDateEdit_->minimumDate());
    else if (!document.ShipDate.empty())
        shipDateEdit_->setDate(QDateOf(document.ShipDate));

    // The index is cleared before the text is set: clearing the index of an editable combo box
    // also empties its text. The name can then show even when the list has no such entry.
    termsComboBox_->setCurrentIndex(-1);
    termsComboBox_->setEditText(Q(document.TermsName));
    customerPopupEdit_->SetText(Q(document.CustomerName));
    customerSelect_->SelectCustomerById(document.CustomerId);
    classPopupEdit_->SetText(Q(document.ClassName));
    classSelect_->SelectClass(current_.ClassId);
    ShowPickerEntry(salesRepPopupEdit_, salesRepSelect_, document.SalesRepName, document.SalesRepId);
    ShowPickerEntry(taxCodePopupEdit_, taxCodeSelect_, document.CustomerSalesTaxName, current_.CustomerSalesTaxId);
    ShowPickerEntry(salesTaxPopupEdit_, salesTaxSelect_, document.TaxItemName, document.TaxItemId);

    // These are the figures stored with the document, not computed ones: a subtotal of 10000 cents
    // and a tax of 825 show a total of 10825. UpdateTotals replaces them once a line, tax item or
    // tax code changes.
    taxLabel_->setText(DollarText(document.SalesTaxTotalCents));
    totalLabel_->setText(DollarText(document.SubtotalCents + document.SalesTaxTotalCents));
    balanceLabel_->setText(kind == TTransactionKind::Invoice ? DollarText(document.BalanceRemainingCents)
                                                             : totalLabel_->text());

    customerMessageComboBox_->setCurrentIndex(-1);
    customerMessageComboBox_->setEditText(Q(document.CustomerMessageName));
    memoEdit_->setText(Q(document.Memo));
    if (items_)
        items_->LoadLines(document.Lines, kind);
    // From now on ShownCustomer names the document's customer again and not one picked before the
    // load.
    chosenCustomer_.reset();
    // Last, so that marks set while the fields above were being filled do not count as the user's
    // edits.
    ClearChanged();
}

// Reads current_.CustomerId, so current_ has to be filled first; without a customer the memo is
// emptied. FillFromCustomer writes the same three lines from the customer record it already has.
void TScheduledTransactionFrame::ShowContact() {
    if (current_.CustomerId.empty()) {
        contactMemo_->clear();
        return;
    }
    const TCustomerContact contact =
        contactReader_.ContactOf(current_.CustomerId, RequiredAccounting().GetQBConnection().ConnectionString(),
                                 RequiredAccounting().GetCustomerCache());
    contactMemo_->setPlainText(Q(contact.ContactName + "\nPhone: " + FormatPhoneNumber(contact.Phone) +
                                 "\nFax: " + FormatPhoneNumber(contact.Fax)));
}

// --- customers and classes -----------------------------------------------------------

void TScheduledTransactionFrame::CustomerPopupEditPropertiesPopup() {
    const QString text = customerPopupEdit_->Text();
    if (!text.isEmpty())
        customerSelect_->ShowLetter(S(text));
    // Expanded before scrolling, because opening branches moves the rows. The focus goes to the
    // tree last, so the arrow keys work in it straight away.
    customerSelect_->CustomerTreeList()->expandAll();
    customerSelect_->CustomerTreeList()->scrollTo(customerSelect_->CustomerTreeList()->currentIndex());
    customerSelect_->CustomerTreeList()->setFocus();
}

void TScheduledTransactionFrame::CustomerPicked() {
    if (TQBCustomer* customer = customerSelect_->GetSelectedCustomer()) {
        // A copy: the fill may read the cache again.
        FillFromCustomer(TQBCustomer(*customer));
        return;
    }
    // No customer row is selected, so the text stays as it is and only counts as changed.
    MarkChanged(customerPopupEdit_);
}

// Fills the header from the customer whose name was typed, and returns true only when that is
// another customer than the one held. A name that leads to no id, or a missing cache, changes
// nothing and leaves the typed text in place.
bool TScheduledTransactionFrame::TakeTypedCustomer() {
    const TCustomerEditValue shown = ShownCustomer();
    TQBCustomerCacheList* cache = RequiredAccounting().GetCustomerCache();
    if (!cache)
        return false;
    const std::string id = NamedCustomer(shown, *cache).Id;
    // Without the second test, leaving the edit with its customer unchanged would lay the
    // customer's defaults over terms, rep, tax and address the user may have altered.
    if (id.empty() || id == shown.HeldId)
        return false;
    const TQBCustomer* customer = cache->FindCustomer(id);
    if (!customer)
        return false;
    customerSelect_->SelectCustomerById(id);
    FillFromCustomer(TQBCustomer(*customer));
    return true;
}

// Replaces address, terms, rep, tax code, tax item and contact with the customer's own. current_
// is left alone: it goes on describing the stored document, and SaveRequest passes its ids along
// beside the chosen customer.
void TScheduledTransactionFrame::FillFromCustomer(const TQBCustomer& customer) {
    const TWaitScope wait;
    customerPopupEdit_->SetText(Q(TCustomerSelectPage::GetCustomerFullName(customer)));
    MarkChanged(customerPopupEdit_);
    chosenCustomer_ = customer;
    // The address on file: only the user's own edit of it is offered for the
    // customer's record.
    shownAddress_ = THeaderAddress::OfCustomer(customer);
    billingAddressMemo_->setPlainText(Q(shownAddress_.MemoText()));
    billingAddressMemo_->document()->setModified(false);
    termsComboBox_->setCurrentIndex(-1);
    termsComboBox_->setEditText(Q(customer.TermsName));
    ShowPickerEntry(salesRepPopupEdit_, salesRepSelect_, customer.SalesRepName, customer.SalesRepId);
    ShowPickerEntry(taxCodePopupEdit_, taxCodeSelect_, customer.SalesTaxCodeName, customer.SalesTaxCodeId);
    if (items_)
        items_->SetCustomerTaxCode(customer.SalesTaxCodeId);
    // The tax list is filled first so that the customer's tax item has a row to be selected.
    salesTaxSelect_->FillOnDropDown();
    ShowPickerEntry(salesTaxPopupEdit_, salesTaxSelect_, customer.ItemSalesTaxName, customer.ItemSalesTaxId);
    contactMemo_->setPlainText(Q(customer.Contact + "\nPhone: " + FormatPhoneNumber(customer.Phone) +
                                 "\nFax: " + FormatPhoneNumber(customer.Fax)));
    // Comes after the tax code has gone to the lines and the tax item's id is recorded, as the
    // totals depend on both.
    UpdateTotals();
}

void TScheduledTransactionFrame::ClassPicked() {
    // The picked class becomes the default the line items work with; the header's own class is
    // read from the tree when the document is saved.
    if (items_)
        items_->SetDefaultClassId(classSelect_->GetSelectedClassId());
    MarkChanged(classPopupEdit_);
}

void TScheduledTransactionFrame::MarkChanged(QWidget* edit) { changed_.insert(edit); }

// Sets the three places that describe one choice: the text in the edit, the recorded id and the
// picker's row. The id is recorded even when the picker has no such row, as happens with a sales
// tax group, so the rate and the save can still use it.
void TScheduledTransactionFrame::ShowPickerEntry(TPopupEdit* edit, TListSelectFrame* picker, const std::string& name,
                                                 const std::string& id) {
    edit->SetText(Q(name));
    chosenIds_[edit] = id;
    picker->SelectById(id);
}

// Clears the frame's own set and the modified flags of the popup edits together; either one left
// standing would still make a freshly loaded field look edited.
void TScheduledTransactionFrame::ClearChanged() {
    changed_.clear();
    for (TPopupEdit* edit :
         {customerPopupEdit_, classPopupEdit_, salesRepPopupEdit_, salesTaxPopupEdit_, taxCodePopupEdit_})
        edit->SetModified(false);
}

// Gives the held customer's id only while the edit still shows that customer's name. Spaces around
// the name do not matter: "Smith " still stands for a held "Smith", while "Smithson" gives an
// empty id.
std::string TScheduledTransactionFrame::GetCustomerId() const {
    const TCustomerEditValue shown = ShownCustomer();
    const bool stands = !shown.HeldId.empty() && SameTextAscii(Trim(shown.Name), Trim(shown.HeldName));
    return stands ? shown.HeldId : std::string();
}

// Decides whether a work order is worth saving. Dates, address, memo and type do not count: a
// date, for one, is filled in without the user doing anything.
bool TScheduledTransactionFrame::HasData() const {
    if (!customerPopupEdit_->Text().isEmpty() || (items_ && items_->GetItemCount() > 0))
        return true;
    for (const QString& text : {refNumberEdit_->text(), poNumberEdit_->text(), termsComboBox_->currentText(),
                                salesRepPopupEdit_->Text(), customerMessageComboBox_->currentText(),
                                salesTaxPopupEdit_->Text(), taxCodePopupEdit_->Text(), classPopupEdit_->Text()})
        if (!text.isEmpty())
            return true;
    return false;
}

int TScheduledTransactionFrame::GetItemCount() const { return items_ ? items_->GetItemCount() : 0; }

// The same day is day 0 of a TDateTime, so a stored date of 0 shows blank and counts as empty as
// well.
bool TScheduledTransactionFrame::ShipDateEmpty() const { return shipDateEdit_->date() == shipDateEdit_->minimumDate(); }

// --- totals --------------------------------------------------------------------------

double TScheduledTransactionFrame::SalesTaxRate() {
    // The lookup adds an empty entry when the edit has none yet, which is why this method, and
    // those that call it, are not const.
    const std::string& id = chosenIds_[salesTaxPopupEdit_];
    // Both are needed: an emptied edit charges no tax even if an id is still recorded, and a typed
    // name without an id has no rate to look up.
    if (salesTaxPopupEdit_->Text().isEmpty() || id.empty())
        return 0;
    salesTaxSelect_->FillOnDropDown();
    salesTaxSelect_->SelectById(id);
    // A sales tax group is not among the picker's items; it charges its
    // members' rates.
    return taxRates_.RateOf(id, *RequiredAccounting().GetItemSalesTaxes());
}

// The labels, GetBalanceDue and the total in a save request all come from here, so they agree for
// the same state. Without line items both subtotals are zero.
THeaderTotals TScheduledTransactionFrame::ShownTotals(double rate) {
    const Currency taxable = items_ ? items_->GetTaxableSubtotal() : Currency();
    const Currency subtotal = items_ ? items_->GetSubtotal() : Currency();
    return ComputeHeaderTotals(taxable, subtotal, rate, appliedAmount_);
}

void TScheduledTransactionFrame::UpdateTotals() {
    const double rate = SalesTaxRate();
    taxPercentLabel_->setText(Q(FormatTaxRateLabel(rate)));
    const THeaderTotals totals = ShownTotals(rate);
    taxLabel_->setText(DollarText(totals.TaxCents));
    totalLabel_->setText(DollarText(totals.TotalCents));
    balanceLabel_->setText(DollarText(totals.BalanceCents));
}

// Computed afresh from the lines and the tax item rather than read back from the label, which may
// still show a loaded document's stored balance.
Currency TScheduledTransactionFrame::GetBalanceDue() {
    return CurrencyOfCents(ShownTotals(SalesTaxRate()).BalanceCents);
}

// --- search --------------------------------------------------------------------------

void TScheduledTransactionFrame::SearchWorkOrder() {
    // A typed number is searched for directly, and the lookup dialog opens only if it is not found
    // and the user agrees. With nothing typed the dialog opens at once. Cancelling it leaves the
    // header unchanged.
    bool lookUp = true;
    const std::string number = S(searchEdit_->text().trimmed());
    if (searchTyped_ && !number.empty()) {
        lookUp = false;
        if (!FindWorkOrderByNumber(number))
            lookUp = MessageDlg("The specified work order could not be found. Would you like to search existing "
                                "work orders?",
                                TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) == mrYes;
    }
    if (lookUp && workOrderLookup_) {
        if (std::optional<TTransactionDocument> chosen = workOrderLookup_(this)) {
            // Stored first and then filled from the stored copy, since the document has been moved
            // out of chosen.
            lastWorkOrder_ = std::move(*chosen);
            FillFrom(lastWorkOrder_);
        }
    }
    ResetSearchEdit();
}

bool TScheduledTransactionFrame::FindWorkOrderByNumber(const std::string& number) {
    const TWaitScope wait;
    // The namespace is needed because this method has the same name as the free function and hides
    // it.
    std::optional<TTransactionDocument> found =
        torvane::FindWorkOrderByNumber(RequiredAccounting().GetConnectionString(), number);
    if (!found)
        return false;
    lastWorkOrder_ = std::move(*found);
    FillFrom(lastWorkOrder_);
    return true;
}

// Clearing by code does not send textEdited, so the flag has to be reset along with the text.
void TScheduledTransactionFrame::ResetSearchEdit() {
    searchEdit_->clear();
    searchTyped_ = false;
}

bool TScheduledTransactionFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Returning true ends the key press here. Passed on, Escape could reach a surrounding
        // dialog, which would close on it.
        ResetSearchEdit();
        return true;
    }
    if (watched == searchEdit_ && event->type() == QEvent::FocusOut && searchEdit_->text().trimmed().isEmpty())
        ResetSearchEdit();
    return QFrame::eventFilter(watched, event);
}

// --- saving --------------------------------------------------------------------------

THeaderEdit TScheduledTransactionFrame::EditOf(QWidget* edit, bool hasText, const std::string& selectedId) const {
    // Bundles what EffectiveFieldId needs to know about a field: whether the user changed it,
    // whether it has text, and which id is selected.
    return {changed_.count(edit) > 0, hasText, selectedId};
}

TCustomerEditValue TScheduledTransactionFrame::ShownCustomer() const {
    TCustomerEditValue shown;
    shown.Name = S(customerPopupEdit_->Text());
    // The customer picked from the tree, else the stored document's; the
    // tree's focused row alone names nobody.
    if (chosenCustomer_) {
        shown.HeldId = chosenCustomer_->ListID;
        shown.HeldName = chosenCustomer_->FullName;
    } else {
        shown.HeldId = current_.CustomerId;
        shown.HeldName = current_.CustomerName;
    }
    return shown;
}

// Collects the header into a request without writing anything. It can throw EHeaderSaveRefused
// over the address, so it has to run before the first write.
TDeskSaveRequest TScheduledTransactionFrame::SaveRequest(TSchedulerEvent* event) {
    // A name typed and saved at once is taken as leaving the edit takes it,
    // so the document carries that customer's header, never the package's
    // defaults behind another one's address.
    TakeTypedCustomer();
    TDeskSaveRequest request;
    const TTransactionKind kind = TransactionKindOfIndex(invoiceTypeComboBox_->currentIndex());
    request.Kind = kind;
    // A work order with nothing entered is not saved.
    request.Document = kind != TTransactionKind::WorkOrder || HasData();
    request.Customer = ShownCustomer();
    // Points into chosenCustomer_, so it may be taken only after TakeTypedCustomer, which can
    // replace that customer.
    const TQBCustomer* chosen = chosenCustomer_ ? &*chosenCustomer_ : nullptr;
    const auto selected = [this](TPopupEdit* edit) { return chosenIds_[edit]; };
    const auto comboId = [](TListComboBox* combo) {
        std::string id;
        return combo->ChosenId(id) ? id : std::string();
    };
    THeaderDocumentValues& values = request.Values;
    // An emptied edit sends the stored document's customer name instead of a blank one.
    values.CustomerName =
        S(customerPopupEdit_->Text()).empty() ? current_.CustomerName : Trim(S(customerPopupEdit_->Text()));
    // This field and the five like it hand EffectiveFieldId the same candidates: the edit's state,
    // the customer chosen since the load, and the id the stored document had. It settles which id
    // the save sends.
    values.ClassId = EffectiveFieldId(
        THeaderField::Class,
        EditOf(classPopupEdit_, !classPopupEdit_->Text().isEmpty(), classSelect_->GetSelectedClassId()), chosen,
        current_.ClassId);
    values.TermsId = EffectiveFieldId(THeaderField::Terms, EditOf(termsComboBox_, true, comboId(termsComboBox_)),
                                      chosen, current_.TermsId);
    values.SalesRepId = EffectiveFieldId(
        THeaderField::SalesRep,
        EditOf(salesRepPopupEdit_, !salesRepPopupEdit_->Text().isEmpty(), selected(salesRepPopupEdit_)), chosen,
        current_.SalesRepId);
    values.CustomerSalesTaxId =
        EffectiveFieldId(THeaderField::CustomerTaxCode,
                         EditOf(taxCodePopupEdit_, !taxCodePopupEdit_->Text().isEmpty(), selected(taxCodePopupEdit_)),
                         chosen, current_.CustomerSalesTaxId);
    values.CustomerMessageId = EffectiveFieldId(
        THeaderField::CustomerMessage, EditOf(customerMessageComboBox_, true, comboId(customerMessageComboBox_)),
        chosen, current_.CustomerMessageId);
    values.TaxItemId = EffectiveFieldId(
        THeaderField::SalesTaxItem,
        EditOf(salesTaxPopupEdit_, !salesTaxPopupEdit_->Text().isEmpty(), selected(salesTaxPopupEdit_)), chosen,
        current_.TaxItemId);
    values.TransactionDate = IsoOf(dateEdit_->date());
    values.ShipDate = ShipDateEmpty() ? std::string() : IsoOf(shipDateEdit_->date());
    values.RefNumber = S(refNumberEdit_->text());
    values.PONumber = S(poNumberEdit_->text());
    // Checked before the address is built, and only if a document will be saved: an empty work
    // order must not keep its appointment from being stored.
    if (request.Document)
        RefuseUnkeptAddressLines();
    values.BillingAddress = shownAddress_.DocumentAddress(S(billingAddressMemo_->toPlainText()));
    values.Memo = S(memoEdit_->text());
    request.MemoFromSchedule = MemoIsScheduleText(kind, event);
    if (items_)
        request.Lines = items_->Lines();
    // The total the header shows: a question about this save names it.
    values.TotalCents = ShownTotals(SalesTaxRate()).TotalCents;
    // Tells the save which work order the appointment already points to; LinkAppointment writes
    // the same field after a save.
    if (event)
        request.LinkedWorkOrderId = event->CustomText(kWorkOrderIdField);
    request.Source = saver_->Source();
    return request;
}

void TScheduledTransactionFrame::RefuseUnkeptAddressLines() {
    // Puts the cursor into the address before throwing, so the user is where the lines have to be
    // joined. Nothing has been written by then.
    if (shownAddress_.UnplacedLines(S(billingAddressMemo_->toPlainText())) == 0)
        return;
    billingAddressMemo_->setFocus();
    throw EHeaderSaveRefused(kBillingAddressTooLongMessage);
}

// --- the desk's writes of the header ---------------------------------------------------

TScheduledTransactionFrame::TDeskWrites::TDeskWrites(TScheduledTransactionFrame* frame, TSchedulerEvent* event)
    : frame_(frame), event_(event) {}

// TAppointmentSaving decides what is written and in which order, and reaches the outside through
// these methods. The frame and the event may each be null: without an event the appointment
// methods do nothing or return an empty value, and without a frame SaveDocument throws.
TSchedulingRights TScheduledTransactionFrame::TDeskWrites::Rights() { return SchedulingRights(); }

// Returns every match, so the caller can tell an unknown name (no id) from an ambiguous one
// (several). Without a customer cache the result is empty.
std::vector<std::string> TScheduledTransactionFrame::TDeskWrites::CustomersNamed(const std::string& fullName) {
    std::vector<std::string> ids;
    if (TQBCustomerCacheList* cache = RequiredAccounting().GetCustomerCache())
        for (const TQBCustomer* customer : cache->CustomersNamed(fullName))
            ids.push_back(customer->ListID);
    return ids;
}

void TScheduledTransactionFrame::TDeskWrites::StoreAppointment(const std::optional<std::string>& customerId) {
    // An absent id leaves the appointment's customer untouched, while a present but empty one is
    // written and clears the field. The edit scope lasts until the value is set.
    if (event_ && customerId) {
        const TEventEditScope edit(*event_);
        event_->SetCustomFieldValue(kCustomerIdField, *customerId);
    }
}

std::string TScheduledTransactionFrame::TDeskWrites::ScheduleMemo() {
    return event_ ? RequiredScheduling().FormatScheduleMemo(*event_) : std::string();
}

TTransactionDocument
TScheduledTransactionFrame::TDeskWrites::SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                                      const std::optional<std::vector<TTransactionLine>>& lines) {
    if (!frame_)
        throw Exception("The accounting package is not set up, so no document can be saved.");
    const TDisabledActiveWindow disabled;
    const TWaitScope wait;
    THeaderTransactionSaver& saver = *frame_->saver_;
    // Runs on success and on failure alike, and shows something only if the saver reports that a
    // document was written.
    const auto showWritten = [&saver] {
        if (const std::optional<TBooksWrite> written = saver.TakeWritten())
            ShowDeskWrite(*written);
    };
    try {
        TTransactionDocument saved = saver.Save(kind, values, lines);
        showWritten();
        return saved;
    } catch (...) {
        // A document written before a later step failed shows all the same.
        showWritten();
        throw;
    }
}

void TScheduledTransactionFrame::TDeskWrites::LinkAppointment(const std::string& workOrderId) {
    if (!event_)
        return;
    const TEventEditScope edit(*event_);
    event_->SetCustomFieldValue(kWorkOrderIdField, workOrderId);
}

void TScheduledTransactionFrame::TDeskWrites::UpdateCustomerAddress(const std::string& customerId,
                                                                    const std::string& addressAggregate) {
    const TWaitScope wait;
    // The change is shown only when the store call reports success.
    if (StoreCustomerBillingAddress(RequiredAccounting().GetQBConnection().ConnectionString(), customerId,
                                    addressAggregate, RequiredAccounting().GetCustomerCache()))
        ShowDeskWrite({TBooksWrite::TKind::Customer, {}, {}, {customerId}});
}

std::int32_t TScheduledTransactionFrame::TDeskWrites::AppointmentId() {
    // 0 stands for no appointment and for one whose id field holds no number yet.
    return event_ ? event_->CustomInteger(kInstallIdField, 0) : 0;
}

// New means that no id is held. Without a frame the answer is false, since there is no document to
// save at all.
bool TScheduledTransactionFrame::TDeskWrites::SavesNewDocument() { return frame_ && frame_->CurrentTxnId().empty(); }

std::optional<std::string> TScheduledTransactionFrame::TDeskWrites::KeptAnswer(const std::string& messageSetId) {
    const TWaitScope wait;
    return KeptQBMessageSetAnswer(RequiredAccounting().GetConnectionString(), messageSetId);
}

void TScheduledTransactionFrame::TDeskWrites::CheckSchedulingService() {
    const TWaitScope wait;
    RequiredScheduling().CheckServiceAnswers();
}

void TScheduledTransactionFrame::TDeskWrites::RecordDocumentLink(const TTransactionLink& saved,
                                                                 const TTransactionLink& source) {
    const TWaitScope wait;
    RecordServiceLink(saved, source);
}

// The request is built first, as it may refuse; then the address question is asked, so its answer
// is known before any write starts. A null event saves the document alone. If the save throws,
// ShowSaved is not reached and the fields keep what the user entered.
TDeskSaveOutcome TScheduledTransactionFrame::SaveToEvent(TSchedulerEvent* event, bool reload) {
    TDeskWrites writes(this, event);
    TDeskSaveRequest request = SaveRequest(event);
    request.Appointment = event != nullptr;
    AskAddressUpdate(request);
    const TDeskSaveOutcome outcome = TAppointmentSaving(writes).Save(request);
    ShowSaved(outcome, reload);
    return outcome;
}

// An outcome without a document, such as for an empty work order, leaves the frame as it is.
void TScheduledTransactionFrame::ShowSaved(const TDeskSaveOutcome& outcome, bool reload) {
    if (!outcome.Document)
        return;
    TellTakenEarlierSave();
    const TTransactionDocument& saved = *outcome.Document;
    if (saved.Kind == TTransactionKind::WorkOrder)
        lastWorkOrder_ = saved;
    // Shows the tax item the saved document carries, also without a reload, so that rate and
    // totals go by that item from now on.
    ShowPickerEntry(salesTaxPopupEdit_, salesTaxSelect_, saved.TaxItemName, saved.TaxItemId);
    billingAddressMemo_->document()->setModified(false);
    // A reload replaces the whole header and with it the change marks and the chosen customer.
    if (reload)
        FillFrom(saved);
    else
        // The number the package drew shows, so nothing is saved over it
        // without it.
        refNumberEdit_->setText(Q(saved.RefNumber));
    SetTypeChangeable(false);
}

void TScheduledTransactionFrame::TellTakenEarlierSave() {
    // The save took the document an earlier save added without an answer.
    const std::string notice = saver_->TakeNotice();
    if (!notice.empty())
        ShowInformation(notice, this);
}

// The customer, address and lines stay in the fields and become those of the new document; only
// type, number and date start afresh. The number is cleared so the source's own is not sent for
// it.
void TScheduledTransactionFrame::Convert(TTransactionKind sourceKind, TTransactionKind newKind) {
    saver_->StartConversion(sourceKind);
    SetTypeText(TransactionTypeText(newKind));
    refNumberEdit_->clear();
    dateEdit_->setDate(QDate::currentDate());
}

void TScheduledTransactionFrame::ConvertToInvoice() {
    // Any type other than Estimate counts as a work order here, as it does in RefreshTransaction.
    Convert(TypeText() == "Estimate" ? TTransactionKind::Estimate : TTransactionKind::WorkOrder,
            TTransactionKind::Invoice);
}

void TScheduledTransactionFrame::ConvertToWorkOrder() {
    // Here the other possible source is an invoice, so any type but Estimate is taken as one.
    Convert(TypeText() == "Estimate" ? TTransactionKind::Estimate : TTransactionKind::Invoice,
            TTransactionKind::WorkOrder);
}

void TScheduledTransactionFrame::AskAddressUpdate(TDeskSaveRequest& request) {
    // Asks only when a document will be saved and the user edited the address since it was last
    // filled in or saved.
    if (!request.Document || !billingAddressMemo_->document()->isModified())
        return;
    TkbxSettings* settings = ApplicationSettings();
    // -1 means ask each time, 0 update the customer, and any other value leave the customer's
    // record alone. Without settings the question is asked every time.
    int answer = settings ? settings->ReadInteger("UpdateAddress", -1) : -1;
    if (answer == -1) {
        TTaskDialogOptions options;
        options.Name = "AddressDialog";
        options.Title = "Address Information";
        options.MainInstruction = "Address information changed";
        options.Content = "The address information you entered is different from what is on file. Would you like "
                          "to save this new address now so it is available for later transactions?";
        options.CommandLinks = true;
        options.CommonButtons = tcbNone;
        options.Buttons = {{"Update Customer Information", "Update the customer's address information.",
                            kUpdateAddressResult, true, false},
                           {"Do not Update",
                            "This address information is a one time use and I do not want to update the "
                            "customer's information.",
                            mrCancel, false, true}};
        options.VerificationText = "Assume this response from now on.";
        TTaskDialog dialog(options, this);
        // Only the update button gives 0. Closing the dialog in any other way gives 1, the same as
        // declining.
        answer = dialog.Execute() == kUpdateAddressResult ? 0 : 1;
        // The remembered answer can be a refusal too: ticking the box and declining stores 1, and
        // later saves neither ask nor update.
        if (dialog.VerificationChecked() && settings) {
            settings->WriteInteger("UpdateAddress", answer);
            CommitAppSettings();
        }
    }
    // Left unset in the other cases, so the request carries no address for the customer's record;
    // the document's own address is sent either way.
    if (answer == 0)
        request.CustomerBillingAddress = shownAddress_.CustomerAddress(S(billingAddressMemo_->toPlainText()));
}

} // namespace torvane
