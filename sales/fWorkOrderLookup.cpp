#include "fWorkOrderLookup.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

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

using C = TWorkOrderLookupForm;

constexpr int kHeaderImage = 74;
constexpr int kWatermarkImage = 5;

std::vector<const char*> Captions() {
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

QString MoneyText(double value) {
    const QString digits = QString::number(std::abs(value), 'f', 2);
    return value < 0 ? QStringLiteral("-$") + digits : QStringLiteral("$") + digits;
}

QVariant Money(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::vector<QVariant> CellsOf(const TibqSalesOrder& order) {
    std::vector<QVariant> cells(C::ColumnCount);
    cells[C::TransactionDateColumn] = DateCell(order.TransactionDate);
    cells[C::CustomerColumn] = Q(order.CustomerName);
    cells[C::AmountColumn] = order.Amount;
    cells[C::CustomerIdColumn] = Q(order.CustomerId);
    cells[C::CustomerMessageIdColumn] = Q(order.CustomerMessageId);
    cells[C::CustomerMessageColumn] = Q(order.CustomerMessageName);
    cells[C::WorkOrderNumberColumn] = Q(order.RefNumber);
    cells[C::SubtotalColumn] = Money(order.Subtotal);
    cells[C::SalesTaxTotalColumn] = Money(order.SalesTaxTotal);
    cells[C::TotalColumn] = Money(static_cast<std::int64_t>(order.Subtotal) + order.SalesTaxTotal);
    cells[C::FullyInvoicedColumn] = order.IsFullyInvoiced;
    cells[C::ManuallyClosedColumn] = order.IsManuallyClosed;
    cells[C::ToBePrintedColumn] = order.IsToBePrinted;
    cells[C::MemoColumn] = Q(order.Memo);
    cells[C::PONumberColumn] = Q(order.PONumber);
    cells[C::SalesRepIdColumn] = Q(order.SalesRepId);
    cells[C::SalesRepColumn] = Q(order.SalesRepName);
    cells[C::ShipDateColumn] = DateCell(order.ShipDate);
    cells[C::TaxItemIdColumn] = Q(order.TaxItemId);
    cells[C::TaxItemColumn] = Q(order.TaxItemName);
    cells[C::TermsIdColumn] = Q(order.TermsId);
    cells[C::TermsColumn] = Q(order.TermsName);
    cells[C::WorkOrderIdColumn] = Q(order.TxnId());
    TibqAddress billing;
    try {
        billing.SetAggregate(order.BillingAddress);
    } catch (const Exception&) {
        billing = TibqAddress();
    }
    cells[C::BillingAddress1Column] = Q(billing.Line2);
    cells[C::BillingAddress2Column] = Q(billing.Line3);
    cells[C::BillingCityColumn] = Q(billing.City);
    cells[C::BillingStateColumn] = Q(billing.State);
    cells[C::BillingCountryColumn] = Q(billing.Country);
    return cells;
}

} // namespace

class TWorkOrderRowsModel : public TRowListModel<std::vector<QVariant>> {
public:
    explicit TWorkOrderRowsModel(QObject* parent) : TRowListModel(Captions(), parent) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const QVariant& cell = RowAt(index)[static_cast<std::size_t>(index.column())];
        if (role == Qt::DisplayRole && (index.column() == C::SubtotalColumn ||
                                        index.column() == C::SalesTaxTotalColumn || index.column() == C::TotalColumn))
            return MoneyText(cell.toDouble());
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

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kHeaderImage, 32,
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
    if (TGridServices* grids = ApplicationData ? ApplicationData->GetGridServices() : nullptr)
        grids->PaintGridWatermark(view_, kWatermarkImage);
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
