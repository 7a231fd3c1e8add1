/*
 * Shows the transactions of a search in a grid grouped by customer and keeps that list in step
 * with what is saved elsewhere. Rows go from a worker's read into model_, through groups_ to
 * grid_, so a grid index must be mapped back twice to reach a row. The last type and criteria are
 * kept, and both a refresh and a message about written books run that search again. A saved
 * invoice payment is applied to the listed rows without another read.
 */
#include "fTransactions.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/GridBands.h"
#include "app/kit/GridExport.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/shell/ShellServices.h"
#include "platform/SysUtils.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/TransactionModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/BooksWrites.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/TransactionListing.h"
#include "sales/core/TransactionTypes.h"
#include "sales/core/uQBReceivedPayments.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/SchedulingModule.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

using TM = TTransactionModel;

constexpr int kTransactionWatermark = 17;
const QColor kTransactionEvenRowColor(239, 244, 250);
const TBasePage::TGridLayoutNames kTransactionLayout{"Transaction", "transaction",
                                                     "{EF89AD46-4C40-4BCE-ACA1-12E9A1006EEE}", "InvoiceViewRevision"};

// Both ends are included: Range(3, 5) gives 3, 4, 5. A last below first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> columns;
    for (int column = first; column <= last; ++column)
        columns.push_back(column);
    return columns;
}

// ExportToFile names the same four columns for its money format, so a new money column has to be
// added in both places.
bool IsMoney(int column) {
    return column == TM::SubtotalColumn || column == TM::SalesTaxTotalColumn || column == TM::TotalColumn ||
           column == TM::OpenBalanceColumn;
}

} // namespace

