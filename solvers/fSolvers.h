#pragma once
// TSolversPage: the "Problem Solvers" page that hosts the calculators. The
// solver tree of the navigation bar opens it and hands it the chosen node
// (ShowTreeNode): a node with children is listed on the Categories sheet, a
// calculator opens its frame on a sheet of its own, created the first time
// and kept with whatever the user entered. The page and the tree stay in
// step through the node's solver id.
#include <vector>

#include "app/shell/fBase.h"

class QTabWidget;
class QTreeWidgetItem;

namespace torvane {

class TSolversList;

// One row of SolverClassTable: a calculator's solver id and its frame class.
struct TSolverClassRow {
    int SolverId;
    TPageClass FrameClass;
};
// The calculators by solver id; group ids have no row.
const std::vector<TSolverClassRow>& SolverClassTable();

class TSolversPage : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 29;
    static constexpr const char* kNavigationGroup = "SolversGroup";

    Q_INVOKABLE explicit TSolversPage(QWidget* owner = nullptr);
    ~TSolversPage() override;

    // The entry from the solver tree.
    void ShowTreeNode(QTreeWidgetItem* node);
    // Selects the id's node in the solver tree and shows its calculator.
    void OpenSolver(int solverId);
    // The frame class of a solver id; null for a group or an unknown id.
    static TPageClass FindSolverClass(int solverId);
    // The index of the sheet that holds a frame of the class; -1 when none.
    int FindSolverTab(TPageClass frameClass) const;
    void PaintWatermark();

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;

    void PageControlChange();
    void SolversListSolversGridResize();
    void SolversListSolversViewCellDblClick(const QModelIndex& index);

    QTabWidget* PageControl() const { return FPageControl; }
    QWidget* CategorySheet() const { return FCategorySheet; }
    TSolversList* SolversList() const { return FSolversList; }

private:
    QTabWidget* FPageControl = nullptr;
    QWidget* FCategorySheet = nullptr;
    TSolversList* FSolversList = nullptr;
};

} // namespace torvane
