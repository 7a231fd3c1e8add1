/*
 * Shows the accounting customers of one letter in a sorted tree beside a column of letter buttons,
 * and opens the editor to create or change a customer. Choosing a letter sets letter_ and fills
 * the tree from the desk's customer cache; while that cache is incomplete and being read, the tree
 * stays empty under a notice and is filled when the shared loader reports back. Each refill keeps
 * the focused customer by id, or takes the id waiting in pendingCustomerId_. Saved customers
 * arriving as application messages patch single rows, except while a notice announces a full
 * refill.
 */
#include "fCustomerSelect.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "app/core/AppServices.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridBands.h"
#include "app/kit/GridView.h"
#include "app/kit/ProgressNotice.h"
#include "app/kit/SlicedWork.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/CustomerListLoading.h"
#include "sales/CustomerRows.h"
#include "sales/PickerModel.h"
#include "sales/core/CustomerLetterIndex.h"
#include "sales/core/CustomerSaving.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/fCreateCustomer.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/DeskCommandRights.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kBeforeA = TCustomerLetterIndex::kBeforeA;
// The least height of a letter button. A font 15 pixels high needs 15 + 4 = 19, so 21 is used; one
// 20 pixels high gets 24.
constexpr int kLetterButtonHeight = 21;

using CS = TCustomerSelectPage;

// The captions go to the model by position, so their order has to follow the page's column
// constants, which the bands, the hidden list and the sort key use to address the same columns. A
// column added in one place has to be added at the same position in the other.
const QStringList& CustomerCaptions() {
    static const QStringList captions = {"Customer Id",
                                         "Customer Name",
                                         "Balance",
                                         "Sales Rep Name",
                                         "Sales Rep Id",
                                         "Tax Code",
                                         "Tax Code Id",
                                         "Tax Item",
                                         "Tax Item Id",
                                         "Terms",
                                         "Terms Id",
                                         "Parent Id",
                                         "Parent Name",
                                         "Active",
                                         "Account Number",
                                         "Company Name",
                                         "Customer Type Id",
                                         "Customer Type",
                                         "Notes",
                                         "Resale Number",
                                         "Phone",
                                         "Email",
                                         "Contact Name",
                                         "Fax",
                                         "Alt. Contact Name",
                                         "Alt. Phone",
                                         "Shipping Address 1",
                                         "Shipping Address 2",
                                         "Shipping City",
                                         "Shipping State",
                                         "Shipping Postal Code",
                                         "Shipping Country",
                                         "Billing Address 1",
                                         "Billing Address 2",
                                         "Billing City",
                                         "Billing State",
                                         "Billing Postal Code",
                                         "Billing Country",
                                         "Credit Card Address 1",
                                         "Credit Card Address 2",
                                         "Credit Card City",
                                         "Credit Card State",
                                         "Credit Card Postal Code",
                                         "Credit Card Country",
                                         "Credit Card Number",
                                         "Expiration Month",
                                         "Expiration Year",
                                         "Name on Card",
                                         "Credit Limit"};
    return captions;
}

// Each band covers a run of neighbouring column constants, so a column inserted between the two
// ends of a run joins that band without a change here.
std::vector<TGridBand> Bands() {
    std::vector<int> customer;
    for (int column = CS::CustomerIdColumn; column <= CS::ResaleNumberColumn; ++column)
        customer.push_back(column);
    // Both ends are included: a span from 3 to 5 gives 3, 4 and 5. A first column above the last
    // gives an empty band.
    const auto span = [](int first, int last) {
        std::vector<int> columns;
        for (int column = first; column <= last; ++column)
            columns.push_back(column);
        return columns;
    };
    return {{"Customer Information", customer, true},
            {"Contact Information", span(CS::PhoneColumn, CS::AltPhoneColumn), true},
            {"Shipping Address", span(CS::ShippingAddress1Column, CS::ShippingCountryColumn), false},
            {"Billing Address", span(CS::BillingAddress1Column, CS::BillingCountryColumn), true},
            {"Credit Card Address", span(CS::CCAddress1Column, CS::CCCountryColumn), false},
            {"Credit Card Information", span(CS::CCNumberColumn, CS::CCLimitColumn), false}};
}

