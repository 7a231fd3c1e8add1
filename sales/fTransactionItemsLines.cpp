// The line-item frame and the kit's documents: loading and saving the lines,
// and the totals the header computes tax and balance from.
#include <cstdio>

#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/LineItemModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/Cents.h"
#include "sales/core/LineTaxCodes.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBLists.h"
#include "sales/fTransactionItems.h"
#include "scheduling/DeskAccounting.h"

namespace torvane {

namespace {

using M = TLineItemModel;

std::string QuantityEntry(int line) { return "Items[" + std::to_string(line) + "].Quantity"; }

} // namespace

void TTransactionItemsFrame::LoadFromSalesOrder(TibqSalesOrder& order) { LoadLines(order, true, false); }
void TTransactionItemsFrame::LoadFromInvoice(TibqInvoice& invoice) { LoadLines(invoice, true, false); }
void TTransactionItemsFrame::LoadFromEstimate(TibqEstimate& estimate) { LoadLines(estimate, false, true); }

void TTransactionItemsFrame::LoadLines(TibqSalesTxn& txn, bool priceLevels, bool markups) {
    {
        TUpdatesOffScope updatesOff(view_);
        model_->SetRowCount(0);
        model_->SetRowCount(txn.ItemCount() + kEmptyRows);
        // The lines are told to the grid and the header as one change.
        const TLineItemChangesScope hold(*model_);
        for (int at = 0; at < txn.ItemCount(); ++at) {
            const TibqTxnLine& line = txn.Item(at);
            model_->SetText(at, M::ItemIdColumn, line.ItemId);
            model_->SetText(at, M::ItemNameColumn, line.ItemName);
            model_->SetText(at, M::GroupIdColumn, line.ItemGroupId);
            model_->SetText(at, M::GroupNameColumn, line.ItemGroupName);
            model_->SetText(at, M::DescriptionColumn, line.ItemDescription);
            const std::string quantity = txn.Config(QuantityEntry(at));
            const auto parsed = ParseRateText(quantity);
            model_->SetCell(at, M::QuantityColumn, parsed && !parsed->IsPercent ? parsed->Value : 0.0);
            TLineAmounts amounts;
            amounts.Rate = CurrencyOfCents(line.ItemRate);
            amounts.RatePercent = line.ItemRatePercent;
            amounts.Amount = CurrencyOfCents(line.ItemAmount);
            amounts.IsPercent = line.ItemRatePercent != 0;
            model_->SetAmounts(at, amounts);
            if (priceLevels) {
                model_->SetText(at, M::PriceLevelIdColumn, line.ItemPriceLevelId);
                model_->SetText(at, M::PriceLevelNameColumn, line.ItemPriceLevelName);
            }
            model_->SetText(at, M::ClassIdColumn, line.ItemClassId);
            model_->SetText(at, M::ClassNameColumn, line.ItemClassName);
            model_->SetText(at, M::TaxCodeIdColumn, line.ItemTaxCodeId);
            model_->SetText(at, M::ItemTaxCodeIdColumn, line.ItemTaxCodeId);
            model_->SetText(at, M::TaxCodeNameColumn, line.ItemTaxCodeName);
            model_->SetCell(at, M::QuantifiableColumn, IsQuantifiableId(line.ItemId));
            if (markups) {
                model_->SetCell(at, M::MarkupColumn, line.ItemMarkupRate);
                model_->SetCell(at, M::MarkupPercentColumn, line.ItemMarkupRatePercent);
            }
        }
    }
    view_->FocusFirstDataRow();
}

void TTransactionItemsFrame::SaveToSalesOrder(TibqSalesOrder& order) { SaveLines(order, true, false); }
void TTransactionItemsFrame::SaveToInvoice(TibqInvoice& invoice) { SaveLines(invoice, true, false); }
void TTransactionItemsFrame::SaveToEstimate(TibqEstimate& estimate) { SaveLines(estimate, false, true); }

void TTransactionItemsFrame::SaveLines(TibqSalesTxn& txn, bool priceLevels, bool markups) {
    TAccountingSession* accounting = DeskAccounting();
    const bool withPriceLevels = priceLevels && accounting && accounting->GetQBConnection().SupportsQBXML41();
    if (withPriceLevels)
        txn.QBXMLVersion = "4.1";
    txn.SetItemCount(GetItemCount());
    int next = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (!model_->HasItem(row))
            continue;
        // Each line is written whole, so nothing of the line that held
        // this place before stays behind.
        TibqTxnLine& line = txn.Item(next);
        line = TibqTxnLine{};
        line.ItemId = model_->Text(row, M::ItemIdColumn);
        line.ItemGroupId = model_->Text(row, M::GroupIdColumn);
        line.ItemGroupName = model_->Text(row, M::GroupNameColumn);
        line.ItemDescription = model_->Text(row, M::DescriptionColumn);
        const QVariant& quantifiable = model_->Cell(row, M::QuantifiableColumn);
        if (quantifiable.isNull() || quantifiable.toBool()) {
            const Currency quantity = Currency::FromDouble(model_->Number(row, M::QuantityColumn));
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ToKitCents(quantity)) / 100.0);
            txn.Config(QuantityEntry(next) + "=" + text);
        }
        line.ItemRate = ToKitCents(model_->Money(row, M::RateColumn));
        if (!model_->IsNull(row, M::RatePercentColumn) && model_->Number(row, M::RatePercentColumn) > 0)
            line.ItemRatePercent = static_cast<std::int32_t>(RoundHalfEven(model_->Number(row, M::RatePercentColumn)));
        if (withPriceLevels) {
            line.ItemPriceLevelId = model_->Text(row, M::PriceLevelIdColumn);
            line.ItemPriceLevelName = model_->Text(row, M::PriceLevelNameColumn);
        }
        if (!model_->Text(row, M::ClassNameColumn).empty()) {
            line.ItemClassId = model_->Text(row, M::ClassIdColumn);
            line.ItemClassName = model_->Text(row, M::ClassNameColumn);
        }
        line.ItemAmount = ToKitCents(model_->Money(row, M::AmountColumn));
        line.ItemTaxCodeId = model_->Text(row, M::TaxCodeIdColumn);
        if (markups) {
            line.ItemMarkupRate = static_cast<std::int32_t>(RoundHalfEven(model_->Number(row, M::MarkupColumn)));
            line.ItemMarkupRatePercent =
                static_cast<std::int32_t>(RoundHalfEven(model_->Number(row, M::MarkupPercentColumn)));
        }
        ++next;
    }
}

Currency TTransactionItemsFrame::GetSubtotal() const {
    Currency total;
    for (int row = 0; row < model_->rowCount(); ++row)
        total.Value += model_->Money(row, M::AmountColumn).Value;
    return total;
}

Currency TTransactionItemsFrame::GetTaxableSubtotal() {
    TAccountingSession* accounting = DeskAccounting();
    const TQBSalesTaxCodeList* codes = nullptr;
    if (accounting) {
        if (!accounting->GetSalesTaxCodes()->IsFresh())
            accounting->PopulateSalesTaxCodes();
        codes = accounting->GetSalesTaxCodes();
    }
    Currency total;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->HasItem(row) && (!codes || IsTaxableCode(*codes, model_->Text(row, M::TaxCodeIdColumn))))
            total.Value += model_->Money(row, M::AmountColumn).Value;
    return total;
}

int TTransactionItemsFrame::GetItemCount() const {
    int count = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        count += model_->HasItem(row) ? 1 : 0;
    return count;
}

} // namespace torvane
