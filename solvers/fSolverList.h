#pragma once
// TSolversList: the list of a solver-tree node's children on the Problem
// Solvers page: one row per child with its name and type ("<node> Solver" or
// "<node> Category"), categories before calculators, each group by name.
// Its grid layout is kept as "Solvers".
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "app/kit/GridTableModel.h"
#include "app/shell/fBase.h"
#include "utils/widgets/CellTextDelegate.h"

class QTreeWidgetItem;

namespace torvane {

class TGridView;

// A row of the list: a child of the node shown.
struct TSolverListRecord {
    QString Name;
    QString Type;
    int SolverId = 0;
    bool HasChildren = false;
};

// The grid's rows: Name, Type, SolverId and HasChildren.
class TSolversListModel : public TRowListModel<TSolverListRecord> {
    Q_OBJECT
public:
    using TRecord = TSolverListRecord;
    enum TColumn { NameColumn, TypeColumn, SolverIdColumn, HasChildrenColumn, ColumnCount };

    explicit TSolversListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
};

// Draws the Name cells with the row's icon and the right edge of the last
// visible column.
class TSolversListDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    explicit TSolversListDelegate(TGridView* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows are high enough for the icon.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void NameColumnCustomDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const;
    TGridView* grid_;
};

class TSolversList : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kWatermarkImageIndex = 9;
    static constexpr const char* kLayoutName = "Solvers";
    static constexpr const char* kLayoutDisplayName = "problem solver";
    static constexpr const char* kLayoutRevision = "{E13F6053-7EA5-40FE-801B-DDBA8599816F}";
    static constexpr const char* kLayoutRevisionKey = "SolversViewRevision";

    Q_INVOKABLE explicit TSolversList(QWidget* owner = nullptr);
    ~TSolversList() override;

    // Fills the grid with the children of a solver-tree node.
    void ShowCategory(QTreeWidgetItem* node);

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void PaintWatermark();

    TGridView* SolversGrid() const { return solversGrid_; }
    TSolversListModel* SolversView() const { return solversView_; }
    // The record of a grid row (an index of the grid's own model).
    const TSolversListModel::TRecord* RecordAt(const QModelIndex& gridIndex) const;

    // Row order: the sort column's result; ties by name; and a category
    // row before a calculator row whatever the columns say.
    int SolversViewDataControllerCompare(const QModelIndex& left, const QModelIndex& right, int result) const;

    // The grid's resize handler; the page that hosts the list may replace
    // it (null: the default).
    void SetGridResizeHandler(std::function<void()> handler) { gridResize_ = std::move(handler); }
    void SolversGridResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGridView* solversGrid_;
    TSolversListModel* solversView_;
    std::function<void()> gridResize_;
};

} // namespace torvane
