#include "fWorkOrderLookup.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridBands.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/core/OpenWorkOrders.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBLists.h"
#include "scheduling/core/SalesAccounting.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

using WL = TWorkOrderLookupForm;

constexpr int kWorkOrderLookupImage = 74;
constexpr int kWorkOrderWatermark = 5;

std::vector<const char*> WorkOrderCaptions() {
    return {"Transaction Date",
            "Customer",
            "Amount",
            "Customer Id",
            "Customer Message Id",
            "Customer Message",
            "Work Order Number",
            "Subtotal",
            "Sales Tax Total",
            "Total",
            "Due Date",
            "Fully Invoiced",
            "Manually Closed",
            "To Be Printed",
            "Memo",
            "PO Number",
            "Sales Rep Id",
            "Sales Rep",
            "Ship Date",
            "Ship Method Id",
            "Ship Method",
            "Tax Item Id",
            "Tax Item",
            "Terms Id",
            "Terms",
            "Work Order Id",
            "Address 1",
            "Address 2",
            "City",
            "State",
            "Postal Code",
            "Country",
            "Address 1",
            "Address 2",
            "City",
            "State",
            "Postal Code",
            "Country"};
}

// A package date ("yyyy-mm-dd"); empty or unreadable leaves the cell empty.
QVariant DateCell(const std::string& text) {
    if (text.empty())
        return {};
    try {
        return TGridTableModel::DateValueOf(ISOToDateTime(text));
    } catch (const Exception&) {
        return {};
    }
}

QString DollarAmountText(double value) {
    const QString digits = QString::number(std::abs(value), 'f', 2);
    return value < 0 ? QStringLiteral("-$") + digits : QStringLiteral("$") + digits;
}

QVariant WorkOrderMoney(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::vector<QVariant> CellsOf(const TibqSalesOrder& order) {
    std::vector<QVariant> cells(WL::ColumnCount);
    cells[WL::TransactionDateColumn] = DateCell(order.TransactionDate);
    cells[WL::CustomerColumn] = Q(order.CustomerName);
    cells[WL::AmountColumn] = order.Amount;
    cells[WL::CustomerIdColumn] = Q(order.CustomerId);
    cells[WL::CustomerMessageIdColumn] = Q(order.CustomerMessageId);
    cells[WL::CustomerMessageColumn] = Q(order.CustomerMessageName);
    cells[WL::WorkOrderNumberColumn] = Q(order.RefNumber);
    cells[WL::SubtotalColumn] = WorkOrderMoney(order.Subtotal);
    cells[WL::SalesTaxTotalColumn] = WorkOrderMoney(order.SalesTaxTotal);
    cells[WL::TotalColumn] = WorkOrderMoney(static_cast<std::int64_t>(order.Subtotal) + order.SalesTaxTotal);
    cells[WL::FullyInvoicedColumn] = order.IsFullyInvoiced;
    cells[WL::ManuallyClosedColumn] = order.IsManuallyClosed;
    cells[WL::ToBePrintedColumn] = order.IsToBePrinted;
    cells[WL::MemoColumn] = Q(order.Memo);
    cells[WL::PONumberColumn] = Q(order.PONumber);
    cells[WL::SalesRepIdColumn] = Q(order.SalesRepId);
    cells[WL::SalesRepColumn] = Q(order.SalesRepName);
    cells[WL::ShipDateColumn] = DateCell(order.ShipDate);
    cells[WL::TaxItemIdColumn] = Q(order.TaxItemId);
    cells[WL::TaxItemColumn] = Q(order.TaxItemName);
    cells[WL::TermsIdColumn] = Q(order.TermsId);
    cells[WL::TermsColumn] = Q(order.TermsName);
    cells[WL::WorkOrderIdColumn] = Q(order.TxnId());
    TibqAddress billing;
    try {
        billing.SetAggregate(order.BillingAddress);
    } catch (const Exception&) {
        billing = TibqAddress();
    }
    cells[WL::BillingAddress1Column] = Q(billing.Line2);
    cells[WL::BillingAddress2Column] = Q(billing.Line3);
    cells[WL::BillingCityColumn] = Q(billing.City);
    cells[WL::BillingStateColumn] = Q(billing.State);
    cells[WL::BillingCountryColumn] = Q(billing.Country);
    return cells;
}

} // namespace

