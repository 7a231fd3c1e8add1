/*
 * Runs the grid in which the line items of a sales document are entered, priced, taxed and
 * classed. Typed text goes through EnterCell, which has ValidateEntry accept it before the model
 * changes; items picked from the drop-down go through ChooseItem, and both ways meet in FillRow,
 * which copies an item into a row. The model holds the rows, including hidden columns with ids,
 * rates and tax codes that the later steps read back. Items, classes and tax codes come from the
 * accounting session's cached lists, several paths re-reading them first when they are stale, and
 * without a session those steps leave the rows alone. Percentage rows depend on rows above them,
 * so changes to rows end with RecalcPercentRows.
 */
#include "fTransactionItems.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "app/kit/ProgressNotice.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/UpdatesOffScope.h"
#include "platform/SysUtils.h"
#include "sales/InventoryItemLoading.h"
#include "sales/LineItemDelegate.h"
#include "sales/LineItemModel.h"
#include "sales/LineItemView.h"
#include "sales/ListSelectFrame.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/LineItemKinds.h"
#include "sales/core/LineTaxCodes.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/fClassSelect.h"
#include "sales/fInventorySelect.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

using M = TLineItemModel;

// Read with -1 as the default, so a missing value means the notice still shows; ticking the
// dialog's box stores 1, and any value other than -1 keeps the notice away.
constexpr const char* kShowTaxCodeChangedSetting = "ShowTaxCodeChangedDialog";

// The clock handed to the scanner. A steady clock never runs backwards, so the difference between
// two readings holds even when the system time is changed.
std::uint64_t SteadyMilliseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The cached sales tax codes, re-read first when stale.
TQBSalesTaxCodeList* FreshTaxCodes(TAccountingSession& accounting) {
    TQBSalesTaxCodeList* codes = accounting.GetSalesTaxCodes();
    if (!codes->IsFresh())
        accounting.PopulateSalesTaxCodes();
    // The list is asked for again after the read instead of reusing the pointer from before it.
    return accounting.GetSalesTaxCodes();
}

// The shown columns' widths in characters of the grid's font; none is
// narrower than its caption. The description takes the width left over, so
// the last column stays in sight at any font size.
struct TColumnWidth {
    int Column;
    int Characters;
};
// The description is absent from this table because FitLineColumns lets it stretch; a width given
// here would have no effect on it.
constexpr TColumnWidth kColumnWidths[] = {{M::QuantityColumn, 8},   {M::ItemNameColumn, 26},
                                          {M::ClassNameColumn, 14}, {M::DisplayRateColumn, 10},
                                          {M::AmountColumn, 11},    {M::TaxCodeNameColumn, 8}};

// Works from the font, not from fixed pixels: with an average character of 7 pixels the quantity
// column gets 8 * 7 = 56 pixels, or the header's own size hint when that is larger.
void FitLineColumns(QTreeView& view) {
    QHeaderView* header = view.header();
    const int character = view.fontMetrics().averageCharWidth();
    for (const auto& [column, characters] : kColumnWidths)
        header->resizeSection(column, std::max(characters * character, header->sectionSizeHint(column)));
    // The last section must not stretch too, or it would share the leftover width that is meant
    // for the description.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(M::DescriptionColumn, QHeaderView::Stretch);
}

// Logs a picker's fill as the method-call log names the program's loads.
void LogFill(const char* name, std::chrono::steady_clock::time_point started) {
    std::string base;
    GetExeBaseName(base);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The logged name is the program's base name, a colon and the given name; the elapsed time is
    // cut to whole milliseconds.
    LogAppMethodCall(base + ":" + name, 0, static_cast<std::int32_t>(elapsed.count()));
}

} // namespace