// fill_ is built from grid_ in the initializer list, which works because the class declares grid_
// first. Moving the fields around in the header would hand the fill an unset pointer.
TTransactionsPage::TTransactionsPage(QWidget* owner)
    : TBasePage(owner), grid_(new TGridView(this)), model_(new TTransactionModel(this)),
      groups_(new TGridGroupModel(this)), receiver_(std::make_unique<ThvMessageReceiver>()),
      fill_(std::make_unique<TListPageFill>(grid_, QStringLiteral("Reading transactions..."),
                                            "InvoicesPage.PopulateFromSearchCriteria")) {
    setObjectName(QStringLiteral("TransactionsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_->setObjectName(QStringLiteral("InvoiceGrid"));
    grid_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(grid_);

    // The chain is built from the rows outwards: groups_ reads model_, and the grid reads groups_.
    // OpenFocusedTransaction walks it in the opposite direction.
    groups_->SetSourceModel(model_);
    grid_->SetSourceModel(groups_);
    GroupListRows(grid_, groups_, TM::CustomerColumn);
    SetupGridView(grid_, false);
    grid_->SetHorizontalGridLines(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    TGridBandHeader* bands = BandHeader(grid_);
    bands->SetBands(
        {{QStringLiteral("Transaction"), Range(TM::TransactionDateColumn, TM::TransactionIdColumn), true},
         {QStringLiteral("Billing Address"), Range(TM::BillingAddress1Column, TM::BillingCountryColumn), false},
         {QStringLiteral("Shipping Address"), Range(TM::ShippingAddress1Column, TM::ShippingCountryColumn), false}});
    bands->SetBandHeadersVisible(false);
    // Runs to the last column of the first band and leaves four columns visible in it. The address
    // columns are not touched by this loop.
    for (int column = 0; column <= TM::TransactionIdColumn; ++column) {
        const bool shown = column == TM::TransactionDateColumn || column == TM::TypeColumn ||
                           column == TM::ItemNumberColumn || column == TM::TotalColumn;
        bands->SetColumnVisible(column, shown);
    }
    grid_->SetSortKeys({{TM::TransactionDateColumn, Qt::DescendingOrder}});

    grid_->SetFooterVisible(true);
    grid_->SetFooterSummary(TM::TotalColumn, TSummaryKind::Sum);
    grid_->SetFooterSummary(TM::SalesTaxTotalColumn, TSummaryKind::Sum);
    grid_->SetFooterSummary(TM::SubtotalColumn, TSummaryKind::Sum);
    grid_->SetFooterSummary(TM::TransactionDateColumn, TSummaryKind::Count);
    grid_->SetFooterSummary(TM::OpenBalanceColumn, TSummaryKind::Sum);
    // Only the sums of money columns are rewritten as money; the count under the date column keeps
    // the text the grid made for it.
    grid_->SetFooterTextFunction([](int column, TSummaryKind kind, double value, const QString& text) {
        return kind == TSummaryKind::Sum && IsMoney(column) ? MoneyText(value) : text;
    });
    SetListRowColors(grid_, kTransactionEvenRowColor, false);

    // A group row stands for a customer and has no transaction to open, so a double click on one
    // is ignored here.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!groups_->IsGroupRow(grid_->MapToSource(index)))
            RunGuarded([this] { OpenFocusedTransaction(); });
    });
    link_ = std::make_unique<TGridReportLink>("TransactionBrowseLink", grid_);
    ListenToApplication(
        *receiver_, [this](std::int32_t message, void* data, ThvMessageReceiver*) { ReceiveMessage(message, data); });
}

TTransactionsPage::~TTransactionsPage() {
    // The receiver leaves the dispatcher before the page's parts go.
    receiver_.reset();
}

void TTransactionsPage::PopulateFromSearchCriteria(int typeIndex, const TListCriteria& criteria) {
    // The running fill is cancelled before the rows are cleared, so that an earlier search is not
    // left filling the emptied list.
    fill_->Cancel();
    model_->Clear();
    // Kept before the accounting session is asked for. If there is none, the list stays empty, but
    // a later refresh still repeats this search.
    keptTypeIndex_ = typeIndex;
    kept_ = criteria;
    // Without the scheduling module there is no package to ask.
    if (TAccountingSession* accounting = DeskAccounting())
        ReadFrom(TransactionReadSource(*accounting), typeIndex, criteria);
}

// Does not touch keptTypeIndex_ or kept_. When it is called directly, a later refresh therefore
// repeats the search last given to PopulateFromSearchCriteria, not this one.
void TTransactionsPage::ReadFrom(TTransactionReadSource source, int typeIndex, const TListCriteria& criteria) {
    model_->Clear();
    // From here on a message that a document or payment was written starts a new read; before the
    // first read such messages leave the page alone.
    searched_ = true;
    // The reading function owns the source and copies of the type and criteria, since the worker
    // can still be using them after this call has returned. The stop token is passed down so that
    // the read can end early.
    fill_->StartGrouped(
        [source = std::move(source), typeIndex, criteria](const std::stop_token& stop) {
            return ReadTransactionRows(source, typeIndex, criteria, stop);
        },
        model_, groups_, [](TListRead<TTransactionRow>&) {});
}

// Puts the rows in directly, with no worker, and leaves searched_ as it was.
void TTransactionsPage::ShowQueriedRows(const TQBTransactionList& list, const TListCriteria& criteria) {
    model_->SetRows(QueriedTransactionRows(list, criteria));
}

void TTransactionsPage::OpenFocusedTransaction() {
    // The inner call turns the grid's index into one of groups_, the outer one turns that into a
    // row of model_. An index that leads to no transaction comes out invalid and ends the method.
    const QModelIndex focused = groups_->MapToSource(grid_->MapToSource(grid_->currentIndex()));
    if (!focused.isValid())
        return;
    const TTransactionRow& row = model_->Rows()[static_cast<std::size_t>(focused.row())];
    // The three scopes last until the method ends, also when it ends by an exception, and are
    // released in reverse order.
    const TWaitScope wait;
    const TLockUpdateScope lock;
    const TDisabledActiveWindow disabled;
    ISchedulingModule* scheduling = SchedulingModule();
    // The stored type text decides which editor opens, and all three editors are given
    // WorkOrderId. Without the scheduling module a known type does nothing, whereas an unknown
    // type throws either way.
    if (row.Type == kEstimateTypeText) {
        if (scheduling)
            scheduling->EditEstimate(row.WorkOrderId);
    } else if (row.Type == kWorkOrderTypeText) {
        if (scheduling)
            scheduling->EditWorkOrder(row.WorkOrderId);
    } else if (row.Type == kInvoiceTypeText) {
        if (scheduling)
            scheduling->EditInvoice(row.WorkOrderId);
    } else {
        throw Exception("Unknown transaction type.");
    }
}

void TTransactionsPage::ReceiveMessage(std::int32_t message, void* data) {
    // A document or payment the desk wrote: the search shown is read from
    // the books again, so the saved document and the balances show as kept.
    if (message == kMsgBooksWritten && data && searched_ &&
        static_cast<const TBooksWrite*>(data)->Kind != TBooksWrite::TKind::Customer) {
        // Errors of the accounting session would otherwise leave through the message dispatcher,
        // as PopulateFromSearchCriteria passes them to its caller.
        RunGuarded([this] { PopulateFromSearchCriteria(keptTypeIndex_, kept_); });
        return;
    }
    if (message != kMsgInvoicePaymentSaved || !data)
        return;
    const auto& payment = *static_cast<const TQBInvoicePayment*>(data);
    // Only the balance is adjusted, by transaction ID and paid amount. A payment of 40 against an
    // open balance of 100 is thus passed on as 40, not as the new balance of 60.
    model_->LowerOpenBalance(payment.TxnID, payment.Amount);
}

bool TTransactionsPage::ExportToFile() {
    TGridExportOptions options;
    options.MoneyColumns = {TM::SubtotalColumn, TM::SalesTaxTotalColumn, TM::TotalColumn, TM::OpenBalanceColumn};
    return ExportGridToChosenFile(this, *grid_, options);
}

void TTransactionsPage::SetBlackAndWhite(bool on) { SetListRowColors(grid_, kTransactionEvenRowColor, on); }

void TTransactionsPage::PaintWatermark() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(grid_, kTransactionWatermark);
}