class TWorkOrderRowsModel : public TRowListModel<std::vector<QVariant>> {
public:
    explicit TWorkOrderRowsModel(QObject* parent) : TRowListModel(WorkOrderCaptions(), parent) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const QVariant& cell = RowAt(index)[static_cast<std::size_t>(index.column())];
        if (role == Qt::DisplayRole && (index.column() == WL::SubtotalColumn ||
                                        index.column() == WL::SalesTaxTotalColumn || index.column() == WL::TotalColumn))
            return DollarAmountText(cell.toDouble());
        return cell;
    }
};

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

    auto newDateEdit = [this](const QString& name) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        // The earliest date stands for a cleared edit (Delete) and shows blank.
        edit->setMinimumDate(QDate(1899, 12, 30));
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
    model_ = new TWorkOrderRowsModel(this);
    view_->SetSourceModel(model_);
    SetupGridView(view_, false);
    view_->SetIncSearch(false);
    view_->setRootIsDecorated(false);
    view_->SetSortKeys({{TransactionDateColumn, Qt::DescendingOrder}});
    TGridBandHeader* bands = BandHeader(view_);
    std::vector<int> main;
    for (int column = 0; column <= WorkOrderIdColumn; ++column)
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
    for (int column = AmountColumn; column < ColumnCount; ++column) {
        const bool shown = column == WorkOrderNumberColumn || column == SubtotalColumn ||
                           column == SalesTaxTotalColumn || column == TotalColumn;
        if (!shown && column <= WorkOrderIdColumn)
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
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOk(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateOk(); });

    const QDate today = QDate::currentDate();
    fromDateEdit_->setDate(today.addMonths(-1));
    toDateEdit_->setDate(today);
    UpdateOk();
    RunGuarded([this] { Refresh(); });
}

TWorkOrderLookupForm::~TWorkOrderLookupForm() = default;

void TWorkOrderLookupForm::SetDateRange(TDateTime from, TDateTime to) {
    fromDateEdit_->setDate(TGridTableModel::DateTimeOf(from).date());
    toDateEdit_->setDate(TGridTableModel::DateTimeOf(to).date());
}

void TWorkOrderLookupForm::Refresh() {
    ISalesAccounting* accounting = SalesAccounting();
    if (!accounting)
        return;
    const TWaitScope wait;
    struct TDisabledForm {
        QWidget* form;
        ~TDisabledForm() { form->setEnabled(true); }
    } disabled{this};
    setEnabled(false);
    auto dayOf = [](const QDateEdit* edit) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(edit->date())); };
    accounting->PopulateSalesOrders(dayOf(fromDateEdit_), dayOf(toDateEdit_));
    std::vector<std::vector<QVariant>> rows;
    for (const TibqSalesOrder* order : OpenWorkOrders(*accounting->GetSalesOrders()))
        rows.push_back(CellsOf(*order));
    {
        TUpdatesOffScope updatesOff(view_);
        model_->SetRows(std::move(rows));
        for (int column = 0; column < ColumnCount; ++column)
            view_->resizeColumnToContents(column);
    }
    view_->FocusFirstDataRow();
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(view_, kWorkOrderWatermark);
    UpdateOk();
}

TibqSalesOrder* TWorkOrderLookupForm::GetSelectedWorkOrder() const {
    ISalesAccounting* accounting = SalesAccounting();
    const QModelIndex current = view_->currentIndex();
    if (!accounting || !current.isValid())
        return nullptr;
    const std::string txnId =
        S(view_->MapToSource(current).siblingAtColumn(WorkOrderIdColumn).data(Qt::EditRole).toString());
    TQBSalesOrderList& orders = *accounting->GetSalesOrders();
    const std::int32_t at = orders.IndexOfTxnID(txnId);
    return at < 0 ? nullptr : orders.GetItem(at);
}

bool TWorkOrderLookupForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QDateEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        edit->setDate(edit->minimumDate());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TWorkOrderLookupForm::UpdateOk() { ok_->setEnabled(view_->currentIndex().isValid()); }

void TWorkOrderLookupForm::Choose() {
    if (view_->currentIndex().isValid())
        accept();
}

} // namespace torvane
