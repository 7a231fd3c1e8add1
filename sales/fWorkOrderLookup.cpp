/*
 * Lets the user pick one open work order from a range of dates. The constructor builds the
 * widgets, fills in the last month and starts the first read. Refresh turns the two edits into day
 * numbers and queries a private list on a worker; back in the window the orders go to the
 * session's shared list and the open ones to the grid. Choose closes the dialog with a row
 * focused, after which the caller asks GetSelectedWorkOrder, which finds the order in that shared
 * list by the row's id.
 */
#include "fWorkOrderLookup.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridBands.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/ProgressNotice.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/OpenWorkOrders.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBLists.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kWorkOrderLookupImage = 74;
constexpr int kWorkOrderWatermark = 5;

} // namespace

TWorkOrderLookupForm::TWorkOrderLookupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WorkOrderLookupForm"));
    setWindowTitle(QStringLiteral("Work Order Lookup"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(524, 410);
    SetWidgetHelpContext(*this, kWorkOrderLookupHelpContext);
    SetVistaFont(this);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kWorkOrderLookupImage, 32,
                                                    QStringLiteral("Look Up a Work Order"));
    QLabel* info = CreateInfoLabel(
        QStringLiteral("Use the controls below to look up a work order.  Specify a starting and ending date and click "
                       "refresh to search.  Click in a cell and begin typing to search within the results.  Select "
                       "your work order and click Ok to proceed."),
        this);

    // Both edits are made the same way, so the minimum date means cleared in each and Delete
    // reaches eventFilter for each.
    auto newDateEdit = [this](const QString& name) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(LocaleDateFormat());
        // The earliest date stands for a cleared edit (Delete) and shows blank.
        edit->setMinimumDate(QDate(1899, 12, 30));
        // Qt shows this text in place of the minimum date. It has to be a space, because an empty
        // string turns the feature off and 1899 would show.
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->installEventFilter(this);
        return edit;
    };
    fromDateEdit_ = newDateEdit(QStringLiteral("FromDateEdit"));
    toDateEdit_ = newDateEdit(QStringLiteral("ToDateEdit"));
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QStringLiteral("RefreshButton"));

    view_ = new TGridView(this);
    view_->setObjectName(QStringLiteral("SalesOrderView"));
    model_ = new TTransactionModel(this, {"Work Order Number", true});
    view_->SetSourceModel(model_);
    SetupGridView(view_, false);
    view_->SetIncSearch(false);
    view_->setRootIsDecorated(false);
    // Set once, before any rows arrive. ShowRows does no sorting of its own, so its newest-first
    // order rests on this key.
    view_->SetSortKeys({{TransactionDateColumn, Qt::DescendingOrder}});
    TGridBandHeader* bands = BandHeader(view_);
    std::vector<int> main;
    // The first band takes its columns by number, so this counts on the enum keeping the columns
    // from 0 to TransactionIdColumn together, with the address columns outside that run.
    for (int column = 0; column <= TransactionIdColumn; ++column)
        main.push_back(column);
    bands->SetBands({{QStringLiteral("Work Order"), main, true},
                     {QStringLiteral("Billing Address"),
                      {BillingAddress1Column, BillingAddress2Column, BillingCityColumn, BillingStateColumn,
                       BillingPostalCodeColumn, BillingCountryColumn},
                      false},
                     {QStringLiteral("Shipping Address"),
                      {ShippingAddress1Column, ShippingAddress2Column, ShippingCityColumn, ShippingStateColumn,
                       ShippingPostalCodeColumn, ShippingCountryColumn},
                      false}});
    bands->SetBandHeadersVisible(false);
    // Of the run from AmountColumn to TransactionIdColumn four columns stay visible. Columns
    // before AmountColumn are not touched here, so one added there shows unless it is hidden
    // separately.
    for (int column = AmountColumn; column <= TransactionIdColumn; ++column) {
        const bool shown = column == ItemNumberColumn || column == SubtotalColumn || column == SalesTaxTotalColumn ||
                           column == TotalColumn;
        if (!shown)
            bands->SetColumnVisible(column, false);
    }

    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setToolTip(QStringLiteral("Display context sensitive help"));
    helpButton_->setVisible(HelpCommandVisible());

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 0, 8, 0));
    body->addWidget(info);
    auto* range = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("From:"), this);
    fromLabel->setBuddy(fromDateEdit_);
    auto* toLabel = new QLabel(QStringLiteral("To:"), this);
    toLabel->setBuddy(toDateEdit_);
    range->addWidget(fromLabel);
    range->addWidget(fromDateEdit_);
    range->addWidget(toLabel);
    range->addWidget(toDateEdit_);
    range->addWidget(refresh);
    range->addStretch(1);
    body->addLayout(range);
    body->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(helpButton_);
    body->addLayout(buttons);

    connect(refresh, &QPushButton::clicked, this, Guarded([this] { Refresh(); }));
    connect(ok_, &QPushButton::clicked, this, Guarded([this] { Choose(); }));
    connect(cancel_, &QPushButton::clicked, this, Guarded([this] { reject(); }));
    connect(helpButton_, &QPushButton::clicked, this, Guarded([] { ShowHelpContext(kWorkOrderLookupHelpContext); }));
    connect(view_, &QAbstractItemView::doubleClicked, this, Guarded([this] { Choose(); }));
    // Connected after SetSourceModel, since giving a Qt view a model also gives it a new selection
    // model, and a connection to the old one would go quiet.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOk(); });
    // Qt does not emit currentChanged when a model is reset, so the reset needs its own connection
    // to keep Ok in step.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateOk(); });

    const QDate today = QDate::currentDate();
    // Qt shortens the day where the earlier month lacks it: from 31 May the range starts on 30
    // April.
    fromDateEdit_->setDate(today.addMonths(-1));
    toDateEdit_->setDate(today);
    UpdateOk();
    RunGuarded([this] { Refresh(); });
}