// The model, view, delegate and pickers are children of the frame, so Qt deletes them with it; the
// stock item list is no child and is held by a unique pointer.
TTransactionItemsFrame::TTransactionItemsFrame(QWidget* owner)
    : TBasePage(owner), model_(new TLineItemModel(this)), view_(new TLineItemView(this)),
      delegate_(new TLineItemDelegate(this)), inventorySelect_(new TInventorySelectPage(this)),
      taxCodeSelect_(new TTaxCodeSelectFrame(this)), classSelect_(new TClassSelectPage(this)),
      stockItems_(std::make_unique<TQBInventoryItemList>()), scanner_(SteadyMilliseconds) {
    setObjectName(QStringLiteral("TransactionItemsFrame"));
    view_->setObjectName(QStringLiteral("ItemView"));
    // The pickers only show as the drop-downs of their cells.
    for (QWidget* picker : std::initializer_list<QWidget*>{inventorySelect_, taxCodeSelect_, classSelect_})
        picker->hide();
    // The model has to be in place before the header calls below, since a header has no sections
    // to hide or size until its view has a model with columns.
    view_->SetSourceModel(model_);
    SetupGridView(view_, true);
    view_->SetIncSearch(false);
    view_->SetCustomizing(false);
    view_->setSortingEnabled(false);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAlternatingRowColors(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    ApplyEditTriggers();
    view_->setTabKeyNavigation(true);
    view_->setItemDelegate(delegate_);
    // These columns stay in the model as working data: FillRow, the tax code steps and the pickers
    // read the ids, rates and flags from them. Hiding them takes them out of sight, not out of
    // use.
    for (int column : {M::ItemIdColumn, M::GroupIdColumn, M::GroupNameColumn, M::ClassIdColumn, M::RateColumn,
                       M::RatePercentColumn, M::PriceLevelIdColumn, M::PriceLevelNameColumn, M::TaxCodeIdColumn,
                       M::QuantifiableColumn, M::MarkupColumn, M::MarkupPercentColumn, M::ItemTaxCodeIdColumn})
        view_->header()->setSectionHidden(column, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    model_->SetRowCount(kEmptyRows);

    // The Class column only for a company that has classes.
    bool hasClasses = false;
    if (TAccountingSession* accounting = DeskAccounting()) {
        stockItems_->SetConnection(&accounting->GetQBConnection());
        if (!accounting->GetClasses()->IsFresh())
            accounting->PopulateClasses();
        hasClasses = accounting->GetClasses()->GetCount() > 0;
    }
    // Without an accounting session hasClasses stays false, so the column is hidden in that case
    // as well.
    view_->header()->setSectionHidden(M::ClassNameColumn, !hasClasses);
    FitLineColumns(*view_);
}

// Defined here because destroying a unique pointer needs the complete type it holds, and this
// source includes those types.
TTransactionItemsFrame::~TTransactionItemsFrame() = default;

// --- state ---------------------------------------------------------------------------

void TTransactionItemsFrame::SetReadOnly(bool readOnly) {
    // The flag is kept besides the model's and the view's own state because EnterCell tests it and
    // then ignores the entry. The triggers are applied last, after the switch of editing has reset
    // them.
    readOnly_ = readOnly;
    model_->SetReadOnly(readOnly);
    view_->SetAllowEditing(!readOnly);
    ApplyEditTriggers();
}

void TTransactionItemsFrame::ApplyEditTriggers() {
    // The grid's own triggers are reset whenever editing is switched; a key
    // typed on a cell, or the cursor reaching it, starts its edit as well.
    if (view_->AllowEditing())
        view_->setEditTriggers(view_->editTriggers() | QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::CurrentChanged);
}

// The view's index is mapped back to the model's, so the row can be used with model_ directly. The
// answer is -1 when no cell is current, which PickItem takes as a request to find a free row.
int TTransactionItemsFrame::FocusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? view_->MapToSource(current).row() : -1;
}

void TTransactionItemsFrame::FocusCell(int row, int column) {
    // A cell the view does not show maps to an invalid index, and then the cursor stays where it
    // was.
    const QModelIndex index = view_->MapFromSource(model_->index(row, column));
    if (index.isValid())
        view_->setCurrentIndex(index);
}

// Looks only in the list as it stands and never triggers a read, so it is cheap enough for checks
// on single cells. Null means no session, a blank id or an id the list lacks. The item stays the
// list's property.
TQBInventoryItem* TTransactionItemsFrame::CachedItem(const std::string& itemId) const {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting || itemId.empty())
        return nullptr;
    TQBInventoryItemList* items = accounting->GetInventoryItems();
    const std::int32_t at = items->IndexOfListID(itemId);
    return at < 0 ? nullptr : items->GetItem(at);
}

