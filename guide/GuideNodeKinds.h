#pragma once
// The vehicle guide's navigator nodes: an attribute category of the vehicle,
// a command shown as a node, a row of the common installs and a category of
// the horizontal view. The guide's trees also hold the catalogue's and the
// community's nodes (content/core/ContentNodeKinds.h,
// community/core/CommunityNodeKinds.h).
#include "app/core/NodeKind.h"

namespace torvane {

inline constexpr TNodeKind kAttributeCategoryNode = NodeKindNamed("AttributeCategory");
inline constexpr TNodeKind kActionNode = NodeKindNamed("Action");
inline constexpr TNodeKind kCommonInstallRowNode = NodeKindNamed("CommonInstallRow");
inline constexpr TNodeKind kHorizontalCategoryNode = NodeKindNamed("HorizontalCategory");

} // namespace torvane
