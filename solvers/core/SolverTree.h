#pragma once
// The calculator tree of the "Problem Solvers" navigation group as data:
// every group and calculator with its solver id (the node's data), caption,
// parent and place among its siblings. The navigator builds its tree from
// it; the solvers page maps a calculator's id to its frame.
#include <string>
#include <vector>

namespace torvane {

struct TSolverTreeRow {
    int Id;              // the solver id, 1 to 29, each used once
    const char* Caption; // the node's text
    int ParentId;        // 0 for a root node
    int Order;           // place among the parent's children, from 0
};

// Every node, in the tree's order of insertion (a parent before its
// children, children in their order).
const std::vector<TSolverTreeRow>& SolverTree();

// The row of an id; null when no node has it.
const TSolverTreeRow* FindSolverTreeRow(int id);
// The children of a node (0: the roots), in order.
std::vector<const TSolverTreeRow*> SolverTreeChildren(int parentId);

// Images of the tree and the solver list in the main window's 16-pixel list.
inline constexpr int kSolverCategoryImageIndex = 37;
inline constexpr int kSolverCategorySelectedImageIndex = 38;
inline constexpr int kSolverImageIndex = 92;

} // namespace torvane