TWorkOrderLookupForm::~TWorkOrderLookupForm() = default;

// Only fills the edits, dropping the time of day. The rows listed still belong to the earlier
// range until Refresh is called.
void TWorkOrderLookupForm::SetDateRange(TDateTime from, TDateTime to) {
    fromDateEdit_->setDate(TGridTableModel::DateTimeOf(from).date());
    toDateEdit_->setDate(TGridTableModel::DateTimeOf(to).date());
}

namespace {

// What the worker hands over: the range's orders and the open ones' rows.
struct TWorkOrderRead {
    // Held by pointer, so handing the result from the worker to the window does not copy the
    // orders.
    std::shared_ptr<TQBSalesOrderList> Orders;
    std::vector<TTransactionRow> Rows;
};

} // namespace

// Without a desk session nothing changes: no notice appears and the rows listed stay.
void TWorkOrderLookupForm::Refresh() {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    // Counts whole days from 30 December 1899, the zero day of TDateTime. 1 January 1900 gives 2,
    // and a cleared edit, which holds the minimum date, gives 0.
    auto dayOf = [](const QDateEdit* edit) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(edit->date())); };
    const TDateTime from = dayOf(fromDateEdit_);
    const TDateTime to = dayOf(toDateEdit_);
    // The session's copy for workers: the worker probes the versions.
    TQBConnection connection = accounting->ConnectionForWorker();
    const auto started = std::chrono::steady_clock::now();
    // Assigning also removes the notice of a read that this one displaces, whose own callbacks
    // will not do it.
    notice_ = std::make_unique<TProgressNotice>(view_, QStringLiteral("Reading work orders..."));
    // The worker gets its connection and dates by value and does not capture the dialog, since
    // widgets may be used only on the window's thread. It is mutable because the list needs a
    // non-const pointer to the captured connection.
    read_.Start(
        [connection = std::move(connection), from, to]() mutable {
            TWorkOrderRead read;
            read.Orders = std::make_shared<TQBSalesOrderList>();
            read.Orders->SetConnection(&connection);
            read.Orders->Query(from, to);
            // The list outlives the connection.
            read.Orders->SetConnection(nullptr);
            // The rows are worked out here, while the list is still private to the worker, which
            // leaves the window only the listing to do.
            read.Rows = OpenWorkOrderRows(*read.Orders);
            return read;
        },
        [this, started](TWorkOrderRead read) {
            notice_.reset();
            // The shared list holds the orders listed, which Ok hands back.
            if (TAccountingSession* session = DeskAccounting())
                session->GetSalesOrders()->TakeItems(*read.Orders);
            // Comes after TakeItems, so that a row the user can pick already has its order in the
            // shared list. If the session went away during the read, the rows are still listed but
            // GetSelectedWorkOrder answers none.
            ShowRows(std::move(read.Rows));
            std::string base;
            GetExeBaseName(base);
            // Covers the whole wait as the user sees it: the worker's start, the query and the
            // filling of the grid.
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            // The log keeps the name the read always had.
            LogAppMethodCall(base + ":SchedulingData.PopulateSalesOrders", 0,
                             static_cast<std::int32_t>(elapsed.count()));
        },
        [this](std::exception_ptr error) {
            // A failed read takes away only the notice. The rows and the shared list keep what the
            // last successful read gave them.
            notice_.reset();
            HandleException(error);
        });
}

void TWorkOrderLookupForm::ShowRows(std::vector<TTransactionRow> rows) {
    {
        // The scope spans both the new rows and the column fitting, and ends before the focus
        // moves.
        TUpdatesOffScope updatesOff(view_);
        model_->SetRows(std::move(rows));
        view_->FitColumnsToRowsInView();
    }
    view_->FocusFirstDataRow();
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(view_, kWorkOrderWatermark);
    // Asked again now that the focus is settled, because the model's reset came before there was a
    // row to focus. With no rows Ok ends up disabled.
    UpdateOk();
}

std::optional<TTransactionDocument> TWorkOrderLookupForm::GetSelectedWorkOrder() const {
    TAccountingSession* accounting = DeskAccounting();
    const QModelIndex current = view_->currentIndex();
    if (!accounting || !current.isValid())
        return std::nullopt;
    // The view's index is in sorted order, so it is mapped to the model first. The id is then read
    // from its own column, whichever cell of the row has the focus.
    const std::string txnId =
        S(view_->MapToSource(current).siblingAtColumn(WorkOrderIdColumn).data(Qt::EditRole).toString());
    return WorkOrderDocument(*accounting->GetSalesOrders(), txnId);
}

bool TWorkOrderLookupForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QDateEdit*>(watched);
    // Only a date edit's Delete is taken; other keys and events go on to QDialog.
    if (edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        edit->setDate(edit->minimumDate());
        // Reports the key as handled, or the edit would also apply Delete to its text.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TWorkOrderLookupForm::UpdateOk() { ok_->setEnabled(view_->currentIndex().isValid()); }

// Checks the row itself, because a double click comes here without passing through the Ok button's
// enabled state.
void TWorkOrderLookupForm::Choose() {
    if (view_->currentIndex().isValid())
        accept();
}

} // namespace torvane