// An item that cannot be found is not treated as an inventory part, so ValidateEntry then accepts
// a percentage for its row.
bool TTransactionItemsFrame::IsInventoryPartRow(int row) const {
    const TQBInventoryItem* item = CachedItem(model_->Text(row, M::ItemIdColumn));
    return item && IsInventoryPartKind(item->Kind);
}

// The default is the reverse of IsInventoryPartRow: an unknown item counts as quantifiable, and
// only a known item of another kind is excluded.
bool TTransactionItemsFrame::IsQuantifiableId(const std::string& itemId) const {
    const TQBInventoryItem* item = CachedItem(itemId);
    return !item || IsQuantifiableKind(item->Kind);
}

// Answers the first matching row when an item stands on several, and -1 when it stands on none;
// the ids are compared without regard to ASCII case.
int TTransactionItemsFrame::RowOfItem(const std::string& itemId) const {
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->HasItem(row) && SameTextAscii(model_->Text(row, M::ItemIdColumn), itemId))
            return row;
    return -1;
}

// Guarantees that a row exists below the given one, not that it is blank. With 10 rows, row 9 is
// the last, so the count becomes 11 and row 10 appears; for row 8 nothing changes.
void TTransactionItemsFrame::EnsureEmptyRowBelow(int row) {
    if (row >= model_->rowCount() - 1)
        model_->SetRowCount(row + 2);
}

// --- entries ---------------------------------------------------------------------------

std::optional<std::string> TTransactionItemsFrame::ValidateEntry(int row, int column, const QString& text) const {
    // An empty result means the entry is accepted, otherwise it holds the message for the user.
    // EnterCell dereferences parsed numbers without a test of its own, so each numeric column must
    // refuse here whatever ParseRateText cannot read.
    const std::string entry = S(text);
    switch (column) {
    case M::DisplayRateColumn: {
        const auto rate = ParseRateText(entry);
        if (!rate)
            return "\"" + entry + "\" is not a valid rate.";
        // Whether a percentage is allowed depends on the item already in the row, so the same text
        // can pass on one line and be refused on another.
        if (rate->IsPercent && IsInventoryPartRow(row))
            return "You cannot use a percentage with inventory items.";
        return std::nullopt;
    }
    case M::QuantityColumn:
    case M::AmountColumn:
        // Either is a plain number or blank (0).
        if (const auto value = ParseRateText(entry); !value || value->IsPercent)
            return "\"" + entry + "\" is not a valid number.";
        return std::nullopt;
    case M::ItemNameColumn: {
        // A line that holds an item shows that item's name: a typed name of
        // no item (or of several) is refused there, never shown over the
        // item the line keeps. A line without an item may hold text.
        const std::string typed = Trim(entry);
        // Text equal to the name shown passes without a lookup, so leaving the cell unchanged is
        // accepted even if the item is no longer in the list or its name is ambiguous.
        if (!model_->HasItem(row) || typed.empty() || typed == Trim(model_->Text(row, M::ItemNameColumn)))
            return std::nullopt;
        // Starts at 0 because ItemNamed leaves it untouched when it returns early. A value above 1
        // afterwards picks the message about several items.
        int sharing = 0;
        if (ItemNamed(text, &sharing))
            return std::nullopt;
        return (sharing > 1 ? "Several items are named \"" : "No item is named \"") + typed +
               "\": choose one from the list.";
    }
    default:
        return std::nullopt;
    }
}