void TTransactionsPage::resizeEvent(QResizeEvent* event) {
    TBasePage::resizeEvent(event);
    // A page resized in the background is not painted now; PageActivated paints it when it comes
    // to the front.
    if (IsActivePage())
        PaintWatermark();
}

void TTransactionsPage::PageActivated() {
    TBasePage::PageActivated();
    SetActiveShellGroup("InvoicesGroup");
    PaintWatermark();
}

void TTransactionsPage::ApplySettings() {
    TBasePage::ApplySettings();
    ApplyAdvancedGridsSetting(grid_, Qt::DefaultContextMenu);
}

void TTransactionsPage::LoadLayout() {
    TBasePage::LoadLayout();
    LoadGridLayout(grid_, kTransactionLayout);
    // Comes after the stored layout is loaded, so the open balance column starts hidden even if
    // the layout was saved with it shown.
    BandHeader(grid_)->SetColumnVisible(TM::OpenBalanceColumn, false);
}

void TTransactionsPage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(grid_, kTransactionLayout);
}

void TTransactionsPage::Print() {
    TBasePage::Print();
    link_->ReportTitle = "Transaction List";
    link_->Creator = "Quillmark, Inc.";
    if (TPrintSystem* printing = AppPrintSystem())
        printing->PreviewReport(*link_, false, false);
}

// A list still being filled cannot be printed, as it may hold only part of the result. The count
// is of the model's rows, without the group rows.
bool TTransactionsPage::CanPrint() { return !fill_->Busy() && model_->rowCount() > 0; }

void TTransactionsPage::RefreshPage() {
    TBasePage::RefreshPage();
    // The criteria argument is kept_ itself here, so the assignment inside copies it onto itself
    // and the values stay as they are.
    PopulateFromSearchCriteria(keptTypeIndex_, kept_);
}

bool TTransactionsPage::CanRefreshPage() { return true; }

void TTransactionsPage::DoCopy() {
    // The grid copies its records only while it has the focus; otherwise the base page decides,
    // and CanCopy follows the same split.
    if (grid_->hasFocus())
        grid_->CopySelectedRecords();
    else
        TBasePage::DoCopy();
}

bool TTransactionsPage::CanCopy() { return grid_->hasFocus() || TBasePage::CanCopy(); }

} // namespace torvane
