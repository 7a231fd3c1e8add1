#pragma once
// A stand-in for the navigation bar's solver tree: the tree built from the
// solver tree table, node data the solver id, selecting and opening a node
// as the real navigator does (opening shows the node on the solvers page of
// the main window).
#include <QTreeWidget>
#include <QWidget>

#include "app/shell/NavigatorFrames.h"

namespace torvane::test {

class TTestSolverTree : public QWidget, public INavigatorFrame, public ICategoriesFrame {
    Q_OBJECT
public:
    explicit TTestSolverTree(QWidget* owner = nullptr);

    QTreeWidget* Tree() const { return tree_; }
    // The node of a solver id (null when none).
    QTreeWidgetItem* FindNode(int solverId) const;
    // The selected node's solver id; 0 when none is selected.
    int SelectedId() const;
    // What a click on the node does: select it and open it.
    void ClickNode(int solverId);
    void OpenNode(QTreeWidgetItem* node);
    int OpenCount() const { return openCount_; }

    void Activate() override {}
    void ApplySettings() override {}
    void ApplyLookAndFeel() override {}
    bool CanRefresh() override { return false; }
    void DoRefresh() override {}
    void RebuildTree() override;
    void SelectNodeByData(const QVariant& data, bool open) override;

private:
    QTreeWidget* tree_;
    int openCount_ = 0;
};

} // namespace torvane::test