// Returns the refusal text, or nothing when the entry was taken or there was nothing to do. A
// read-only frame or a row outside the model falls into the second case, so an empty result does
// not prove that a cell changed.
std::optional<std::string> TTransactionItemsFrame::EnterCell(int row, int column, const QString& text) {
    if (readOnly_ || row < 0 || row >= model_->rowCount())
        return std::nullopt;
    // Runs before any cell is written, so a refused entry leaves the line exactly as it was.
    if (auto refused = ValidateEntry(row, column, text))
        return refused;
    const std::string entry = S(text);
    switch (column) {
    case M::QuantityColumn: {
        const double quantity = ParseRateText(entry)->Value;
        model_->SetCell(row, M::QuantityColumn, quantity);
        // The amount is derived again from the stored rate, not from the rate text on display. On
        // a percentage row the recalculation at the end has the last word.
        model_->SetMoney(row, M::AmountColumn, AmountFromRate(quantity, model_->Money(row, M::RateColumn)));
        if (model_->HasItem(row))
            CheckStock(model_->Text(row, M::ItemIdColumn), row, quantity);
        break;
    }
    case M::DisplayRateColumn: {
        TLineAmounts line = model_->Amounts(row);
        // The rate is stored into a copy of the line's amounts and written back as a whole, so the
        // rate, the percentage and its flag stay in step; the amount follows from them afterwards.
        StoreRate(line, *ParseRateText(entry));
        model_->SetAmounts(row, line);
        UpdateAmountFromRate(row);
        break;
    }
    case M::AmountColumn: {
        TLineAmounts line = model_->Amounts(row);
        ApplyEnteredAmount(line, Currency::FromDouble(ParseRateText(entry)->Value));
        model_->SetAmounts(row, line);
        break;
    }
    case M::ItemNameColumn:
        if (text.trimmed().isEmpty()) {
            // Blanking the name gives up the whole line, including its quantity and amount, not
            // just the name cell.
            model_->ClearRow(row);
        } else if (const TQBInventoryItem* item = ItemNamed(text)) {
            // A typed item name fills the line as picking the item would.
            const std::string itemId = item->ListID;
            FillRow(row, *item);
            EnsureEmptyRowBelow(row);
            CheckStock(itemId, row);
        } else if (!model_->HasItem(row)) {
            // Reached for free text on a line without an item. The item id stays blank, so HasItem
            // remains false and the line gets no item tax code or stock check.
            model_->SetCell(row, M::ItemNameColumn, text);
        }
        break;
    case M::DescriptionColumn:
        model_->SetCell(row, M::DescriptionColumn, text);
        break;
    default:
        return std::nullopt;
    }
    // Any accepted entry can change an amount that a percentage row further down is based on, so
    // the recalculation covers all the cases above and not just the amount column.
    model_->RecalcPercentRows();
    return std::nullopt;
}

// A full name wins at once, while a bare name counts only if it is unique: with "Front:Kit" and
// "Rear:Kit" in the list, typing "rear:kit" finds the second, but "kit" gives null and sets
// sharing to 2.
const TQBInventoryItem* TTransactionItemsFrame::ItemNamed(const QString& typed, int* sharing) const {
    TAccountingSession* accounting = DeskAccounting();
    const QString name = typed.trimmed();
    if (!accounting || name.isEmpty())
        return nullptr;
    const auto same = [&name](const std::string& text) { return Q(text).compare(name, Qt::CaseInsensitive) == 0; };
    // The list as the drop-down shows it: filled when it is not fresh.
    if (!accounting->GetInventoryItems()->IsFresh())
        accounting->PopulateInventoryItems();
    // The full name ("Head Units:DDX-7700") first, then the item's own name
    // when only one item has it.
    TQBInventoryItemList* items = accounting->GetInventoryItems();
    const TQBInventoryItem* byName = nullptr;
    int named = 0;
    for (std::int32_t at = 0; at < items->GetCount(); ++at) {
        const TQBInventoryItem* item = items->GetItem(at);
        if (same(item->GetDisplayName()))
            return item;
        if (same(item->Name)) {
            byName = item;
            ++named;
        }
    }
    if (sharing)
        *sharing = named;
    return named == 1 ? byName : nullptr;
}

