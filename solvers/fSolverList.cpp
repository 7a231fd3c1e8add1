/*
 * Lists the direct children of a solver-tree node in a sortable grid and draws an icon before each
 * name. ShowCategory copies the nodes into records and hands them to the model; the grid shows
 * them through a proxy whose order comes from SolversViewDataControllerCompare. Indexes from the
 * grid therefore have to be mapped to the source model before they can address a record, as
 * RecordAt and the delegate do. The list can stand alone or inside another page, which may take
 * over its resize handling.
 */
#include "fSolverList.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "solvers/core/SolverTree.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

constexpr int kNameWidth = 193;
constexpr int kTypeWidth = 140;
constexpr int kIconLeft = 2;
constexpr int kIconTop = 1;
constexpr int kIconGap = 4;

} // namespace

// --- Model ----------------------------------------------------------------------

TSolversListModel::TSolversListModel(QObject* parent)
    : TRowListModel({"Name", "Type", "SolverId", "HasChildren"}, parent) {}

// Display and edit roles get the same value, with the number and the flag kept in their own types;
// other roles get an invalid value.
QVariant TSolversListModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TRecord& record = RowAt(index);
    switch (index.column()) {
    case NameColumn:
        return record.Name;
    case TypeColumn:
        return record.Type;
    case SolverIdColumn:
        return record.SolverId;
    case HasChildrenColumn:
        return record.HasChildren;
    }
    return {};
}

// --- Cell drawing -------------------------------------------------------------------

TSolversListDelegate::TSolversListDelegate(TGridView* grid) : TCellTextDelegate(grid), grid_(grid) {}

void TSolversListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (index.column() == TSolversListModel::NameColumn)
        NameColumnCustomDrawCell(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);

    // Comes after the cell's own drawing in both cases, because the cell background would
    // otherwise cover it.
    PaintRowEnd(grid_, painter, option, index);
}

QSize TSolversListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without the shared image list a height of 16 is assumed. A 16-pixel icon needs 16 + 2 * 1 =
    // 18 pixels, so a text height of 15 is raised to 18 and one of 20 stays.
    const int iconHeight = ShellImages(16) ? ShellImages(16)->Height() : 16;
    size.setHeight(std::max(size.height(), iconHeight + 2 * kIconTop));
    return size;
}

// Draws in three layers: the style's empty cell, the icon, then the text moved right to make room
// for the icon.
void TSolversListDelegate::NameColumnCustomDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const {
    // The background as the row would have it, without the text.
    QStyleOptionViewItem background = option;
    // Fills in the model's text along with the cell state, so the text and icon are cleared after
    // this call; the style would otherwise draw the name a second time, beneath the icon.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The index belongs to the grid's proxy, while HasChildren is read from the source row, which
    // differs once the rows are sorted.
    const QModelIndex source = grid_->MapToSource(index);
    const auto* model = qobject_cast<const TSolversListModel*>(source.model());
    const bool category = model && model->Rows()[static_cast<std::size_t>(source.row())].HasChildren;
    // Compares the whole index, column included: a category shows its selected image only while
    // its Name cell is the current one, not when the current cell is in the Type column.
    const bool focused = grid_->currentIndex() == index;
    const int image = !category ? kSolverImageIndex
                      : focused ? kSolverCategorySelectedImageIndex
                                : kSolverCategoryImageIndex;
    // Used for the text offset even when there is no image list, so the names stay in the same
    // place.
    int iconWidth = 16;
    if (ShellImages(16)) {
        TImageList* images = ShellImages(16);
        iconWidth = images->Width();
        images->Draw(*painter, option.rect.left() + kIconLeft, option.rect.top() + kIconTop, image);
    }

    QRect textRect = option.rect;
    if (style)
        textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &background, widget);
    // With a 16-pixel icon the text moves 16 + 4 = 20 pixels right, from 3 to 23 for example. The
    // right edge is then set to the cell's, and the text is shortened to the width that remains.
    textRect.setLeft(textRect.left() + iconWidth + kIconGap);
    textRect.setRight(option.rect.right());
    const QString text =
        option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

// --- List ---------------------------------------------------------------------------

