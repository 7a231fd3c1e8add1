/*
 * Chains a table model, a grouping model and a grid view, and keeps the table's current row in
 * step with the view's focus. A focus change moves the table first and then emits
 * FocusedRecordChanged, so listeners find the table already on the new row.
 */
#include "content/ProductGrid.h"

#include <QItemSelectionModel>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/ui/DADataTableModel.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

TProductGrid::TProductGrid(QWidget* parent, const QString& viewName)
    : QObject(parent), view_(new TGridView(parent)), model_(new TDADataTableModel(this)),
      groups_(new TGridGroupModel(this)) {
    view_->setObjectName(viewName);
    SetupGridView(view_, false);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    groups_->SetSourceModel(model_);
    view_->SetSourceModel(groups_);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        FollowFocusedRow();
        emit FocusedRecordChanged(SourceRow(current));
    });
}

TDAMemDataTable* TProductGrid::Table() const { return model_->Table(); }

void TProductGrid::Bind(TDAMemDataTable* table) {
    {
        TWaitScope wait;
        const TUpdatesOffScope update(view_);
        // The group column is looked up after SetTable because ColumnOfField answers for the
        // model's bound table. A group field the table lacks gives -1, which leaves the rows
        // ungrouped.
        model_->SetTable(table);
        if (!groupField_.empty() && table) {
            const int field = table->FieldDefs().IndexOf(groupField_);
            groups_->SetGroupColumn(field < 0 ? -1 : model_->ColumnOfField(field));
        }
    }
    if (groups_->GroupColumn() >= 0)
        view_->expandAll();
    FocusFirstDataRow();
}

void TProductGrid::FocusFirstDataRow() { TGridServices::FocusFirstDataRow(view_); }

int TProductGrid::ColumnOf(const std::string& fieldName) const {
    const TDAMemDataTable* table = model_->Table();
    if (!table)
        return -1;
    const int field = table->FieldDefs().IndexOf(fieldName);
    return field < 0 ? -1 : model_->ColumnOfField(field);
}

// Takes effect at the next Bind; a table already bound is not regrouped here.
void TProductGrid::SetGroupField(const std::string& fieldName) { groupField_ = fieldName; }

void TProductGrid::SetCaption(const std::string& fieldName, const QString& caption) {
    // The lookup needs a bound table, so a caption set before Bind is dropped without notice.
    const int column = ColumnOf(fieldName);
    if (column >= 0)
        groups_->SetHeaderCaption(column, caption);
}

int TProductGrid::SourceRow(const QModelIndex& viewIndex) const {
    // The index goes back through two layers, from the view to the grouping model and from there
    // to the table model.
    const QModelIndex source = groups_->MapToSource(view_->MapToSource(viewIndex));
    return source.isValid() ? source.row() : -1;
}

void TProductGrid::FollowFocusedRow() {
    const int row = SourceRow(view_->currentIndex());
    // Skipping the row the table is already on avoids a needless move; on a group row (-1) the
    // table stays where it was.
    if (row >= 0 && row != model_->CurrentRow())
        model_->SetCurrentRow(row);
}

} // namespace torvane