void TTransactionItemsFrame::UpdateAmountFromRate(int row) {
    // A percentage row's amount comes with the recalculation that follows.
    if (model_->IsPercentRow(row))
        return;
    model_->SetMoney(row, M::AmountColumn,
                     AmountFromRate(model_->Number(row, M::QuantityColumn), model_->Money(row, M::RateColumn)));
}

void TTransactionItemsFrame::ClearFocusedRow() { model_->ClearRow(FocusedRow()); }

// --- items -----------------------------------------------------------------------------

void TTransactionItemsFrame::PrepareItemDropDown(int row) {
    // Two ways to fill the picker: a fresh list is shown at once by ShowItemsFor, while a stale
    // one is requested from the loader and ItemsArrived completes the opening later.
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    // A search left from the last opening could otherwise hide the item that is about to be
    // selected.
    inventorySelect_->InventoryTreeList()->ClearSearch();
    if (accounting->GetInventoryItems()->IsFresh()) {
        itemsNotice_.reset();
        ShowItemsFor(row);
        return;
    }
    // The picker opens at once and says what it waits for.
    itemsRow_ = row;
    // Opening the picker again during a read keeps the notice already there; just the remembered
    // row moves, so the selection follows the latest opening.
    if (!itemsNotice_) {
        itemsNotice_ = std::make_unique<TProgressNotice>(inventorySelect_->InventoryTreeList(),
                                                         QStringLiteral("Reading items..."));
        // An empty list without a word would look like a company without
        // items; the busy bar only comes if the read takes long.
        itemsNotice_->ShowTextNow();
    }
    TInventoryItemLoader& loader = TInventoryItemLoader::Instance();
    // This runs at every opening with a stale list. The unique connection keeps repeated openings
    // from stacking up handlers, and connecting before EnsureLoaded means the outcome cannot slip
    // by unheard.
    connect(&loader, &TInventoryItemLoader::Loaded, this, &TTransactionItemsFrame::ItemsArrived, Qt::UniqueConnection);
    connect(&loader, &TInventoryItemLoader::Failed, this, &TTransactionItemsFrame::ItemsFailed, Qt::UniqueConnection);
    loader.EnsureLoaded();
}

void TTransactionItemsFrame::ItemsArrived() {
    // The picker shows the list as read now, the next time if nobody waits.
    itemsFilled_ = false;
    // The notice doubles as the sign that an opened picker is waiting. Without one the fill is put
    // off until ShowItemsFor finds itemsFilled_ false.
    if (!itemsNotice_)
        return;
    itemsNotice_.reset();
    RunGuarded([this] {
        const auto started = std::chrono::steady_clock::now();
        inventorySelect_->FillItems(TInventoryItemLoader::Instance().ItemRows());
        LogFill("InventorySelect.PopulateItems", started);
        // Set only after the fill has run through, so a fill that raises leaves it false and the
        // next opening fills the picker again.
        itemsFilled_ = true;
        SelectRowItem(itemsRow_);
    });
}

// Ends the wait but leaves itemsFilled_ alone; if the list is still stale, the next opening asks
// the loader again.
void TTransactionItemsFrame::ItemsFailed() { itemsNotice_.reset(); }

void TTransactionItemsFrame::ShowItemsFor(int row) {
    const TDisabledActiveWindow disabled;
    const TWaitScope wait;
    if (!itemsFilled_) {
        // The fill opens every node. The rows the last read on a worker
        // prepared serve while the list holds what it read.
        const auto started = std::chrono::steady_clock::now();
        // The session is used without a test because PrepareItemDropDown has already returned when
        // there is none; a new caller has to make the same check. Rows the loader cannot vouch for
        // give an empty result, and the picker then builds them itself.
        if (auto rows = TInventoryItemLoader::Instance().ItemRowsOf(*DeskAccounting()->GetInventoryItems()))
            inventorySelect_->FillItems(std::move(*rows));
        else
            inventorySelect_->PopulateItems();
        LogFill("InventorySelect.PopulateItems", started);
        itemsFilled_ = true;
    } else {
        inventorySelect_->ExpandItems();
    }
    SelectRowItem(row);
}

