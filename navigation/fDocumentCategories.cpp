#include "fDocumentCategories.h"

namespace torvane {

TDocumentCategoriesFrame::TDocumentCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TDocumentCategoriesFrame::~TDocumentCategoriesFrame() = default;

} // namespace torvane
