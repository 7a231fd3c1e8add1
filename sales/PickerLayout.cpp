/*
 * Arranges picker entries as numbered nodes, flat or as a tree, and can put siblings in a given
 * order. Nodes refer to each other by index into one vector, so sorting changes the child lists
 * and positions but not the node numbers.
 */
#include "sales/PickerLayout.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "sales/core/ParentFirstTree.h"

namespace torvane {

TPickerLayout LayOutPickerRows(const TPickerRows& rows, bool tree) {
    const int count = rows.Count();
    TPickerLayout layout;
    layout.Nodes.reserve(static_cast<std::size_t>(count));
    layout.ById.reserve(static_cast<std::size_t>(count));
    const auto add = [&](int entry, int parent) {
        const int node = static_cast<int>(layout.Nodes.size());
        // This reference may point into layout.Nodes, so it is used up before the push_back below,
        // which could move the nodes if the vector had to grow.
        std::vector<int>& siblings = parent < 0 ? layout.Top : layout.Nodes[static_cast<std::size_t>(parent)].Children;
        const int position = static_cast<int>(siblings.size());
        siblings.push_back(node);
        layout.Nodes.push_back({entry, parent, position, {}, {}});
        // Entries without an id are not indexed, and try_emplace keeps the first node when an id
        // occurs twice.
        if (const std::string& id = rows.IdOf(entry); !id.empty())
            layout.ById.try_emplace(LowerCaseAscii(id), node);
        return node;
    };
    if (!tree) {
        layout.Top.reserve(static_cast<std::size_t>(count));
        for (int entry = 0; entry < count; ++entry)
            add(entry, -1);
    } else if (count > 0) {
        // The node of each placed entry, for its children.
        std::vector<int> nodeOfEntry(static_cast<std::size_t>(count), -1);
        const auto idOf = [&](int at) -> const std::string& { return rows.IdOf(at); };
        const auto parentIdOf = [&](int at) -> const std::string& { return rows.ParentIdOf(at); };
        // Parents come before their children, so the parent's node number is already known when a
        // child looks it up.
        for (const TTreePlacement& placement : PlaceParentsFirst(count, idOf, parentIdOf))
            nodeOfEntry[static_cast<std::size_t>(placement.Entry)] = add(
                placement.Entry, placement.Parent < 0 ? -1 : nodeOfEntry[static_cast<std::size_t>(placement.Parent)]);
    }
    return layout;
}

namespace {

// Positions are renumbered after the sort: if the top nodes 0, 1, 2 end up as 2, 0, 1, node 2 gets
// position 0, node 0 position 1 and node 1 position 2. ById and Parent stay valid.
void OrderSiblings(const TPickerRows& rows, TPickerLayout& layout, const TPickerEntryOrder& before) {
    const auto order = [&](std::vector<int>& siblings) {
        std::stable_sort(siblings.begin(), siblings.end(), [&](int left, int right) {
            return before(rows, layout.Nodes[static_cast<std::size_t>(left)].Entry,
                          layout.Nodes[static_cast<std::size_t>(right)].Entry);
        });
        for (std::size_t at = 0; at < siblings.size(); ++at)
            layout.Nodes[static_cast<std::size_t>(siblings[at])].Position = static_cast<int>(at);
    };
    order(layout.Top);
    for (TPickerNode& node : layout.Nodes)
        order(node.Children);
}

} // namespace

TPreparedPickerRows PreparePickerRows(std::shared_ptr<const TPickerRows> rows, bool tree,
                                      const TPickerEntryOrder& before) {
    // Null rows still get an empty layout, so a caller never receives a null Layout.
    if (!rows)
        return {nullptr, std::make_shared<const TPickerLayout>()};
    TPickerLayout layout = LayOutPickerRows(*rows, tree);
    if (before)
        OrderSiblings(*rows, layout, before);
    // The rows are moved only now, since both the layout and the ordering read them.
    return {std::move(rows), std::make_shared<const TPickerLayout>(std::move(layout))};
}

} // namespace torvane