void TTransactionItemsFrame::SelectRowItem(int row) {
    TGridView* tree = inventorySelect_->InventoryTreeList();
    // The row may have gone while the items were read.
    if (row >= 0 && row < model_->rowCount())
        inventorySelect_->SelectItem(model_->Text(row, M::ItemIdColumn));
    tree->scrollTo(tree->currentIndex());
}

void TTransactionItemsFrame::ChooseItem(const TQBInventoryItem& item) {
    // The id is copied first because PickItem can expand a group, which may re-read the inventory
    // list that the item belongs to.
    const std::string itemId = item.ListID;
    PickItem(item);
    CheckStock(itemId, -1);
}

// Fills the focused row, replacing whatever item it holds. With no focus it takes the first row
// without an item, which may be a row holding only text.
void TTransactionItemsFrame::PickItem(const TQBInventoryItem& item) {
    int row = FocusedRow();
    if (row < 0) {
        row = 0;
        while (row < model_->rowCount() && model_->HasItem(row))
            ++row;
        // If every row holds an item, row equals the row count here: with 10 full rows it is 10,
        // and the call for row 9 raises the count to 11, so row 10 exists before it is focused and
        // filled.
        EnsureEmptyRowBelow(row - 1);
        FocusCell(row, M::ItemNameColumn);
    }
    {
        TUpdatesOffScope updatesOff(view_);
        FillRow(row, item);
        // Each pick adds one row at the end, so picking one item after another does not run out of
        // blank lines.
        model_->SetRowCount(model_->rowCount() + 1);
    }
    model_->RecalcPercentRows();
}

// Takes everything about the item into the row in an order that matters: quantity before amount,
// the item's tax code before the row's, and group expansion last. It does not recalculate
// percentage rows as a whole; the callers do that.
void TTransactionItemsFrame::FillRow(int row, const TQBInventoryItem& item) {
    if (row < 0 || row >= model_->rowCount())
        return;
    model_->SetText(row, M::ItemIdColumn, item.ListID);
    model_->SetText(row, M::ItemNameColumn, item.GetDisplayName());
    model_->SetText(row, M::DescriptionColumn, item.Description);
    // A quantity typed before the item was chosen is kept; only a zero one becomes 1.
    if (model_->Number(row, M::QuantityColumn) == 0)
        model_->SetCell(row, M::QuantityColumn, 1.0);
    TLineAmounts line = model_->Amounts(row);
    // The cast comes before the multiplication, so the product is formed in 64 bits. A Price of
    // 12999 gives the raw value 1299900.
    line.Rate = Currency::FromRaw(static_cast<std::int64_t>(item.Price) * 100);
    line.RatePercent = item.Rate;
    // Any item with a nonzero Rate makes the line a percentage line, whatever its Price says.
    line.IsPercent = item.Rate != 0;
    model_->SetAmounts(row, line);
    model_->SetCell(row, M::QuantifiableColumn, IsQuantifiableKind(item.Kind));
    if (line.IsPercent) {
        std::vector<TLineAmounts> lines;
        for (int at = 0; at <= row; ++at)
            lines.push_back(model_->Amounts(at));
        // Only the rows down to this one are offered, so the base is looked for in that range. A
        // negative answer means there is none, and the percentage is then taken of a zero amount.
        const int base = PercentBaseRow(lines, row);
        model_->SetMoney(row, M::AmountColumn,
                         PercentOf(item.Rate, base < 0 ? Currency() : model_->Money(base, M::AmountColumn)));
    } else {
        model_->SetMoney(row, M::AmountColumn, AmountFromRate(model_->Number(row, M::QuantityColumn), line.Rate));
    }
    model_->SetText(row, M::TaxCodeIdColumn, item.SalesTaxCodeId);
    // The item's own code is kept apart from the row's current code, so that ApplyRowTaxCode can
    // work the row out anew from it when the customer's code changes. It must be written before
    // that call reads it.
    model_->SetText(row, M::ItemTaxCodeIdColumn, item.SalesTaxCodeId);
    model_->SetText(row, M::TaxCodeNameColumn, item.SalesTaxCodeFullName);
    ApplyRowTaxCode(row);
    ApplyDefaultClass(row);
    // Must stay the last step: expanding a group removes this row, after which the row number
    // stands for another line.
    if (IsGroupKind(item.Kind))
        ExpandGroup(row, item);
}

