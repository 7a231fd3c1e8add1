/*
 * Serves a Qt tree view from two shared parts: rows_, which makes cell values on request, and
 * layout_, whose nodes record where each entry stands. A fill swaps both in under one reset and
 * passes the former pair to ReleasePickerRowsOnWorker. NodeOf turns a model index into a node and
 * IndexOfNode turns it back; data() then reads the cell from rows_ or from the node's own list.
 * AppendRow and SetRowCells write through OwnLayout, so a layout held elsewhere stays as it was.
 * The free functions prepare entries, order them and set up the grid.
 */
#include "PickerModel.h"

#include <QItemSelectionModel>
#include <QLocale>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Cells made at once, for the short lists filled through FillTree.
class TMadeRows : public TPickerRows {
public:
    // Copies ids, parent ids and cells out of the callbacks, which need to live only as long as
    // this constructor runs.
    TMadeRows(int count, const std::function<const std::string&(int)>& idOf,
              const std::function<const std::string&(int)>& parentIdOf,
              const std::function<QList<QVariant>(int)>& cellsOf) {
        entries_.reserve(static_cast<std::size_t>(count));
        for (int at = 0; at < count; ++at)
            entries_.push_back({idOf(at), parentIdOf ? parentIdOf(at) : std::string(), cellsOf(at)});
    }
    int Count() const override { return static_cast<int>(entries_.size()); }
    const std::string& IdOf(int entry) const override { return entries_[static_cast<std::size_t>(entry)].Id; }
    const std::string& ParentIdOf(int entry) const override {
        return entries_[static_cast<std::size_t>(entry)].ParentId;
    }
    QVariant CellOf(int entry, int column) const override {
        const QList<QVariant>& cells = entries_[static_cast<std::size_t>(entry)].Cells;
        // A row may hold fewer cells than there are captions; the columns past its end read as
        // invalid values.
        return column < cells.size() ? cells[column] : QVariant();
    }

private:
    struct TEntry {
        std::string Id;
        std::string ParentId;
        QList<QVariant> Cells;
    };
    std::vector<TEntry> entries_;
};

} // namespace

// layout_ starts empty rather than null, as rowCount and IsEmpty read it without a check; Clear
// keeps to this too.
TPickerModel::TPickerModel(const QStringList& captions, int idColumn, QObject* parent)
    : QAbstractItemModel(parent), captions_(captions), idColumn_(idColumn),
      layout_(std::make_shared<const TPickerLayout>()) {}

TPickerModel::~TPickerModel() = default;

void TPickerModel::Clear() { Fill(TPreparedPickerRows{nullptr, std::make_shared<const TPickerLayout>()}); }

TPickerLayout& TPickerModel::OwnLayout() {
    // One copy serves until the next fill: layout_ then points to the same object as ownLayout_,
    // so readers see later changes at once.
    if (!ownLayout_) {
        ownLayout_ = std::make_shared<TPickerLayout>(*layout_);
        layout_ = ownLayout_;
    }
    return *ownLayout_;
}

int TPickerModel::AddNode(int parent, int entry, QList<QVariant> cells) {
    TPickerLayout& layout = OwnLayout();
    const int node = static_cast<int>(layout.Nodes.size());
    std::vector<int>& siblings = parent < 0 ? layout.Top : layout.Nodes[static_cast<std::size_t>(parent)].Children;
    // push_back may move Nodes, and with them the Children that siblings refers to, so the list is
    // looked up afresh afterwards. The position is taken before that: with three siblings present,
    // the new node gets position 3.
    layout.Nodes.push_back({entry, parent, static_cast<int>(siblings.size()), {}, std::move(cells)});
    (parent < 0 ? layout.Top : layout.Nodes[static_cast<std::size_t>(parent)].Children).push_back(node);
    return node;
}

// Reads the id back through the model, so the node must already be in the layout. try_emplace
// leaves an id already held alone, so of two rows with the same id RowOfId answers the first.
void TPickerModel::KeepId(int node) {
    const std::string id = IdOfRow(IndexOfNode(node, 0));
    if (!id.empty())
        OwnLayout().ById.try_emplace(LowerCaseAscii(id), node);
}