// The columns hidden inside shown bands.
constexpr int kHiddenColumns[] = {
    CS::CustomerIdColumn,     CS::SalesRepIdColumn,   CS::TaxCodeIdColumn,      CS::TaxItemIdColumn,
    CS::TermsIdColumn,        CS::ParentIdColumn,     CS::ParentNameColumn,     CS::ActiveColumn,
    CS::AccountNumberColumn,  CS::CompanyNameColumn,  CS::CustomerTypeIdColumn, CS::CustomerTypeNameColumn,
    CS::NotesColumn,          CS::ResaleNumberColumn, CS::ContactNameColumn,    CS::FaxColumn,
    CS::AltContactNameColumn, CS::AltPhoneColumn,     CS::CCLimitColumn};

// The letter button caption of a name: its first letter upper-cased, or
// "..." for anything else.
QString LetterOf(const std::string& name) { return Q(TCustomerLetterIndex::LetterOf(name)); }

// The desk's customer cache; none without a scheduling module (the tree
// then stays empty).
TQBCustomerCacheList* DeskCustomers() {
    TAccountingSession* accounting = DeskAccounting();
    return accounting ? accounting->GetCustomerCache() : nullptr;
}

} // namespace

// Builds the page without filling it: letter_ is still empty, so the tree has no rows until a
// letter is clicked or ShowLetter is called.
TCustomerSelectPage::TCustomerSelectPage(QWidget* owner)
    : TBasePage(owner), buttonScrollBox_(new QScrollArea(this)), newCustomerButton_(new QPushButton(this)),
      editButton_(new QPushButton(this)), editAction_(new QAction(this)), tree_(new TGridView(this)),
      model_(new TPickerModel(CustomerCaptions(), CustomerIdColumn, this)),
      receiver_(std::make_unique<ThvMessageReceiver>()) {
    setObjectName(QStringLiteral("CustomerSelect"));

    auto* buttons = new QWidget;
    auto* buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(1, 1, 1, 1);
    buttonLayout->setSpacing(0);
    QStringList letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letters << QString(QChar(letter));
    letters << QString::fromLatin1(kBeforeA);
    // The letter's line of the font with a little room, at least the usual
    // height.
    const int letterHeight = std::max(kLetterButtonHeight, fontMetrics().height() + 4);
    // Makes 27 buttons, A to Z and the one for names that start with no letter. Each caption
    // doubles as the key of its group: LetterButtonClick copies it to letter_, and PressLetter
    // finds the button by it.
    for (const QString& letter : letters) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(QStringLiteral("LetterButton") + letter);
        button->setText(letter);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedHeight(letterHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, [this, button] { LetterButtonClick(button); });
        buttonLayout->addWidget(button);
        letterButtons_.push_back(button);
    }
    // The stretch takes the spare height when the scroll box is taller than the buttons, keeping
    // them together at the top.
    buttonLayout->addStretch(1);
    buttonScrollBox_->setObjectName(QStringLiteral("ButtonScrollBox"));
    buttonScrollBox_->setWidget(buttons);
    buttonScrollBox_->setWidgetResizable(true);
    buttonScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buttonScrollBox_->setFixedWidth(41);
    buttonScrollBox_->setFrameShape(QFrame::NoFrame);

    newCustomerButton_->setObjectName(QStringLiteral("NewCustomerButton"));
    newCustomerButton_->setText(QStringLiteral("New Customer"));
    newCustomerButton_->setToolTip(QStringLiteral("Create a new customer"));
    // The right is read once here for the look of the button; NewCustomer asks again when it runs.
    newCustomerButton_->setEnabled(SignedInMayRun(TDeskCommand::NewCustomer));
    connect(newCustomerButton_, &QPushButton::clicked, this, [this] { RunGuarded([this] { NewCustomer(); }); });
    editAction_->setObjectName(QStringLiteral("EditAction"));
    editAction_->setText(QStringLiteral("Edit Customer"));
    editAction_->setToolTip(QStringLiteral("Edit the selected customer"));
    connect(editAction_, &QAction::triggered, this, [this] { RunGuarded([this] { EditCustomer(); }); });
    editButton_->setObjectName(QStringLiteral("EditButton"));
    // Text and tip are copied once, so a later change of the action's wording would not reach the
    // button. The click goes through the action, giving both the same path to EditCustomer.
    editButton_->setText(editAction_->text());
    editButton_->setToolTip(editAction_->toolTip());
    // Button and action start hidden because no customer is selected yet; CustomerTreeListChange
    // shows both together.
    editButton_->hide();
    editAction_->setVisible(false);
    connect(editButton_, &QPushButton::clicked, editAction_, &QAction::trigger);

    tree_->setObjectName(QStringLiteral("CustomerTreeList"));
    SetUpPickerTree(tree_, model_);
    tree_->setRootIsDecorated(false);
    // The user cannot open or close rows, so whatever adds child rows has to call expandAll
    // itself, or those customers would stay out of sight.
    tree_->setItemsExpandable(false);
    tree_->SetIncSearchColumn(CustomerNameColumn);
    BandHeader(tree_)->SetBands(Bands());
    for (int column : kHiddenColumns)
        BandHeader(tree_)->SetColumnVisible(column, false);
    // Sorting by name also decides which row PopulateCustomers takes as the first one.
    tree_->SetSortKeys({{CustomerNameColumn, Qt::AscendingOrder}});
    FitCaptions();
    // Qt gives a view a new selection model whenever its model is set, so this connection has to
    // come after SetUpPickerTree. Setting another model later would silently lose it.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CustomerTreeListChange(); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(newCustomerButton_);
    panelLayout->addWidget(editButton_);
    panelLayout->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(panel);
    right->addWidget(tree_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonScrollBox_);
    layout->addLayout(right, 1);

    ListenToApplication(
        *receiver_, [this](std::int32_t message, void* data, ThvMessageReceiver*) { ReceiveMessage(message, data); });
    // The loader is shared and outlives this page. Passing the page as the context object makes Qt
    // drop both connections when the page is destroyed.
    TCustomerListLoader& loader = TCustomerListLoader::Instance();
    connect(&loader, &TCustomerListLoader::Loaded, this, [this] { CustomersLoaded(); });
    connect(&loader, &TCustomerListLoader::Failed, this, [this] { CustomersFailed(); });
}