void TTransactionItemsFrame::ExpandGroup(int row, const TQBInventoryItem& group) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const TWaitScope wait;
    if (!accounting->GetInventoryItems()->IsFresh())
        accounting->PopulateInventoryItems();
    const TQBInventoryGroup* found = accounting->FindInventoryGroup(group.ListID);
    // A group that cannot be found leaves its own row in the grid as FillRow wrote it.
    if (!found)
        return;
    TQBInventoryItemList& items = *accounting->GetInventoryItems();
    // A group in row 4 with three known items fills rows 5, 6 and 7; once row 4 is removed they
    // stand in rows 4, 5 and 6.
    int target = row + 1;
    for (std::int32_t at = 0; at < found->Lines.GetCount(); ++at) {
        const TQBGroupItem& groupLine = *found->Lines.GetItem(at);
        // A member missing from the item list is passed over without using up a row, so the
        // remaining lines stay together.
        const std::int32_t index = items.IndexOfListID(groupLine.ItemId);
        if (index < 0)
            continue;
        // The lines take the empty rows below the group's; a row that holds
        // anything gets a new row before it, so no line is lost.
        if (!model_->IsEmptyRow(target))
            model_->InsertEmptyRow(target);
        const TQBInventoryItem& item = *items.GetItem(index);
        FillRow(target, item);
        // Replaces the quantity that FillRow put in. For a group line of 4, FillRow has set 1 and
        // priced the line for 1, so the amount has to be worked out again for 4.
        model_->SetCell(target, M::QuantityColumn, static_cast<double>(groupLine.Quantity));
        // The line's amount follows its quantity.
        UpdateAmountFromRate(target);
        CheckStock(item.ListID, target);
        ++target;
    }
    // Removed only after the lines are in place, because an earlier removal would shift every
    // target row up by one. The percentage rows are recalculated afterwards, on the final
    // positions.
    model_->RemoveRow(row);
    model_->RecalcPercentRows();
}

// --- tax codes and classes ------------------------------------------------------------------

void TTransactionItemsFrame::PrepareTaxCodeDropDown(int row) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const TWaitScope wait;
    const bool reread = !accounting->GetSalesTaxCodes()->IsFresh();
    if (reread)
        accounting->PopulateSalesTaxCodes();
    // The picker is filled on first use and again after each re-read made here; otherwise the rows
    // it has are reused and only the selection changes.
    if (reread || !taxCodesFilled_) {
        taxCodeSelect_->Fill();
        taxCodesFilled_ = true;
        for (int column = 0; column < taxCodeSelect_->View()->header()->count(); ++column)
            taxCodeSelect_->View()->resizeColumnToContents(column);
    }
    taxCodeSelect_->SelectById(model_->Text(row, M::TaxCodeIdColumn));
}

void TTransactionItemsFrame::ChooseTaxCode(int row, const std::string& taxCodeId) {
    if (taxCodeId.empty())
        return;
    SetRowTaxCode(row, taxCodeId);
}

// The row takes the id as the list spells it together with its name, so the two always belong
// together. An id the list lacks changes nothing: in FillRow the item's own code, written just
// before, then remains.
void TTransactionItemsFrame::SetRowTaxCode(int row, const std::string& taxCodeId) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const TQBSalesTaxCodeList& codes = *accounting->GetSalesTaxCodes();
    for (std::int32_t at = 0; at < codes.GetCount(); ++at) {
        const TQBSalesTaxCode& code = *codes.GetItem(at);
        if (SameTextAscii(code.ListID, taxCodeId)) {
            model_->SetText(row, M::TaxCodeIdColumn, code.ListID);
            model_->SetText(row, M::TaxCodeNameColumn, code.Name);
            return;
        }
    }
}

