// The line-item frame's stock check and barcode scans.
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "sales/LineItemModel.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/LineItemKinds.h"
#include "sales/core/StockShortage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/fTransactionItems.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

using M = TLineItemModel;

// OnHandWarningOn reads this key and CheckItemStock writes it, so both must use the same name.
constexpr const char* kOnHandWarningSetting = "OnHandWarning";

// An unset value counts as on, but with no settings object at all the warning is off.
bool OnHandWarningOn() {
    TkbxSettings* settings = ApplicationSettings();
    return settings && settings->ReadBool(kOnHandWarningSetting, true);
}

} // namespace

// --- stock ----------------------------------------------------------------------------

TQBInventoryItem* TTransactionItemsFrame::StockItem(const std::string& itemId) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting || itemId.empty())
        return nullptr;
    TQBConnection& connection = accounting->GetQBConnection();
    // The live read is a qbXML 4.1 request; an older package has no stock
    // check rather than an error on every line.
    if (!connection.SupportsQBXML41())
        return nullptr;
    // An item already read is served from stockItems_, so its quantities stay as they were at that
    // first read.
    const std::int32_t known = stockItems_->IndexOfListID(itemId);
    if (known >= 0)
        return stockItems_->GetItem(known);
    // Reading into a local first keeps an unknown item from leaving an empty entry in stockItems_.
    // Such an id isn't remembered, so the next check asks the package again.
    TQBInventoryItem read;
    read.Connection = &connection;
    read.RefreshByListID(itemId);
    // The package has no such item: nothing to check.
    if (read.ListID.empty())
        return nullptr;
    // The list owns the entry; callers only borrow the returned pointer and must not delete it.
    TQBInventoryItem* kept = stockItems_->AddItem();
    *kept = read;
    return kept;
}

// The group and settings tests come first because StockItem may have to query the package.
void TTransactionItemsFrame::CheckStock(const std::string& itemId, int row, std::optional<double> quantity) {
    if (const TQBInventoryItem* cached = CachedItem(itemId); cached && IsGroupKind(cached->Kind))
        return;
    if (suppressStockWarning_ || !OnHandWarningOn())
        return;
    if (const TQBInventoryItem* item = StockItem(itemId))
        CheckItemStock(*item, row, quantity);
}

void TTransactionItemsFrame::CheckItemStock(const TQBInventoryItem& item, int row, std::optional<double> quantity) {
    // The kind is tested here on the item passed in, whereas CheckStock looks at the cached one.
    if (IsGroupKind(item.Kind) || !IsStockKind(item.Kind) || !OnHandWarningOn() || suppressStockWarning_)
        return;
    // Must be settled before the shortage test, which needs the actual row to apply the quantity
    // to.
    if (row < 0)
        row = FocusedRow();
    std::vector<TStockLine> lines;
    lines.reserve(static_cast<std::size_t>(model_->rowCount()));
    // Blank rows are included on purpose: an entry's index has to equal its grid row, or `row`
    // would point at the wrong line.
    for (int at = 0; at < model_->rowCount(); ++at)
        lines.push_back({model_->Text(at, M::ItemIdColumn), model_->Number(at, M::QuantityColumn)});
    // The quantity lets an entry be checked before it is stored. With cells of 2 and 3 and a 6
    // being entered in the second, the lines still say 2 and 3 while `quantity` carries the 6.
    const auto shortage =
        FindStockShortage(item.ListID, item.QuantityOnHand, item.QuantityOnSalesOrder, lines, row, quantity);
    if (!shortage)
        return;
    TTaskDialogOptions options;
    options.Name = "OnHandDialog";
    options.Title = "Warning";
    options.MainIcon = TTaskDialogIcon::Warning;
    options.MainInstruction = "Insufficient Inventory";
    options.Content = StockShortageContent(*shortage, item.GetDisplayName());
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.Buttons = {{"Continue", "Please review and adjust quantities on the current invoice.", mrOk, true}};
    options.ExpandedText = StockShortageDetails(*shortage);
    options.VerificationText = "Do not display this prompt again.";
    TTaskDialog dialog(options, this);
    // The result isn't used: the dialog informs, and the rows stay as entered.
    dialog.Execute();
    if (TkbxSettings* settings = AppSettings()) {
        // Written on each closing: a ticked box stores false, an unticked one true.
        settings->WriteBool(kOnHandWarningSetting, !dialog.VerificationChecked());
        CommitAppSettings();
    }
}

// --- scans ------------------------------------------------------------------------------

void TTransactionItemsFrame::SetScannerTickSource(TScannerBurst::TTickSource tick) {
    // The whole burst object is replaced, so keys gathered so far are dropped.
    scanner_ = TScannerBurst(std::move(tick));
}

bool TTransactionItemsFrame::TrackScannerKey(int keyCode) {
    const std::optional<std::string> code = scanner_.TrackKey(keyCode);
    if (!code)
        return false;
    // True is returned even if the scan picks nothing, for example in a read-only frame, because
    // the key still belonged to a scan.
    ScanUpc(*code);
    return true;
}

// The code is first compared with item names, ignoring ASCII case, and only then looked up as a
// UPC that maps to an item id. An item already on a row gains one in quantity; otherwise it takes
// the focused row.
void TTransactionItemsFrame::ScanUpc(const std::string& code) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting || readOnly_)
        return;
    TQBInventoryItemList& items = *accounting->GetInventoryItems();
    const TQBInventoryItem* item = nullptr;
    for (std::int32_t at = 0; at < items.GetCount() && !item; ++at)
        if (SameTextAscii(items.GetItem(at)->Name, code))
            item = items.GetItem(at);
    if (!item) {
        // Without SchedulingData the id stays empty and the user gets the same message as for an
        // unknown UPC.
        const std::string itemId = SchedulingData ? SchedulingData->GetUpcQBProduct(code) : std::string();
        if (itemId.empty()) {
            MessageDlg("The scanned UPC was not found in QuickBooks. Please select the item manually from the drop "
                       "down.",
                       TMsgDlgType::mtWarning, tcbOk, this);
            return;
        }
        const std::int32_t at = items.IndexOfListID(itemId);
        if (at < 0)
            return;
        item = items.GetItem(at);
    }
    const std::string itemId = item->ListID;
    const int existing = RowOfItem(itemId);
    if (existing >= 0) {
        // The quantity is stored first because the amount is worked out from the cell: a row at 2
        // becomes 3, and its amount is computed from 3.
        model_->SetCell(existing, M::QuantityColumn, model_->Number(existing, M::QuantityColumn) + 1);
        model_->SetMoney(
            existing, M::AmountColumn,
            AmountFromRate(model_->Number(existing, M::QuantityColumn), model_->Money(existing, M::RateColumn)));
        // Only a row the user was starting is cleared; a line of its own stays.
        const int focused = FocusedRow();
        if (focused != existing && !model_->HasItem(focused))
            ClearFocusedRow();
        // Percentage rows depend on the money line above, so they are recomputed once the amount
        // has changed.
        model_->RecalcPercentRows();
        CheckStock(itemId, existing);
        return;
    }
    PickItem(*item);
    // The row is noted before the focus moves on, so the stock check below looks at the row just
    // filled. The empty row must exist before FocusCell goes to row + 1, where the next scan can
    // land.
    const int row = FocusedRow();
    EnsureEmptyRowBelow(row);
    FocusCell(row + 1, M::ItemNameColumn);
    CheckStock(itemId, row);
}

} // namespace torvane
