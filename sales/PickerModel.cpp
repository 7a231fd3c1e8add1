#include "PickerModel.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QSignalBlocker>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"
#include "sales/core/ParentFirstTree.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TPickerModel::TPickerModel(const QStringList& captions, int idColumn, QObject* parent)
    : QStandardItemModel(0, static_cast<int>(captions.size()), parent), idColumn_(idColumn) {
    setHorizontalHeaderLabels(captions);
}

Qt::ItemFlags TPickerModel::flags(const QModelIndex& index) const {
    return QStandardItemModel::flags(index) & ~Qt::ItemIsEditable;
}

void TPickerModel::Clear() {
    removeRows(0, rowCount());
    byId_.clear();
}

namespace {
// A cell without a value has no item (the model reads it as empty and makes
// one when it is set); the first column always has one, the parent of
// children. No cell is editable (TPickerModel::flags).
QList<QStandardItem*> ItemsOf(const QList<QVariant>& cells, int columns) {
    QList<QStandardItem*> items;
    items.reserve(columns);
    for (int column = 0; column < columns; ++column) {
        const bool valued = column < cells.size() && cells[column].isValid();
        if (!valued && column > 0) {
            items.append(nullptr);
            continue;
        }
        auto* item = new QStandardItem;
        if (valued)
            item->setData(cells[column], Qt::DisplayRole);
        items.append(item);
    }
    return items;
}
} // namespace

QModelIndex TPickerModel::AppendRow(const QModelIndex& parent, const QList<QVariant>& cells) {
    QStandardItem* under = parent.isValid() ? itemFromIndex(parent.siblingAtColumn(0)) : invisibleRootItem();
    under->appendRow(ItemsOf(cells, columnCount()));
    const QModelIndex row = index(under->rowCount() - 1, 0, under->index());
    const std::string id = IdOfRow(row);
    if (!id.empty())
        byId_.try_emplace(LowerCaseAscii(id), row);
    return row;
}

void TPickerModel::SetRowCells(const QModelIndex& row, const QList<QVariant>& cells) {
    for (int column = 0; column < columnCount() && column < cells.size(); ++column)
        setData(row.siblingAtColumn(column), cells[column], Qt::DisplayRole);
}

void TPickerModel::FillTree(int count, const std::function<const std::string&(int)>& idOf,
                            const std::function<const std::string&(int)>& parentIdOf,
                            const std::function<QList<QVariant>(int)>& cellsOf) {
    // Filled unseen and shown with one reset: a row at a time would have the
    // views, the sorting proxy and every kept index follow each insert, which
    // grows with the rows already there.
    {
        const QSignalBlocker unseen(this);
        removeRows(0, rowCount());
        byId_.clear();
        const int columns = columnCount();
        QStandardItem* root = invisibleRootItem();
        if (!parentIdOf) {
            for (int at = 0; at < count; ++at)
                root->appendRow(ItemsOf(cellsOf(at), columns));
        } else {
            std::vector<QStandardItem*> rows(static_cast<std::size_t>(count), nullptr);
            for (const TTreePlacement& placement : PlaceParentsFirst(count, idOf, parentIdOf)) {
                QStandardItem* under = placement.Parent < 0 ? root : rows[static_cast<std::size_t>(placement.Parent)];
                QList<QStandardItem*> items = ItemsOf(cellsOf(placement.Entry), columns);
                rows[static_cast<std::size_t>(placement.Entry)] = items.front();
                under->appendRow(items);
            }
        }
    }
    beginResetModel();
    endResetModel();
    KeepIds(QModelIndex());
}

void TPickerModel::KeepIds(const QModelIndex& parent) {
    for (int row = 0; row < rowCount(parent); ++row) {
        const QModelIndex index = this->index(row, 0, parent);
        const std::string id = IdOfRow(index);
        if (!id.empty())
            byId_.try_emplace(LowerCaseAscii(id), index);
        if (hasChildren(index))
            KeepIds(index);
    }
}

QModelIndex TPickerModel::RowOfId(const std::string& id) const {
    if (id.empty())
        return {};
    const auto found = byId_.find(LowerCaseAscii(id));
    return found == byId_.end() ? QModelIndex() : QModelIndex(found->second);
}

std::string TPickerModel::IdOfRow(const QModelIndex& row) const {
    return row.isValid() ? S(row.siblingAtColumn(idColumn_).data().toString()) : std::string();
}

void FocusPickerRow(TGridView* grid, const QModelIndex& sourceRow) {
    const QModelIndex row = grid->MapFromSource(sourceRow.siblingAtColumn(0));
    if (!row.isValid())
        return;
    grid->clearSelection();
    grid->scrollToBottom();
    grid->setCurrentIndex(row);
    grid->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(row, QAbstractItemView::PositionAtTop);
}

} // namespace torvane

namespace torvane {

void SetUpPickerTree(TGridView* grid, TPickerModel* model) {
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetSourceModel(model);
    SetupGridView(grid, false);
    grid->setRootIsDecorated(true);
    // Children stand in from their parents even where no branch lines show.
    grid->setIndentation(16);
    grid->setUniformRowHeights(true);
}

QString PickerMoneyText(double value) { return QLocale().toString(value, 'f', 2); }

} // namespace torvane
