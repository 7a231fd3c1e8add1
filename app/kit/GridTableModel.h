#pragma once
// TGridTableModel: the flat table model of a grid: a fixed list of columns
// with their captions (the horizontal header) and rows counted by the
// descendant, with no children. TRowListModel keeps its rows itself.
#include <QAbstractTableModel>
#include <QDateTime>
#include <iterator>
#include <vector>

#include "app/kit/DisposeAway.h"
#include "platform/SysUtils.h"

namespace torvane {

class TGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A TDateTime (days since 30 December 1899, the time as their fraction)
    // as the local wall-clock time it names: whole days are whole dates
    // whatever the zone's offsets and changes of time.
    static QDateTime DateTimeOf(TDateTime value);
    // A value as a grid cell holds it: a QDate when it has no time of day (a
    // date such as "m/d/yyyy" reads as), so it shows without a midnight time;
    // else its QDateTime; nothing for 0.
    static QVariant DateValueOf(TDateTime value);

protected:
    // captions: one a column, in column order (string literals).
    TGridTableModel(std::vector<const char*> captions, QObject* parent);

    virtual int RowCount() const = 0;
    // Whether index is a cell of a shown row.
    bool HasRow(const QModelIndex& index) const { return index.isValid() && index.row() < RowCount(); }

private:
    std::vector<const char*> captions_;
};

template <class TRow> class TRowListModel : public TGridTableModel {
public:
    // The old rows are freed off the window's thread.
    void SetRows(std::vector<TRow> rows) {
        beginResetModel();
        rows.swap(rows_);
        endResetModel();
        DisposeAway(std::move(rows));
    }
    // The rows handed out, the model left empty.
    std::vector<TRow> TakeRows() {
        std::vector<TRow> rows;
        beginResetModel();
        rows.swap(rows_);
        endResetModel();
        return rows;
    }
    void AppendRow(TRow row) {
        const int at = static_cast<int>(rows_.size());
        beginInsertRows({}, at, at);
        rows_.push_back(std::move(row));
        endInsertRows();
    }
    void AppendRows(std::vector<TRow> rows) {
        if (rows.empty())
            return;
        const int at = static_cast<int>(rows_.size());
        beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        endInsertRows();
    }
    // The row at that place anew (its cells repainted).
    void ReplaceRow(int at, TRow row) {
        if (at < 0 || at >= RowCount())
            return;
        rows_[static_cast<std::size_t>(at)] = std::move(row);
        emit dataChanged(index(at, 0), index(at, columnCount() - 1));
    }
    const std::vector<TRow>& Rows() const { return rows_; }

protected:
    using TGridTableModel::TGridTableModel;
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    // The row of a cell that HasRow accepts.
    const TRow& RowAt(const QModelIndex& index) const { return rows_[static_cast<std::size_t>(index.row())]; }
    // For descendants that fill the rows between a model reset of their own.
    std::vector<TRow>& RowList() { return rows_; }

private:
    std::vector<TRow> rows_;
};

} // namespace torvane
