#pragma once
// The community's navigator nodes: a forum category, a forum, and a topic
// of the vehicle (the vehicle views show topics and hand them to the
// community's sheet).
#include "app/core/NodeKind.h"

namespace torvane {

inline constexpr TNodeKind kForumCategoryNode = NodeKindNamed("ForumCategory");
inline constexpr TNodeKind kForumNode = NodeKindNamed("Forum");
inline constexpr TNodeKind kTopicNode = NodeKindNamed("Topic");

} // namespace torvane
