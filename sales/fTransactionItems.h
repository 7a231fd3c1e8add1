#pragma once
// TTransactionItemsFrame: the line items of one work order, estimate or
// invoice. An editable grid whose Item, Tax Code and Class cells drop down
// the item, tax-code and class pickers; item groups expand into their lines,
// percentage lines take their share of the money line above, stock is
// checked against the package, a keyboard-wedge scanner's UPCs pick items,
// and the rows are loaded from and handed out as plain line values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/fBase.h"
#include "platform/remoting/ROTypes.h"
#include "sales/core/ScannerBurst.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/TransactionLines.h"

namespace torvane {

class TClassSelectPage;
class TGridView;
class TInventorySelectPage;
class TLineItemDelegate;
class TLineItemModel;
class TQBInventoryItem;
class TQBInventoryItemList;
class TProgressNotice;
class TTaxCodeSelectFrame;

class TTransactionItemsFrame : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTransactionItemsFrame(QWidget* owner = nullptr);
    ~TTransactionItemsFrame() override;

    static constexpr int kEmptyRows = 8;

    TGridView* ItemView() const { return view_; }
    TLineItemModel* Model() const { return model_; }
    TInventorySelectPage* InventorySelect() const { return inventorySelect_; }
    TTaxCodeSelectFrame* TaxCodeSelect() const { return taxCodeSelect_; }
    TClassSelectPage* ClassSelect() const { return classSelect_; }

    // Replace the rows with the lines of a document of that kind (no stock
    // warning).
    void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind kind);
    // The rows that hold an item, in order: the lines a save writes.
    std::vector<TTransactionLine> Lines() const;

    Currency GetSubtotal() const;
    // The rows with an item whose tax code is taxable.
    Currency GetTaxableSubtotal();
    // The rows written on saving: those holding an item.
    int GetItemCount() const;

    void SetCustomerTaxCode(const std::string& taxCodeId);
    void SetDefaultClassId(const std::string& classId) { defaultClassId_ = classId; }
    void SetSuppressStockWarning(bool suppress) { suppressStockWarning_ = suppress; }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    // The focused row; -1 when none.
    int FocusedRow() const;
    void FocusCell(int row, int column);

    // What the user's entry in a cell does: nothing when accepted, else the
    // text that refuses it (the cell then stays in edit).
    std::optional<std::string> ValidateEntry(int row, int column, const QString& text) const;
    std::optional<std::string> EnterCell(int row, int column, const QString& text);

    // An item chosen in the picker: picked, then its stock checked.
    void ChooseItem(const TQBInventoryItem& item);
    // The item into the focused row, one more empty row added at the end.
    void PickItem(const TQBInventoryItem& item);
    void FillRow(int row, const TQBInventoryItem& item);
    // The item a typed name stands for, without regard to case: its full
    // name, else its own name when no other item has it; null for none
    // (sharing then counts the items of that own name).
    const TQBInventoryItem* ItemNamed(const QString& typed, int* sharing = nullptr) const;
    // The group's lines into the rows below `row`, then the group's row goes.
    void ExpandGroup(int row, const TQBInventoryItem& group);
    void ClearFocusedRow();

    // The chosen tax code or class into the row.
    void ChooseTaxCode(int row, const std::string& taxCodeId);
    void ChooseClass(int row, const std::string& classId);

    // Warns when the lines ask for more of the item than is available
    // (`quantity` in place of the row's own; row -1: the focused row).
    void CheckStock(const std::string& itemId, int row, std::optional<double> quantity = std::nullopt);

    // A key-up in the item picker; true when it ended a scan (handled).
    bool TrackScannerKey(int keyCode);
    void ScanUpc(const std::string& code);
    // Tests set the scanner's clock.
    void SetScannerTickSource(TScannerBurst::TTickSource tick);

    // The picker drop-downs: fill the picker and select the row's entry.
    // The item list, when not fresh, is read on a worker: the picker says
    // so meanwhile and fills when the items arrive.
    void PrepareItemDropDown(int row);
    // The item picker waits for the item list's read.
    bool ItemsReading() const { return itemsNotice_ != nullptr; }
    void PrepareTaxCodeDropDown(int row);
    void PrepareClassDropDown(int row);

private:
    friend class TLineItemDelegate;

    void ApplyEditTriggers();
    // The cached item of that id; null when none.
    TQBInventoryItem* CachedItem(const std::string& itemId) const;
    bool IsInventoryPartRow(int row) const;
    bool IsQuantifiableId(const std::string& itemId) const;
    void UpdateAmountFromRate(int row);
    void ApplyRowTaxCode(int row);
    void SetRowTaxCode(int row, const std::string& taxCodeId);
    void ApplyDefaultClass(int row);
    void ShowTaxCodeChangedNotice();
    // The stock item read live from the package, once per frame; null when
    // the package cannot be asked or has no such item.
    TQBInventoryItem* StockItem(const std::string& itemId);
    void CheckItemStock(const TQBInventoryItem& item, int row, std::optional<double> quantity);
    int RowOfItem(const std::string& itemId) const;
    void EnsureEmptyRowBelow(int row);
    // The item picker filled (once per frame) and the row's item selected.
    void ShowItemsFor(int row);
    void SelectRowItem(int row);
    void ItemsArrived();
    void ItemsFailed();

    TLineItemModel* model_;
    TGridView* view_;
    TLineItemDelegate* delegate_;
    TInventorySelectPage* inventorySelect_;
    TTaxCodeSelectFrame* taxCodeSelect_;
    TClassSelectPage* classSelect_;
    std::unique_ptr<TQBInventoryItemList> stockItems_;
    TScannerBurst scanner_;
    std::string customerTaxCode_;
    std::string defaultClassId_;
    bool suppressStockWarning_ = false;
    bool readOnly_ = false;
    bool itemsFilled_ = false;
    // While the item list is read: the picker's notice and the row whose
    // drop-down waits.
    std::unique_ptr<TProgressNotice> itemsNotice_;
    int itemsRow_ = -1;
    bool taxCodesFilled_ = false;
};

} // namespace torvane