QModelIndex TPickerModel::AppendRow(const QModelIndex& parent, const QList<QVariant>& cells) {
    const QModelIndex under = parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex();
    const int parentNode = under.isValid() ? NodeOf(under) : -1;
    const int position = static_cast<int>(ChildrenOf(parentNode).size());
    beginInsertRows(under, position, position);
    const int node = AddNode(parentNode, -1, cells);
    endInsertRows();
    KeepId(node);
    return IndexOfNode(node, 0);
}

void TPickerModel::SetRowCells(const QModelIndex& row, const QList<QVariant>& cells) {
    const int node = NodeOf(row);
    if (node < 0)
        return;
    TPickerNode& kept = OwnLayout().Nodes[static_cast<std::size_t>(node)];
    const int columns = columnCount();
    // Every column is copied out of rows_ before Entry becomes -1, because data() reads only Cells
    // from then on.
    if (kept.Entry >= 0) {
        // The row keeps cells of its own from now on.
        kept.Cells.clear();
        for (int column = 0; column < columns; ++column)
            kept.Cells.append(rows_->CellOf(kept.Entry, column));
        kept.Entry = -1;
    }
    kept.Cells.resize(columns);
    // A shorter list leaves the remaining columns as they were: with three columns and two cells
    // given, the third keeps its value.
    for (int column = 0; column < columns && column < cells.size(); ++column)
        kept.Cells[column] = cells[column];
    emit dataChanged(IndexOfNode(node, 0), IndexOfNode(node, columns - 1));
}

void TPickerModel::Fill(std::shared_ptr<const TPickerRows> rows, bool tree) {
    Fill(PreparePickerRows(std::move(rows), tree));
}

void TPickerModel::Fill(TPreparedPickerRows prepared) {
    beginResetModel();
    std::swap(rows_, prepared.Rows);
    std::swap(layout_, prepared.Layout);
    // ownLayout_ may be a second holder of the former layout. Dropping it lets the use count
    // tested in ReleasePickerRowsOnWorker fall to 1, and makes the next change copy the new layout
    // instead of writing to the old one.
    ownLayout_.reset();
    endResetModel();
    // The former rows go once the views let go of them, on a worker.
    ReleasePickerRowsOnWorker(std::move(prepared));
}

void TPickerModel::FillTree(int count, const std::function<const std::string&(int)>& idOf,
                            const std::function<const std::string&(int)>& parentIdOf,
                            const std::function<QList<QVariant>(int)>& cellsOf) {
    Fill(PrepareMadeRows(count, idOf, parentIdOf, cellsOf));
}

TPreparedPickerRows PrepareMadeRows(int count, const std::function<const std::string&(int)>& idOf,
                                    const std::function<const std::string&(int)>& parentIdOf,
                                    const std::function<QList<QVariant>(int)>& cellsOf,
                                    const TPickerEntryOrder& before) {
    return PreparePickerRows(std::make_shared<TMadeRows>(count, idOf, parentIdOf, cellsOf),
                             static_cast<bool>(parentIdOf), before);
}

int TPickerModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return -1;
    // The internal id is the parent's node plus one, and 0 at the top. Row 2 under node 4 carries
    // 5, so this reads Children[2] of node 4; an id of 0 becomes -1, for which ChildrenOf gives
    // the top list.
    const std::vector<int>& siblings = ChildrenOf(static_cast<int>(index.internalId()) - 1);
    return index.row() < static_cast<int>(siblings.size()) ? siblings[static_cast<std::size_t>(index.row())] : -1;
}

// The stored Position stays right because rows are only appended after their siblings or replaced
// as a whole.
QModelIndex TPickerModel::IndexOfNode(int node, int column) const {
    if (node < 0)
        return {};
    const TPickerNode& kept = layout_->Nodes[static_cast<std::size_t>(node)];
    return createIndex(kept.Position, column, static_cast<quintptr>(kept.Parent + 1));
}

QModelIndex TPickerModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= columnCount() || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const int parentNode = parent.isValid() ? NodeOf(parent) : -1;
    if (parent.isValid() && parentNode < 0)
        return {};
    if (row >= static_cast<int>(ChildrenOf(parentNode).size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(parentNode + 1));
}

QModelIndex TPickerModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return IndexOfNode(static_cast<int>(child.internalId()) - 1, 0);
}

int TPickerModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(layout_->Top.size());
    if (parent.column() != 0)
        return 0;
    const int node = NodeOf(parent);
    return node < 0 ? 0 : static_cast<int>(layout_->Nodes[static_cast<std::size_t>(node)].Children.size());
}

int TPickerModel::columnCount(const QModelIndex&) const { return static_cast<int>(captions_.size()); }

bool TPickerModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TPickerModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int node = NodeOf(index);
    if (node < 0)
        return {};
    const TPickerNode& kept = layout_->Nodes[static_cast<std::size_t>(node)];
    if (kept.Entry >= 0)
        return rows_->CellOf(kept.Entry, index.column());
    return index.column() < kept.Cells.size() ? kept.Cells[index.column()] : QVariant();
}

QVariant TPickerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole) && section >= 0 &&
        section < captions_.size())
        return captions_[section];
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags TPickerModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QModelIndex TPickerModel::RowOfId(const std::string& id) const {
    if (id.empty())
        return {};
    // The key is folded as in KeepId; folding differently on one side would lose rows.
    const auto found = layout_->ById.find(LowerCaseAscii(id));
    return found == layout_->ById.end() ? QModelIndex() : IndexOfNode(found->second, 0);
}

std::string TPickerModel::IdOfRow(const QModelIndex& row) const {
    return row.isValid() ? S(row.siblingAtColumn(idColumn_).data().toString()) : std::string();
}

void FocusPickerRow(TGridView* grid, const QModelIndex& sourceRow) {
    const QModelIndex row = grid->MapFromSource(sourceRow.siblingAtColumn(0));
    // Returning before the selection is cleared leaves the grid's selection and scroll position
    // alone when the row has no place in it.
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
    // The view may then take one row's height for all, instead of asking the model for the cells
    // of each row to measure it. Rows of differing heights would be drawn wrongly.
    grid->setUniformRowHeights(true);
}

void ReleasePickerRowsOnWorker(TPreparedPickerRows rows) {
    // Rows another holder keeps, or none, go here at no cost.
    const bool last = rows.Rows && rows.Rows.use_count() == 1;
    // A count of 1 means this call is the last holder. The layout is judged apart from the rows,
    // so its nodes can go to the worker even while the rows are still shared.
    if (last || (rows.Layout && rows.Layout.use_count() == 1 && !rows.Layout->Nodes.empty()))
        ReleaseOnWorker(std::make_shared<TPreparedPickerRows>(std::move(rows)));
}

// Compares key by key, and the first difference decides. With column 1 ascending and then column 0
// descending, two entries alike in column 1 fall to column 0, where the greater value comes first.
// Entries equal in every key answer false both ways, as a strict weak ordering for sorting
// requires.
TPickerEntryOrder PickerKeyOrder(std::vector<TGridSortKey> keys) {
    return [keys = std::move(keys)](const TPickerRows& rows, int left, int right) {
        for (const TGridSortKey& key : keys) {
            const QVariant leftCell = rows.CellOf(left, key.Column);
            const QVariant rightCell = rows.CellOf(right, key.Column);
            // The same text is equal without asking the locale (most rows
            // share their type with the next).
            if (leftCell.typeId() == QMetaType::QString && rightCell.typeId() == QMetaType::QString &&
                leftCell.toString() == rightCell.toString())
                continue;
            if (const int order = CompareGridValues(leftCell, rightCell))
                return key.Order == Qt::AscendingOrder ? order < 0 : order > 0;
        }
        return false;
    };
}

void KeepPickerKeyOrder(TGridView* grid, const std::vector<TGridSortKey>& keys) {
    TGridProxyModel* proxy = grid->Proxy();
    // The empty test must come first, as front() needs an element. Only the leading key is
    // compared with the proxy's sort.
    if (keys.empty() || proxy->sortColumn() != keys.front().Column || proxy->sortOrder() != keys.front().Order)
        return;
    // The indicator stays; the proxy keeps the model's order (before a fill:
    // then it sorts none of the rows, old or new).
    proxy->sort(-1, Qt::AscendingOrder);
}

// Separators follow the program's default locale, so 1234.5 reads "1,234.50" in US English and
// "1.234,50" in German.
QString PickerMoneyText(double value) { return QLocale().toString(value, 'f', 2); }

} // namespace torvane
