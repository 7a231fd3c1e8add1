#include "fCommunityCategories.h"

namespace torvane {

TCommunityCategoriesFrame::TCommunityCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TCommunityCategoriesFrame::~TCommunityCategoriesFrame() = default;

} // namespace torvane
