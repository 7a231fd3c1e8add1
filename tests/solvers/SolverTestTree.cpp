/*
 * Turns the solver table into a tree whose nodes carry their solver ids, and hands an opened node
 * to the solvers page of MainForm, which must exist by then. ClickNode opens its node even when it
 * is already current, while SelectNodeByData stops at a missing or current node, so selecting the
 * same id again opens nothing.
 */
#include "SolverTestTree.h"

#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <map>

#include "app/shell/fMain.h"
#include "solvers/core/SolverTree.h"
#include "solvers/fSolvers.h"

namespace torvane::test {

TTestSolverTree::TTestSolverTree(QWidget* owner) : QWidget(owner) {
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_);
    RebuildTree();
}

void TTestSolverTree::RebuildTree() {
    tree_->clear();
    std::map<int, QTreeWidgetItem*> nodes;
    for (const TSolverTreeRow& row : SolverTree()) {
        // A parent must come before its children in the table: at() throws for an id not yet
        // added.
        QTreeWidgetItem* node =
            row.ParentId == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(nodes.at(row.ParentId));
        node->setText(0, QString::fromUtf8(row.Caption));
        node->setData(0, kCategoryNodeDataRole, row.Id);
        nodes[row.Id] = node;
    }
    tree_->expandAll();
}

QTreeWidgetItem* TTestSolverTree::FindNode(int solverId) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kCategoryNodeDataRole).toInt() == solverId)
            return *it;
    return nullptr;
}

int TTestSolverTree::SelectedId() const {
    QTreeWidgetItem* current = tree_->currentItem();
    return current ? current->data(0, kCategoryNodeDataRole).toInt() : 0;
}

void TTestSolverTree::ClickNode(int solverId) {
    QTreeWidgetItem* node = FindNode(solverId);
    tree_->setCurrentItem(node);
    OpenNode(node);
}

void TTestSolverTree::OpenNode(QTreeWidgetItem* node) {
    // Counts requests, so it rises even when no page opens.
    ++openCount_;
    if (auto* page = MainForm->OpenPage<TSolversPage>())
        page->ShowTreeNode(node);
}

void TTestSolverTree::SelectNodeByData(const QVariant& data, bool open) {
    QTreeWidgetItem* node = FindNode(data.toInt());
    if (!node || tree_->currentItem() == node)
        return;
    tree_->setCurrentItem(node);
    if (open)
        OpenNode(node);
}

} // namespace torvane::test