// Starts from the item's code and never from the row's present one, so a code chosen by hand has
// no influence on the result. Without a customer code the item's code applies; otherwise
// LineTaxCode settles it from both.
void TTransactionItemsFrame::ApplyRowTaxCode(int row) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const std::string itemCode = model_->Text(row, M::ItemTaxCodeIdColumn);
    if (customerTaxCode_.empty()) {
        SetRowTaxCode(row, itemCode);
        return;
    }
    SetRowTaxCode(row, LineTaxCode(*FreshTaxCodes(*accounting), itemCode, customerTaxCode_));
}

void TTransactionItemsFrame::SetCustomerTaxCode(const std::string& taxCodeId) {
    bool anyItem = false;
    for (int row = 0; row < model_->rowCount() && !anyItem; ++row)
        anyItem = model_->HasItem(row);
    // The notice appears before any code changes, and only if the customer's code really differs
    // and at least one line holds an item; a difference in letter case alone does not count.
    if (!SameTextAscii(taxCodeId, customerTaxCode_) && anyItem)
        ShowTaxCodeChangedNotice();
    // Has to be stored before the loop, since ApplyRowTaxCode reads the customer's code from this
    // field. The loop runs even when the code is unchanged.
    customerTaxCode_ = taxCodeId;
    const TLineItemChangesScope hold(*model_);
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->HasItem(row))
            ApplyRowTaxCode(row);
}

void TTransactionItemsFrame::ShowTaxCodeChangedNotice() {
    TkbxSettings* settings = ApplicationSettings();
    // Without settings the choice could not be remembered, so the notice is left out altogether.
    if (!settings || settings->ReadInteger(kShowTaxCodeChangedSetting, -1) != -1)
        return;
    TTaskDialogOptions options;
    options.Name = "TaxCodeChangedDialog";
    options.Title = "Sales Tax Codes";
    options.MainIcon = TTaskDialogIcon::Information;
    options.MainInstruction = "Changing Customer Tax Codes";
    options.Content = "Switching between customers or customer tax codes may alter assigned tax codes. You should "
                      "review the assigned tax code for each item to verify that the correct code is assigned.";
    options.CommonButtons = tcbOk;
    options.VerificationText = "Do not display this message in the future";
    TTaskDialog dialog(options, this);
    dialog.Execute();
    if (dialog.VerificationChecked()) {
        settings->WriteInteger(kShowTaxCodeChangedSetting, 1);
        CommitAppSettings();
    }
}

// The class is selected before the tree is expanded, and the scroll comes last because expanding
// moves the rows.
void TTransactionItemsFrame::PrepareClassDropDown(int row) {
    classSelect_->Populate();
    TGridView* tree = classSelect_->ClassTreeList();
    classSelect_->SelectClass(model_->Text(row, M::ClassIdColumn));
    tree->expandAll();
    tree->scrollTo(tree->currentIndex());
}

// A blank or unknown id leaves the row's class as it was; this never clears one. The list is used
// as it stands, so ApplyDefaultClass refreshes it before calling.
void TTransactionItemsFrame::ChooseClass(int row, const std::string& classId) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting || classId.empty())
        return;
    const TQBClassList& classes = *accounting->GetClasses();
    const std::int32_t at = classes.IndexOfListID(classId);
    if (at < 0)
        return;
    model_->SetText(row, M::ClassIdColumn, classes.GetItem(at)->Id);
    model_->SetText(row, M::ClassNameColumn, classes.GetItem(at)->FullName);
}

void TTransactionItemsFrame::ApplyDefaultClass(int row) {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting || defaultClassId_.empty())
        return;
    if (!accounting->GetClasses()->IsFresh())
        accounting->PopulateClasses();
    // A default class that the company's list does not contain is ignored, and neither the picker
    // nor the row is touched.
    if (accounting->GetClasses()->IndexOfListID(defaultClassId_) < 0)
        return;
    // The picker's selection is moved along with the row, so both point to the default class.
    classSelect_->SelectClass(defaultClassId_);
    ChooseClass(row, defaultClassId_);
}

} // namespace torvane
