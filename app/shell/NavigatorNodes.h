#pragma once
// What a node of a navigator tree stands for: its object under
// kCategoryNodeDataRole (a pointer kept as void*) and the object's kind under
// kNodeKindRole (app/core/NodeKind.h: each feature declares its kinds), or a
// table row's bookmark. A node without data has the kind kNoNode.
#include <QTreeWidgetItem>
#include <QVariant>
#include <charconv>
#include <cstdint>
#include <string>

#include "app/core/NodeKind.h"
#include "app/shell/NavigatorFrames.h"
#include "platform/data/DAMemDataTable.h"

// A node that stands for a row of a data table keeps the row's bookmark.
Q_DECLARE_METATYPE(torvane::TDABookmark)

namespace torvane {

inline constexpr int kNodeKindRole = Qt::UserRole + 1;

// The data of a node that stands for Object.
inline QVariant NodeData(const void* object) { return QVariant::fromValue(const_cast<void*>(object)); }

inline void SetNodeObject(QTreeWidgetItem* node, TNodeKind kind, const void* object) {
    node->setData(0, kCategoryNodeDataRole, NodeData(object));
    node->setData(0, kNodeKindRole, kind.Value);
}

inline TNodeKind NodeKind(const QTreeWidgetItem* node) {
    return node ? TNodeKind{node->data(0, kNodeKindRole).toInt()} : kNoNode;
}

// The node's object as a pointer; null for a node without one.
inline const void* NodeObject(const QTreeWidgetItem* node) {
    if (!node)
        return nullptr;
    const QVariant data = node->data(0, kCategoryNodeDataRole);
    return data.metaType() == QMetaType::fromType<void*>() ? data.value<void*>() : nullptr;
}

// The node's object when it is of that kind, else null.
template <class T> T* NodeObjectAs(const QTreeWidgetItem* node, TNodeKind kind) {
    return NodeKind(node) == kind ? static_cast<T*>(const_cast<void*>(NodeObject(node))) : nullptr;
}

// The id of a node code ("12" of "P;12"), a decimal integer written
// exactly; false for anything else, so that a code whose id is no number
// matches no node.
inline bool ParseNodeId(const std::string& text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

inline bool NodeHasData(const QTreeWidgetItem* node) { return node && node->data(0, kCategoryNodeDataRole).isValid(); }

} // namespace torvane
