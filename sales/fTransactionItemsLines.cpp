// The line-item frame's rows as plain lines, loaded and handed out, and the
// totals the header computes tax and balance from.
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/LineItemModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/Cents.h"
#include "sales/core/LineTaxCodes.h"
#include "sales/core/uQBLists.h"
#include "sales/fTransactionItems.h"
#include "scheduling/DeskAccounting.h"

namespace torvane {

namespace {

using M = TLineItemModel;

} // namespace

// The kind decides which optional fields are copied: price levels and markups are written only
// where LineFieldsOf says that kind of document has them. The other columns are filled for each
// line.
void TTransactionItemsFrame::LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind kind) {
    const TLineFields fields = LineFieldsOf(kind);
    const int count = static_cast<int>(lines.size());
    {
        // Scopes end in reverse order, so the held model changes are released before the view's
        // updates come back on.
        TUpdatesOffScope updatesOff(view_);
        // Going through zero rows drops the cells of the previous document; otherwise columns
        // skipped below could keep old values. Three lines then give 11 rows, with rows 3 to 10
        // left blank for typing.
        model_->SetRowCount(0);
        model_->SetRowCount(count + kEmptyRows);
        // The lines are told to the grid and the header as one change.
        const TLineItemChangesScope hold(*model_);
        for (int at = 0; at < count; ++at) {
            const TTransactionLine& line = lines[static_cast<std::size_t>(at)];
            model_->SetText(at, M::ItemIdColumn, line.ItemId);
            model_->SetText(at, M::ItemNameColumn, line.ItemName);
            model_->SetText(at, M::GroupIdColumn, line.GroupId);
            model_->SetText(at, M::GroupNameColumn, line.GroupName);
            model_->SetText(at, M::DescriptionColumn, line.Description);
            // A line without a quantity is stored as 0, so the cell alone can't tell the two
            // apart; the quantifiable flag set below decides whether Lines() hands the number out.
            model_->SetCell(at, M::QuantityColumn, line.Quantity.value_or(0.0));
            TLineAmounts amounts;
            amounts.Rate = line.Rate;
            amounts.RatePercent = line.RatePercent;
            amounts.Amount = line.Amount;
            // A percent of 10 makes this a percentage row, while 0 leaves it a row with a money
            // rate.
            amounts.IsPercent = line.RatePercent != 0;
            model_->SetAmounts(at, amounts);
            if (fields.PriceLevels) {
                model_->SetText(at, M::PriceLevelIdColumn, line.PriceLevelId);
                model_->SetText(at, M::PriceLevelNameColumn, line.PriceLevelName);
            }
            model_->SetText(at, M::ClassIdColumn, line.ClassId);
            model_->SetText(at, M::ClassNameColumn, line.ClassName);
            model_->SetText(at, M::TaxCodeIdColumn, line.TaxCodeId);
            // Both tax-code id columns start from the same value; Lines() and GetTaxableSubtotal()
            // read only TaxCodeIdColumn.
            model_->SetText(at, M::ItemTaxCodeIdColumn, line.TaxCodeId);
            model_->SetText(at, M::TaxCodeNameColumn, line.TaxCodeName);
            model_->SetCell(at, M::QuantifiableColumn, IsQuantifiableId(line.ItemId));
            if (fields.Markups) {
                model_->SetCell(at, M::MarkupColumn, line.MarkupRate);
                model_->SetCell(at, M::MarkupPercentColumn, line.MarkupRatePercent);
            }
        }
    }
    // Focus moves only after the block has closed, when the rows are complete and updates are on
    // again.
    view_->FocusFirstDataRow();
}

std::vector<TTransactionLine> TTransactionItemsFrame::Lines() const {
    std::vector<TTransactionLine> lines;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (!model_->HasItem(row))
            continue;
        TTransactionLine& line = lines.emplace_back();
        line.ItemId = model_->Text(row, M::ItemIdColumn);
        line.ItemName = model_->Text(row, M::ItemNameColumn);
        line.GroupId = model_->Text(row, M::GroupIdColumn);
        line.GroupName = model_->Text(row, M::GroupNameColumn);
        line.Description = model_->Text(row, M::DescriptionColumn);
        // A row not known to be uncounted sends its quantity.
        const QVariant& quantifiable = model_->Cell(row, M::QuantifiableColumn);
        // Only an explicit false leaves Quantity unset, which keeps an uncounted line distinct
        // from one with quantity 0.
        if (quantifiable.isNull() || quantifiable.toBool())
            line.Quantity = model_->Number(row, M::QuantityColumn);
        line.Rate = model_->Money(row, M::RateColumn);
        // With a null cell RatePercent keeps its default.
        if (!model_->IsNull(row, M::RatePercentColumn))
            line.RatePercent = model_->Number(row, M::RatePercentColumn);
        line.Amount = model_->Money(row, M::AmountColumn);
        line.PriceLevelId = model_->Text(row, M::PriceLevelIdColumn);
        line.PriceLevelName = model_->Text(row, M::PriceLevelNameColumn);
        line.ClassId = model_->Text(row, M::ClassIdColumn);
        line.ClassName = model_->Text(row, M::ClassNameColumn);
        line.TaxCodeId = model_->Text(row, M::TaxCodeIdColumn);
        line.TaxCodeName = model_->Text(row, M::TaxCodeNameColumn);
        line.MarkupRate = model_->Number(row, M::MarkupColumn);
        line.MarkupRatePercent = model_->Number(row, M::MarkupPercentColumn);
    }
    return lines;
}

// Adds the amount of each row without testing for an item, unlike the taxable subtotal and the
// count.
Currency TTransactionItemsFrame::GetSubtotal() const {
    Currency total;
    for (int row = 0; row < model_->rowCount(); ++row)
        total.Value += model_->Money(row, M::AmountColumn).Value;
    return total;
}

// Without an accounting session there are no codes to judge by, so each row with an item counts as
// taxable. Rows of 100 taxable and 50 untaxed give 100 with a session and 150 without.
Currency TTransactionItemsFrame::GetTaxableSubtotal() {
    TAccountingSession* accounting = DeskAccounting();
    const TQBSalesTaxCodeList* codes = nullptr;
    if (accounting) {
        // A stale list is read before use, which is why this total, unlike GetSubtotal(), isn't
        // const and may take time.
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

// Uses the same test as Lines(), so the count matches the number of lines handed out.
int TTransactionItemsFrame::GetItemCount() const {
    int count = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        count += model_->HasItem(row) ? 1 : 0;
    return count;
}

} // namespace torvane
