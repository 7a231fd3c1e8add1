#pragma once
// The catalogue's navigator nodes: a document or product category. The
// vehicle views show them too and hand them to the catalogue's sheets.
#include "app/core/NodeKind.h"

namespace torvane {

inline constexpr TNodeKind kDocumentCategoryNode = NodeKindNamed("DocumentCategory");
inline constexpr TNodeKind kProductCategoryNode = NodeKindNamed("ProductCategory");

} // namespace torvane