TSolversList::TSolversList(QWidget* owner) : TBasePage(owner) {
    solversView_ = new TSolversListModel(this);
    solversView_->setObjectName(QStringLiteral("SolversView"));
    solversGrid_ = new TGridView(this);
    solversGrid_->setObjectName(QStringLiteral("SolversGrid"));
    solversGrid_->setFrameShape(QFrame::NoFrame);
    // The model has to be set before the column calls below, since they address columns that exist
    // only with it.
    solversGrid_->SetSourceModel(solversView_);
    SetupGridView(solversGrid_, false);
    solversGrid_->setItemDelegate(new TSolversListDelegate(solversGrid_));
    solversGrid_->setColumnHidden(TSolversListModel::SolverIdColumn, true);
    solversGrid_->setColumnHidden(TSolversListModel::HasChildrenColumn, true);
    solversGrid_->setColumnWidth(TSolversListModel::NameColumn, kNameWidth);
    solversGrid_->setColumnWidth(TSolversListModel::TypeColumn, kTypeWidth);
    solversGrid_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The proxy passes in the sort column's result, and the function adjusts it to keep categories
    // first and to settle ties.
    solversGrid_->Proxy()->SetCompareFunction([this](const QModelIndex& left, const QModelIndex& right, int result) {
        return SolversViewDataControllerCompare(left, right, result);
    });
    solversGrid_->sortByColumn(TSolversListModel::TypeColumn, Qt::AscendingOrder);
    // Lets eventFilter see the grid's resize events, which drive the watermark.
    solversGrid_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(solversGrid_);
}

TSolversList::~TSolversList() = default;

void TSolversList::ShowCategory(QTreeWidgetItem* node) {
    if (!node)
        return;
    {
        // Both scopes end with this block, before the focus and the watermark are set on the
        // filled grid.
        const TWaitScope wait;
        const TUpdatesOffScope update(solversGrid_);
        std::vector<TSolversListModel::TRecord> records;
        const QString parent = node->text(0);
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            TSolversListModel::TRecord record;
            record.Name = child->text(0);
            record.HasChildren = child->childCount() > 0;
            // The type is named after the node shown, not the child: under "Electricity",
            // "Circuits" becomes "Electricity Category" and "Resistor Color Codes" becomes
            // "Electricity Solver".
            record.Type = parent + (record.HasChildren ? QStringLiteral(" Category") : QStringLiteral(" Solver"));
            // The same number the tree frame stored on the node; a double click on the row later
            // passes it to OpenSolver.
            record.SolverId = child->data(0, kCategoryNodeDataRole).toInt();
            records.push_back(std::move(record));
        }
        solversView_->SetRows(std::move(records));
    }
    TGridServices::FocusFirstDataRow(solversGrid_);
    PaintWatermark();
}

// The result points into the model's rows, so use it at once and don't keep it past the next
// ShowCategory. An index without a source row gives null.
const TSolversListModel::TRecord* TSolversList::RecordAt(const QModelIndex& gridIndex) const {
    const QModelIndex source = solversGrid_->MapToSource(gridIndex);
    if (!source.isValid() || source.row() >= solversView_->rowCount())
        return nullptr;
    return &solversView_->Rows()[static_cast<std::size_t>(source.row())];
}

// Takes source indexes, as their rows address the records directly. For "Measurements" sorted by
// type, "Enclosure Volume" comes first as the only category; the three calculators tie on
// "Measurements Solver" and follow by name: Fraction to Decimal, Metric Conversions, Port Length.
int TSolversList::SolversViewDataControllerCompare(const QModelIndex& left, const QModelIndex& right,
                                                   int result) const {
    const auto& records = solversView_->Rows();
    const auto& a = records[static_cast<std::size_t>(left.row())];
    const auto& b = records[static_cast<std::size_t>(right.row())];
    if (a.HasChildren != b.HasChildren)
        return a.HasChildren ? -1 : 1;
    if (result == 0)
        result = QString::localeAwareCompare(a.Name, b.Name);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

void TSolversList::PageActivated() {
    TBasePage::PageActivated();
    PaintWatermark();
}

void TSolversList::ApplySettings() {
    TBasePage::ApplySettings();
    // The grid's and its header's built-in menus come with the customisation.
    if (ApplyAdvancedGridsSetting(solversGrid_, Qt::CustomContextMenu))
        solversGrid_->header()->setContextMenuPolicy(solversGrid_->contextMenuPolicy());
}

void TSolversList::LoadLayout() {
    TBasePage::LoadLayout();
    // The name and revision values must be the same ones SaveLayout passes, or the stored layout
    // would not be matched.
    LoadGridLayout(solversGrid_, {kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey});
}

void TSolversList::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(solversGrid_, {kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey});
}

void TSolversList::PaintWatermark() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(solversGrid_, kWatermarkImageIndex);
}

void TSolversList::SolversGridResize() {
    // A handler set by the host replaces the default completely. The default paints only while
    // this list is itself the active shell page, a test that a host page has to make for itself.
    if (gridResize_) {
        gridResize_();
        return;
    }
    if (ActiveShellPage() == this)
        PaintWatermark();
}

bool TSolversList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == solversGrid_ && event->type() == QEvent::Resize)
        RunGuarded([this] { SolversGridResize(); });
    // The resize is only observed; the base filter still decides whether the event goes on to the
    // grid.
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
