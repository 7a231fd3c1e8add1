#pragma once
// The read-only grid of a product tab bound to one product table: a
// TGridView over the table's model (grouped when a group field is set), with
// columns found by field name, and binding done inside the busy cursor and
// one reset of the view.
#include <QObject>
#include <string>

namespace torvane {

class TDAMemDataTable;
class TDADataTableModel;
class TGridGroupModel;
class TGridView;

class TProductGrid : public QObject {
    Q_OBJECT
public:
    // Creates the view (named viewName) as a child of parent.
    TProductGrid(QWidget* parent, const QString& viewName);

    TGridView* View() const { return view_; }
    TDADataTableModel* Model() const { return model_; }
    TGridGroupModel* Groups() const { return groups_; }
    TDAMemDataTable* Table() const;

    // Binds the table (null: unbound), expands the group rows when grouped,
    // and focuses the first data row.
    void Bind(TDAMemDataTable* table);
    // The view's column showing the field; -1 when the field is no column.
    int ColumnOf(const std::string& fieldName) const;
    // Groups the rows by the field's values (its column hidden).
    void SetGroupField(const std::string& fieldName);
    void SetCaption(const std::string& fieldName, const QString& caption);
    // The source row of a view index; -1 for a group row or none.
    int SourceRow(const QModelIndex& viewIndex) const;
    // Moves the table to the focused data row.
    void FollowFocusedRow();
    // Expands the leading group rows and focuses the first data row.
    void FocusFirstDataRow();

signals:
    // The focused record changed: the table row, or -1 for a group row or
    // none.
    void FocusedRecordChanged(int sourceRow);

private:
    TGridView* view_;
    TDADataTableModel* model_;
    TGridGroupModel* groups_;
    std::string groupField_;
};

} // namespace torvane
