/*
 * Passes the owner to the category tree base and adds no state.
 */
#include "fSolverCategories.h"

namespace torvane {

TSolverCategoriesFrame::TSolverCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TSolverCategoriesFrame::~TSolverCategoriesFrame() = default;

} // namespace torvane
