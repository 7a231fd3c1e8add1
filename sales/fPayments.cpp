/*
 * Shows the received payments that match a search, grouped by payment method, and offers a receipt
 * for the focused one. A search clears the rows and hands a copy of the session's connection to a
 * worker; when the read is done, its payments go into the session's shared list and its criteria
 * are kept for the next refresh. The grid therefore holds only display rows, and the payment
 * behind a row is looked up by its id in the shared list. A payment saved elsewhere in the program
 * repeats the last shown search.
 */
#include "fPayments.h"

#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridBands.h"
#include "app/kit/GridExport.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "platform/SysUtils.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/PaymentModel.h"
#include "sales/TransactionModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/BooksWrites.h"
#include "sales/core/PaymentListing.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentPrint.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

using PM = TPaymentModel;

constexpr int kPaymentWatermark = 17;
const QColor kPaymentEvenRowColor(239, 244, 250);
// Loading and saving both use these names, so a layout written by SaveLayout is found again by
// LoadLayout; changing one of them loses track of the layouts users already have.
const TBasePage::TGridLayoutNames kPaymentLayout{"Payment", "payment", "{FE89AD46-4C40-4BCE-ACA1-12E9A1006EEE}",
                                                 "PaymentViewRevision"};

} // namespace

TPaymentsPage::TPaymentsPage(QWidget* owner)
    : TBasePage(owner), grid_(new TGridView(this)), model_(new TPaymentModel(this)), groups_(new TGridGroupModel(this)),
      receiver_(std::make_unique<ThvMessageReceiver>()),
      fill_(std::make_unique<TListPageFill>(grid_, QStringLiteral("Reading payments..."),
                                            "InvoicesPage.PopulateFromSearchCriteria")) {
    setObjectName(QStringLiteral("PaymentsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_->setObjectName(QStringLiteral("PaymentGrid"));
    grid_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(grid_);

    // The rows pass through two models: model_ holds the payments, groups_ adds the group rows,
    // and the grid shows groups_. An index from the grid must be mapped back through both before
    // it can address a payment.
    groups_->SetSourceModel(model_);
    grid_->SetSourceModel(groups_);
    GroupListRows(grid_, groups_, PM::MethodColumn);
    SetupGridView(grid_, false);
    grid_->SetHorizontalGridLines(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    TGridBandHeader* bands = BandHeader(grid_);
    bands->SetBands({{QStringLiteral("Payment Information"),
                      {PM::PaymentIdColumn, PM::CustomerIdColumn, PM::CustomerNameColumn, PM::TransactionDateColumn,
                       PM::RefNumberColumn, PM::AmountColumn, PM::MethodIdColumn, PM::MethodColumn, PM::MemoColumn},
                      true},
                     {QStringLiteral("Credit Card Information"),
                      {PM::CardNumberColumn, PM::ExpMonthColumn, PM::ExpYearColumn, PM::NameOnCardColumn},
                      false}});
    bands->SetBandHeadersVisible(false);
    // The method column is hidden although the rows are grouped by it, and it still takes part in
    // the sort keys below.
    for (int column : {PM::PaymentIdColumn, PM::CustomerIdColumn, PM::MethodIdColumn, PM::MethodColumn, PM::MemoColumn})
        bands->SetColumnVisible(column, false);
    grid_->SetSortKeys({{PM::TransactionDateColumn, Qt::AscendingOrder},
                        {PM::CustomerNameColumn, Qt::AscendingOrder},
                        {PM::MethodColumn, Qt::AscendingOrder}});
    grid_->SetFooterVisible(true);
    grid_->SetGroupFooterVisible(true);
    grid_->SetFooterSummary(PM::AmountColumn, TSummaryKind::Sum);
    grid_->SetFooterSummary(PM::CustomerNameColumn, TSummaryKind::Count);
    // Only the sum of the amounts is written as money; the count under the customer name keeps the
    // text the grid made for it.
    grid_->SetFooterTextFunction([](int column, TSummaryKind kind, double value, const QString& text) {
        return kind == TSummaryKind::Sum && column == PM::AmountColumn ? MoneyText(value) : text;
    });
    SetListRowColors(grid_, kPaymentEvenRowColor, false);

    // A double click on a group row has no payment behind it and is ignored.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!groups_->IsGroupRow(grid_->MapToSource(index)))
            RunGuarded([this] { PrintSelectedPayment(); });
    });
    link_ = std::make_unique<TGridReportLink>("TransactionBrowseLink", grid_);
    // A payment the desk saved is read with the payments it lists.
    ListenToApplication(*receiver_, [this](std::int32_t message, void* data, ThvMessageReceiver*) {
        // The message is tested before the cast, because what data points to depends on the
        // message. Until a search has been shown searched_ is false, so a saved payment does not
        // fill a page nobody has searched on.
        if (message == kMsgBooksWritten && data && searched_ &&
            static_cast<const TBooksWrite*>(data)->Kind == TBooksWrite::TKind::Payment)
            RunGuarded([this] { PopulateFromSearchCriteria(kept_); });
    });
}

// Members are destroyed in reverse order of declaration, so the receiver would outlive fill_ and
// kept_, which its handler uses. It is therefore dropped first, while the page is still whole.
TPaymentsPage::~TPaymentsPage() { receiver_.reset(); }

void TPaymentsPage::PopulateFromSearchCriteria(const TListCriteria& criteria) {
    // The running read is cancelled before the rows are cleared, so that its result does not land
    // in the page emptied for the new search.
    fill_->Cancel();
    model_->Clear();
    // Without the scheduling module there is no package to ask.
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting) {
        // The criteria are kept even though nothing was read, so a later refresh asks for them
        // once a session exists. searched_ stays as it was.
        kept_ = criteria;
        return;
    }
    // If getting the connection throws, the page is already empty and kept_ still holds the
    // criteria of the search before.
    ReadFrom(accounting->ConnectionForWorker(), criteria);
}

