#include "fProductCategories.h"

namespace torvane {

TProductCategoriesFrame::TProductCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TProductCategoriesFrame::~TProductCategoriesFrame() = default;

} // namespace torvane
