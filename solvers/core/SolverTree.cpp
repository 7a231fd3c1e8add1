/*
 * Holds the tree as one flat table in which rows name their parent by id, and answers lookups by
 * scanning it from the top. The sequence of the rows is itself data, since children come back in
 * table order and Order is not consulted. A row moved in the table must therefore keep its place
 * and its Order in step.
 */
#include "SolverTree.h"

namespace torvane {

const std::vector<TSolverTreeRow>& SolverTree() {
    // Built once on the first call and never changed, so row pointers handed out by the lookups
    // below stay valid.
    static const std::vector<TSolverTreeRow> rows = {
        {1, "Electricity", 0, 0},
        {29, "Circuits", 1, 0},
        {9, "Parallel Circuit", 29, 0},
        {11, "Series Circuit", 29, 1},
        {4, "Ohm's Law", 1, 1},
        {5, "Current", 4, 0},
        {6, "Power", 4, 1},
        {7, "Resistance", 4, 2},
        {8, "Voltage", 4, 3},
        {28, "Passive Crossovers", 1, 2},
        {2, "Low, High, & Band Pass Filters", 28, 0},
        {3, "Narrow Band Pass Filters", 28, 1},
        {12, "Zobel Filters", 28, 2},
        {22, "Two Way Crossovers", 1, 3},
        {23, "First Order", 22, 0},
        {24, "Second Order", 22, 1},
        {25, "Third Order", 22, 2},
        {26, "Fourth Order", 22, 3},
        {10, "Resistor Color Codes", 1, 4},
        {13, "Measurements", 0, 1},
        {16, "Enclosure Volume", 13, 0},
        {21, "Wedge Enclosures", 16, 0},
        {20, "Quadrangular", 21, 0},
        {19, "Triangular", 21, 1},
        {18, "Cylindrical", 16, 1},
        {17, "Rectangular", 16, 2},
        {15, "Fraction to Decimal", 13, 1},
        {27, "Metric Conversions", 13, 2},
        {14, "Port Length", 13, 3},
    };
    return rows;
}

// An id of 0 gives null: it marks the parent of the roots and has no row.
const TSolverTreeRow* FindSolverTreeRow(int id) {
    for (const TSolverTreeRow& row : SolverTree())
        if (row.Id == id)
            return &row;
    return nullptr;
}

// Direct children only: 29 gives rows 9 and 11, 0 gives 1 and 13, and a calculator or unknown id
// gives an empty list.
std::vector<const TSolverTreeRow*> SolverTreeChildren(int parentId) {
    std::vector<const TSolverTreeRow*> children;
    for (const TSolverTreeRow& row : SolverTree())
        if (row.ParentId == parentId)
            children.push_back(&row);
    return children;
}

} // namespace torvane
