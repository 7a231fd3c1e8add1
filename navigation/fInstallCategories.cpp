/*
 * Passes the owner to the category tree base and adds no state.
 */
#include "fInstallCategories.h"

namespace torvane {

TInstallCategoriesFrame::TInstallCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TInstallCategoriesFrame::~TInstallCategoriesFrame() = default;

} // namespace torvane