void TPaymentsPage::ReadFrom(TQBConnection connection, const TListCriteria& criteria) {
    model_->Clear();
    // The worker's function captures its own connection and criteria and not the page, so it
    // shares no state with the window. The copy also matters on refresh, where criteria is a
    // reference to kept_ itself.
    fill_->StartGrouped([connection = std::move(connection),
                         criteria](const std::stop_token& stop) { return ReadPaymentRows(connection, criteria, stop); },
                        model_, groups_,
                        [this, criteria](TPaymentRead& read) {
                            // The session's shared list holds the payments of the last search.
                            if (TAccountingSession* session = DeskAccounting())
                                session->GetReceivedPayments()->TakeItems(*read.Payments);
                            // Set only when a read delivers its result; until then a refresh
                            // repeats the search before this one.
                            kept_ = criteria;
                            searched_ = true;
                        });
}

TQBReceivedPayment* TPaymentsPage::GetSelectedPayment() const {
    // Maps the grid's index through the group model to a payment row. The result is invalid when
    // nothing is focused, which gives null.
    const QModelIndex focused = groups_->MapToSource(grid_->MapToSource(grid_->currentIndex()));
    TAccountingSession* accounting = DeskAccounting();
    if (!focused.isValid() || !accounting)
        return nullptr;
    const std::string& id = model_->Rows()[static_cast<std::size_t>(focused.row())].PaymentId;
    // The list belongs to the session, and another read may have replaced its items since these
    // rows were shown. The row's id is then not found and the result is null. The pointer returned
    // is owned by the list, so use it at once and do not store it.
    TQBReceivedPaymentList* list = accounting->GetReceivedPayments();
    for (std::int32_t at = 0; at < list->GetCount(); ++at)
        if (SameTextAscii(list->GetItem(at)->TxnID, id))
            return list->GetItem(at);
    return nullptr;
}

void TPaymentsPage::PrintSelectedPayment() {
    TQBReceivedPayment* payment = GetSelectedPayment();
    if (!payment)
        return;
    if (MessageDlg("Would you like to print the selected payment?", TMsgDlgType::mtConfirmation, tcbYes | tcbNo,
                   this) != mrYes)
        return;
    TPaymentPrintForm::PrintReceipt(*payment, true, false);
}

bool TPaymentsPage::ExportGrid() {
    TGridExportOptions options;
    options.MoneyColumns = {PM::AmountColumn};
    return ExportGridToChosenFile(this, *grid_, options);
}

void TPaymentsPage::SetBlackAndWhite(bool on) { SetListRowColors(grid_, kPaymentEvenRowColor, on); }

void TPaymentsPage::PaintWatermark() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(grid_, kPaymentWatermark);
}

void TPaymentsPage::resizeEvent(QResizeEvent* event) {
    TBasePage::resizeEvent(event);
    // A page in the background skips this; PageActivated paints its watermark when it comes to the
    // front.
    if (IsActivePage())
        PaintWatermark();
}

void TPaymentsPage::PageActivated() {
    TBasePage::PageActivated();
    SetActiveShellGroup("PaymentsGroup");
    PaintWatermark();
}

void TPaymentsPage::ApplySettings() {
    TBasePage::ApplySettings();
    ApplyAdvancedGridsSetting(grid_, Qt::DefaultContextMenu);
}

void TPaymentsPage::LoadLayout() {
    TBasePage::LoadLayout();
    LoadGridLayout(grid_, kPaymentLayout);
}

void TPaymentsPage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(grid_, kPaymentLayout);
}

void TPaymentsPage::Print() {
    TBasePage::Print();
    link_->ReportTitle = "Payment List";
    link_->Creator = "Quillmark, Inc.";
    if (TPrintSystem* printing = AppPrintSystem())
        printing->PreviewReport(*link_, false, false);
}

// While a fill runs the list is incomplete, so printing waits for its end as well as for at least
// one row.
bool TPaymentsPage::CanPrint() { return !fill_->Busy() && model_->rowCount() > 0; }

void TPaymentsPage::RefreshPage() {
    TBasePage::RefreshPage();
    PopulateFromSearchCriteria(kept_);
}

bool TPaymentsPage::CanRefreshPage() { return true; }

void TPaymentsPage::DoCopy() {
    // CanCopy tests the same focus, so the command is enabled for the grid exactly when the grid
    // would do the copying. Change both together.
    if (grid_->hasFocus())
        grid_->CopySelectedRecords();
    else
        TBasePage::DoCopy();
}

bool TPaymentsPage::CanCopy() { return grid_->hasFocus() || TBasePage::CanCopy(); }

} // namespace torvane
