#pragma once
// TLineItemModel: the rows of a transaction's line-item grid, twenty cells a
// row, each a value or null. Money cells hold Currency's ten-thousandths.
// It draws what the grid shows (blank zero quantities, "#,##0.00" money, the
// grey quantity of a percentage row, the alternating row colours) and says
// which cells the user may edit; what an entry does is the frame's.
#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"
#include "sales/core/LineItemAmounts.h"

namespace torvane {

class TLineItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        ItemIdColumn,
        QuantityColumn,
        ItemNameColumn,
        GroupIdColumn,
        GroupNameColumn,
        DescriptionColumn,
        ClassIdColumn,
        ClassNameColumn,
        RateColumn,
        RatePercentColumn,
        DisplayRateColumn,
        AmountColumn,
        PriceLevelIdColumn,
        PriceLevelNameColumn,
        TaxCodeIdColumn,
        TaxCodeNameColumn,
        QuantifiableColumn,
        MarkupColumn,
        MarkupPercentColumn,
        ItemTaxCodeIdColumn,
        ColumnCount
    };

    explicit TLineItemModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The grid's Insert and Ctrl+Delete; refused while read only.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // No cell is editable while read only.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    // Rows added at the end are empty; rows cut off are gone.
    void SetRowCount(int count);
    void InsertEmptyRow(int row);
    void RemoveRow(int row);
    // Every cell of the row null.
    void ClearRow(int row);

    // Null when unset.
    const QVariant& Cell(int row, int column) const;
    void SetCell(int row, int column, const QVariant& value);
    bool IsNull(int row, int column) const { return Cell(row, column).isNull(); }
    std::string Text(int row, int column) const;
    void SetText(int row, int column, const std::string& text);
    // Null counts as 0.
    double Number(int row, int column) const;
    Currency Money(int row, int column) const;
    void SetMoney(int row, int column, Currency value);

    // Every cell null.
    bool IsEmptyRow(int row) const;
    // A row has an item when its item id is not empty.
    bool HasItem(int row) const { return !Text(row, ItemIdColumn).empty(); }
    // Its rate text ends with "%".
    bool IsPercentRow(int row) const;

    // The money cells of a row, and back (the rate text follows the rates).
    TLineAmounts Amounts(int row) const;
    void SetAmounts(int row, const TLineAmounts& line);
    // Recomputes the amount of every percentage row from its base row.
    void RecalcPercentRows();

    // While held, changed cells are told as one dataChanged over the rows
    // they lie in when the outermost hold ends, so a change of many lines
    // (a document loaded, a tax code applied to every line) costs one round
    // of the listeners (the header's totals, the editor's modified mark)
    // instead of one per cell. Added and removed rows are told at once;
    // held rows they move are told from the place of the move down.
    void HoldChanges();
    void ReleaseChanges();

private:
    using TRow = std::array<QVariant, ColumnCount>;
    void RowChanged(int row, int firstColumn, int lastColumn);
    void RowsShifted(int row);

    std::vector<TRow> rows_;
    bool readOnly_ = false;
    int held_ = 0;
    // The rows changed while held; first > last when none.
    int heldFirst_ = 0;
    int heldLast_ = -1;
};

// Holds a line-item model's changes for a scope, also when the scope ends by
// an exception.
class TLineItemChangesScope {
public:
    explicit TLineItemChangesScope(TLineItemModel& model) : model_(model) { model_.HoldChanges(); }
    ~TLineItemChangesScope() { model_.ReleaseChanges(); }
    TLineItemChangesScope(const TLineItemChangesScope&) = delete;
    TLineItemChangesScope& operator=(const TLineItemChangesScope&) = delete;

private:
    TLineItemModel& model_;
};

// Money as the grid shows it: "1,234.50", "-0.25".
QString LineMoneyText(Currency value);

} // namespace torvane