// Defined here because destroying the objects behind the page's smart pointers needs their
// complete types.
TCustomerSelectPage::~TCustomerSelectPage() = default;

// Gives the caption of the first pressed button, or an empty string when none is pressed.
QString TCustomerSelectPage::PressedLetter() const {
    for (const QToolButton* button : letterButtons_)
        if (button->isChecked())
            return button->text();
    return {};
}

// Sets every button, so at most the matching one stays pressed; an unknown caption releases them
// all. setChecked does not emit clicked, so this never starts a new fill.
void TCustomerSelectPage::PressLetter(const QString& caption) {
    for (QToolButton* button : letterButtons_)
        button->setChecked(button->text() == caption);
}

// Takes a customer's name, not a caption: "miller" shows the group M. The letter is pressed again
// at the end because PopulateCustomers presses the letter of its first row, and the requested one
// has to win.
void TCustomerSelectPage::ShowLetter(const std::string& name) {
    const QString letter = LetterOf(name);
    letter_ = S(letter);
    PressLetter(letter);
    ShowShownLetter();
    PressLetter(letter);
}

void TCustomerSelectPage::ShowShownLetter() {
    const TQBCustomerCacheList* customers = DeskCustomers();
    if (customers) {
        // A stale list shows as it is while it is read again (the tree then
        // refills, keeping the selected customer).
        TCustomerListLoader& loader = TCustomerListLoader::Instance();
        // This may start a load, so Loading has to be asked afterwards.
        loader.EnsureLoaded();
        // Only an incomplete cache with a load under way makes the page wait. If no load is
        // running, whatever the cache holds is shown, since no signal would come to end the wait.
        if (!customers->HoldsEveryCustomer() && loader.Loading()) {
            // With the model empty, an id given to SelectCustomerById is kept and focused once the
            // customers arrive.
            model_->Clear();
            WaitForCustomers();
            return;
        }
    }
    PopulateCustomers();
}

void TCustomerSelectPage::LetterButtonClick(QToolButton* button) {
    const QString letter = button->text();
    RunGuarded([&] {
        letter_ = S(letter);
        ShowShownLetter();
    });
    // The click has already toggled the button, so clicking the pressed letter again would leave
    // it released. Pressing it here restores it, and also overrides the letter PopulateCustomers
    // chose.
    PressLetter(letter);
    FitColumns();
    tree_->setFocus();
}

void TCustomerSelectPage::FitColumns() {
    // Each column measures up to the header's thousand rows: a letter of many
    // customers fits its columns in slices after the tree is shown.
    auto next = std::make_shared<int>(0);
    fitting_.Start([this, next] {
        const TSliceBudget budget;
        for (; *next < ColumnCount && !budget.Spent(); ++*next)
            if (!tree_->header()->isSectionHidden(*next))
                tree_->resizeColumnToContents(*next);
        return *next < ColumnCount;
    });
}

// Widens shown columns to their captions and never narrows one: a width of 60 with a hint of 85
// becomes 85, while 120 stays. No rows are measured, so it can run at once on each fill, unlike
// FitColumns.
void TCustomerSelectPage::FitCaptions() {
    QHeaderView* header = tree_->header();
    for (int column = 0; column < ColumnCount; ++column)
        if (!header->isSectionHidden(column))
            header->resizeSection(column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
}

// In a popup the page asks for enough height to show all letters without scrolling: 27 buttons of
// 21 plus the two margins of 1 make 569. Elsewhere the letters may scroll.
QSize TCustomerSelectPage::minimumSizeHint() const {
    QSize size = TBasePage::minimumSizeHint();
    if (window()->windowType() == Qt::Popup)
        size.setHeight(std::max(size.height(), buttonScrollBox_->widget()->minimumSizeHint().height()));
    return size;
}

// The present rows stay while the customers are read again. The notice is raised only if a load is
// really running, because only the loader's signals take it down.
void TCustomerSelectPage::Refresh() {
    TCustomerListLoader& loader = TCustomerListLoader::Instance();
    loader.Reload();
    if (loader.Loading())
        WaitForCustomers();
}

void TCustomerSelectPage::WaitForCustomers() {
    // A second wait keeps the notice already shown. Its presence also makes ReceiveMessage ignore
    // messages.
    if (!notice_)
        notice_ = std::make_unique<TProgressNotice>(tree_, QStringLiteral("Reading the customers..."));
}

// The loader serves other users too, so this can arrive before the page has shown a letter; then
// there is nothing to fill.
void TCustomerSelectPage::CustomersLoaded() {
    notice_.reset();
    if (letter_.empty())
        return;
    PopulateCustomers();
    FitColumns();
}

// The rows stay as they are. Dropping the notice lets ReceiveMessage patch them again.
void TCustomerSelectPage::CustomersFailed() { notice_.reset(); }

// Refills the tree for letter_ and restores the focus. The focused id has to be read before the
// fill, which replaces the rows; it goes before a pending id, which counts only when no row is
// focused.
void TCustomerSelectPage::PopulateCustomers() {
    const QModelIndex focused = FocusedRow();
    const std::string remembered = focused.isValid() ? model_->IdOfRow(focused) : pendingCustomerId_;
    {
        TWaitScope wait;
        // The steady clock keeps the logged milliseconds right even if the system time is changed
        // during the fill.
        const auto started = std::chrono::steady_clock::now();
        {
            // Painting is held back until the rows are filled and expanded, so the tree is not
            // redrawn for the steps between.
            TUpdatesOffScope updatesOff(tree_);
            FillTree();
            tree_->expandAll();
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        LogAppMethodCall("TCustomerSelectPage.PopulateCustomers", 0, static_cast<std::int32_t>(elapsed.count()));
    }
    // The pending id is used up by this fill, even if its customer is not under this letter.
    pendingCustomerId_.clear();
    FitCaptions();
    tree_->clearSelection();
    // Clearing the current row lets the check below tell whether the remembered customer was
    // found; if not, the first row is taken.
    tree_->setCurrentIndex({});
    FocusCustomerById(remembered);
    // Row 0 is asked of the proxy, giving the first row in sorted order rather than in the
    // model's. An empty tree gives an invalid index, and then neither a row nor a letter is
    // chosen.
    const QModelIndex first = tree_->Proxy()->index(0, CustomerNameColumn);
    if (first.isValid() && !tree_->currentIndex().isValid()) {
        tree_->setCurrentIndex(first);
        tree_->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tree_->scrollTo(first);
    }
    if (first.isValid())
        PressLetter(LetterOf(S(first.data().toString())));
    // Called directly because currentChanged does not come when there was no current row before
    // and there is none now, as with an empty tree.
    CustomerTreeListChange();
}

// Uses the rows the loader has already prepared for this letter if there are any, and otherwise
// builds them here from the cache. No cache or no letter empties the tree.
void TCustomerSelectPage::FillTree() {
    const TQBCustomerCacheList* cache = DeskCustomers();
    if (!cache || letter_.empty()) {
        model_->Clear();
        return;
    }
    if (const TPreparedPickerRows* prepared = TCustomerListLoader::Instance().Letters().Find(*cache, letter_))
        model_->Fill(*prepared);
    else
        model_->Fill(PrepareCustomerRows(cache->CustomersOfLetter(letter_)));
}

// The tree's indexes belong to its sorting proxy, while the model's methods need source indexes,
// so the current index is mapped before use.
QModelIndex TCustomerSelectPage::FocusedRow() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? tree_->MapToSource(current) : QModelIndex();
}

// The row supplies only the id; the customer is looked up in the cache on each call, so callers
// get the cached object and not a copy. Null when no row is focused or there is no accounting
// session.
TQBCustomer* TCustomerSelectPage::GetSelectedCustomer() const {
    const QModelIndex row = FocusedRow();
    TAccountingSession* accounting = DeskAccounting();
    if (!row.isValid() || !accounting)
        return nullptr;
    return accounting->GetCustomerCache()->FindCustomer(model_->IdOfRow(row));
}

std::string TCustomerSelectPage::GetCustomerFullName(const TQBCustomer& customer) {
    return customer.FullName.empty() ? customer.Name : customer.FullName;
}

std::string TCustomerSelectPage::GetSelectedFullName() const {
    const TQBCustomer* customer = GetSelectedCustomer();
    return customer ? GetCustomerFullName(*customer) : std::string();
}

std::string TCustomerSelectPage::GetSelectedName() const {
    const TQBCustomer* customer = GetSelectedCustomer();
    return customer ? customer->Name : std::string();
}

// Falls back to the pending id, so a caller that selected a customer before the rows arrived reads
// the same id back. The name getters return an empty string in that state.
std::string TCustomerSelectPage::GetSelectedCustomerId() const {
    if (const TQBCustomer* customer = GetSelectedCustomer())
        return customer->ListID;
    return pendingCustomerId_;
}

// On an empty tree the id waits for the next PopulateCustomers. On a filled one, an id without a
// row under the shown letter is ignored; the letter does not change.
void TCustomerSelectPage::SelectCustomerById(const std::string& id) {
    if (model_->IsEmpty()) {
        pendingCustomerId_ = id;
        return;
    }
    const QModelIndex row = model_->RowOfId(id);
    if (row.isValid())
        FocusPickerRow(tree_, row.siblingAtColumn(CustomerNameColumn));
}

void TCustomerSelectPage::FocusCustomerById(const std::string& id) {
    const QModelIndex row = model_->RowOfId(id);
    if (!row.isValid())
        return;
    // RowOfId answers with a source index, which has to be mapped to the proxy before the tree can
    // use it.
    const QModelIndex shown = tree_->MapFromSource(row.siblingAtColumn(CustomerNameColumn));
    tree_->setCurrentIndex(shown);
    // Qt keeps the current index and the selection apart; this selects the whole row, not just the
    // name cell.
    tree_->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree_->scrollTo(shown);
}

// A selected customer makes the edit button visible, and the user's right decides whether it is
// enabled. Without the right the button is seen but greyed.
void TCustomerSelectPage::CustomerTreeListChange() {
    const bool visible = GetSelectedCustomer() != nullptr;
    const bool enabled = visible && SignedInMayRun(TDeskCommand::EditCustomer);
    editAction_->setEnabled(enabled);
    editAction_->setVisible(visible);
    editButton_->setEnabled(enabled);
    editButton_->setVisible(visible);
}

// Adds up the heights of the buttons above the pressed one: for C at height 21 that is 42. With
// none pressed the sum covers all buttons, and the scroll bar limits it to its maximum.
void TCustomerSelectPage::ScrollToDownButton() {
    int position = 0;
    for (const QToolButton* button : letterButtons_) {
        if (button->isChecked())
            break;
        position += button->height();
    }
    buttonScrollBox_->verticalScrollBar()->setValue(position);
}

void TCustomerSelectPage::EditCustomer() {
    TQBCustomer* customer = GetSelectedCustomer();
    if (!customer || !SignedInMayRun(TDeskCommand::EditCustomer))
        return;
    TCreateCustomerForm editor(this);
    try {
        // The editor reads the customer anew, which can fail; the error is then shown and the
        // editor never opens.
        editor.LoadCustomer(*customer);
    } catch (const std::exception& error) {
        ShowErrorReport(DescribeError(error), this);
        return;
    }
    // The result is not needed: a saved change reaches the tree through ReceiveMessage. The
    // customer pointer is not used after this call, during which the cache may change.
    editor.exec();
}

void TCustomerSelectPage::NewCustomer(const std::string& name) {
    if (!SignedInMayRun(TDeskCommand::NewCustomer))
        return;
    TCreateCustomerForm editor(this);
    editor.PrepareNewCustomer();
    if (!name.empty())
        editor.CustomerNameEdit()->setText(QString::fromStdString(name));
    if (editor.exec() != QDialog::Accepted)
        return;
    const std::string id = editor.Saver().CustomerId();
    // The customer's letter has to be shown first, as FocusCustomerById finds only rows already in
    // the tree.
    ShowLetter(editor.Saver().CustomerName());
    ScrollToDownButton();
    FocusCustomerById(id);
    // Announces the customer only if it really became the selected one. While the list is still
    // being read the tree is empty, so no signal is sent.
    if (const TQBCustomer* made = GetSelectedCustomer(); made && made->ListID == id)
        emit CustomerCreated();
}

void TCustomerSelectPage::ReceiveMessage(std::int32_t message, void* data) {
    // Nothing is read before a letter is shown or while a notice is up, since the fill that
    // follows a successful load replaces the rows anyway.
    const auto saved = letter_.empty() || notice_ ? std::nullopt : ReadCustomerMessage(message, data);
    if (!saved)
        return;
    TQBCustomer customer;
    customer.LoadFromXML(saved->CustomerRet);
    // Only customers of the shown letter have a place in the tree; with M shown, a new "Baker" is
    // passed over.
    if (S(LetterOf(GetCustomerFullName(customer))) != letter_)
        return;
    if (saved->Added) {
        model_->AppendRow(model_->RowOfId(customer.ParentId), CustomerCells(customer));
        // A new row may sit under a parent that was not expanded, and the user could not open it.
        tree_->expandAll();
    } else if (const QModelIndex row = model_->RowOfId(customer.ListID); row.isValid()) {
        model_->SetRowCells(row, CustomerCells(customer));
    }
}

} // namespace torvane
