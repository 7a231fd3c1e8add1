// The pickers' layout made from their entries alone (parents first whatever
// the order, orphans left out, ids without case, a flat list in order) and
// the model filled with a prepared layout: one shared layout, never changed
// by the rows a model sets or appends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/PickerLayout.h"
#include "sales/PickerModel.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

struct TEntry {
    std::string Id;
    std::string ParentId;
};

// Entries whose one cell is their id.
class TEntryRows : public TPickerRows {
public:
    explicit TEntryRows(std::vector<TEntry> entries) : entries_(std::move(entries)) {}
    int Count() const override { return static_cast<int>(entries_.size()); }
    const std::string& IdOf(int entry) const override { return entries_[static_cast<std::size_t>(entry)].Id; }
    const std::string& ParentIdOf(int entry) const override {
        return entries_[static_cast<std::size_t>(entry)].ParentId;
    }
    QVariant CellOf(int entry, int column) const override {
        return column == 0 ? QVariant(Q(IdOf(entry))) : QVariant();
    }

private:
    std::vector<TEntry> entries_;
};

// The layout as text: each node's id ("-" when empty), its children in
// brackets, siblings apart by a space; each node's Parent and Position checked on the way.
std::string Render(const TPickerRows& rows, const TPickerLayout& layout, const std::vector<int>& nodes, int parent) {
    std::string text;
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        const TPickerNode& node = layout.Nodes[static_cast<std::size_t>(nodes[at])];
        EXPECT_EQ(node.Parent, parent) << rows.IdOf(node.Entry);
        EXPECT_EQ(node.Position, static_cast<int>(at)) << rows.IdOf(node.Entry);
        const std::string& id = rows.IdOf(node.Entry);
        text += (at == 0 ? "" : " ") + (id.empty() ? std::string("-") : id);
        if (!node.Children.empty())
            text += "[" + Render(rows, layout, node.Children, nodes[at]) + "]";
    }
    return text;
}

TEST(PickerLayout, PlacesParentsFirstAndFindsIdsWithoutCase) {
    const struct {
        const char* Name;
        std::vector<TEntry> Entries;
        bool Tree;
        const char* Shown;
        // Ids (any case) and the entry each finds; -1: none.
        std::vector<std::pair<std::string, int>> Found;
    } cases[] = {
        {"empty", {}, true, "", {{"a", -1}}},
        {"a flat list keeps its order and every entry",
         {{"b", ""}, {"a", "gone"}, {"c", "b"}},
         false,
         "b a c",
         {{"A", 1}, {"c", 2}}},
        {"children listed before their parents",
         {{"j1", "c1"}, {"c1", ""}, {"j2", "c1"}, {"c2", ""}},
         true,
         "c2 c1[j1 j2]",
         {{"J1", 0}, {"c2", 3}}},
        {"an orphan job left out", {{"c1", ""}, {"j9", "x9"}}, true, "c1", {{"j9", -1}, {"c1", 0}}},
        {"parent ids without case", {{"C1", ""}, {"j1", "c1"}}, true, "C1[j1]", {{"c1", 0}, {"J1", 1}}},
        {"grandchildren in any order",
         {{"g", "j"}, {"j", "c"}, {"c", ""}},
         true,
         "c[j[g]]",
         {{"G", 0}, {"J", 1}, {"C", 2}}},
        {"a repeated id finds the first placed", {{"c1", ""}, {"C1", ""}}, true, "C1 c1", {{"c1", 1}}},
        {"an empty id is never found", {{"", ""}, {"c1", ""}}, false, "- c1", {{"", -1}}},
    };
    for (const auto& c : cases) {
        const TEntryRows rows(c.Entries);
        const TPickerLayout layout = LayOutPickerRows(rows, c.Tree);
        EXPECT_EQ(Render(rows, layout, layout.Top, -1), c.Shown) << c.Name;
        for (const auto& [id, entry] : c.Found) {
            const auto found = layout.ById.find(LowerCaseAscii(id));
            const int foundEntry = found == layout.ById.end() ? -1 : layout.Nodes[found->second].Entry;
            EXPECT_EQ(foundEntry, entry) << c.Name << ", id " << id;
        }
    }
}

// Rows prepared in a given order: each parent's children and the top rows
// in that order, rows it finds equal as they were placed, every position,
// parent and id lookup still right.
TEST(PickerLayout, PreparedInOrderEachLevelIsOrderedAndTiesKeepTheirPlace) {
    // By the first letter of the id only, so that ties show.
    const TPickerEntryOrder byFirstLetter = [](const TPickerRows& rows, int left, int right) {
        return rows.IdOf(left).front() < rows.IdOf(right).front();
    };
    const struct {
        const char* Name;
        std::vector<TEntry> Entries;
        bool Tree;
        const char* Unordered;
        const char* Ordered;
    } cases[] = {
        {"a tree, children listed before their parent",
         {{"b2", ""}, {"a1", ""}, {"b1", ""}, {"x2", "a1"}, {"y1", "a1"}, {"x1", "a1"}},
         true,
         "b1 a1[x1 y1 x2] b2",
         "a1[x1 x2 y1] b1 b2"},
        {"a flat list", {{"c1", ""}, {"a1", ""}, {"c0", ""}, {"b1", "c1"}}, false, "c1 a1 c0 b1", "a1 b1 c1 c0"},
    };
    for (const auto& c : cases) {
        const auto rows = std::make_shared<const TEntryRows>(c.Entries);
        const TPreparedPickerRows unordered = PreparePickerRows(rows, c.Tree);
        EXPECT_EQ(Render(*rows, *unordered.Layout, unordered.Layout->Top, -1), c.Unordered) << c.Name;
        const TPreparedPickerRows ordered = PreparePickerRows(rows, c.Tree, byFirstLetter);
        EXPECT_EQ(Render(*rows, *ordered.Layout, ordered.Layout->Top, -1), c.Ordered) << c.Name;
        for (const TEntry& entry : c.Entries) {
            const auto found = ordered.Layout->ById.find(entry.Id);
            if (found != ordered.Layout->ById.end()) {
                EXPECT_EQ(rows->IdOf(ordered.Layout->Nodes[found->second].Entry), entry.Id) << c.Name;
            }
        }
    }
}

// Two models over one prepared list: rows set or appended in one are its
// own; the prepared layout and the other model stay as they were.
TEST(PickerLayout, APreparedLayoutIsSharedAndNeverChanged) {
    const TPreparedPickerRows prepared =
        PreparePickerRows(std::make_shared<const TEntryRows>(std::vector<TEntry>{{"c1", ""}, {"j1", "c1"}}), true);
    const std::size_t nodes = prepared.Layout->Nodes.size();
    TPickerModel changed({"Id"}, 0);
    TPickerModel other({"Id"}, 0);
    changed.Fill(prepared);
    other.Fill(prepared);
    ASSERT_EQ(changed.rowCount(), 1);
    ASSERT_EQ(changed.rowCount(changed.RowOfId("C1")), 1);

    changed.AppendRow(changed.RowOfId("c1"), {QStringLiteral("j2")});
    changed.AppendRow({}, {QStringLiteral("c2")});
    changed.SetRowCells(changed.RowOfId("j1"), {QStringLiteral("j1-renamed")});
    EXPECT_EQ(changed.rowCount(), 2);
    EXPECT_EQ(changed.rowCount(changed.RowOfId("c1")), 2);
    EXPECT_TRUE(changed.RowOfId("J2").isValid());
    EXPECT_EQ(changed.IdOfRow(changed.RowOfId("j1")), "j1-renamed");

    EXPECT_EQ(prepared.Layout->Nodes.size(), nodes);
    EXPECT_EQ(prepared.Layout->Top.size(), 1u);
    EXPECT_EQ(prepared.Layout->Nodes[0].Children.size(), 1u);
    EXPECT_EQ(prepared.Layout->ById.count("j2"), 0u);
    EXPECT_TRUE(prepared.Layout->Nodes[1].Cells.isEmpty());
    EXPECT_EQ(other.rowCount(), 1);
    EXPECT_FALSE(other.RowOfId("j2").isValid());
    EXPECT_EQ(other.IdOfRow(other.RowOfId("j1")), "j1");

    // A refill from the prepared list drops the model's own rows.
    changed.Fill(prepared);
    EXPECT_EQ(changed.rowCount(), 1);
    EXPECT_FALSE(changed.RowOfId("j2").isValid());
    EXPECT_EQ(changed.IdOfRow(changed.RowOfId("j1")), "j1");
}

} // namespace
} // namespace torvane::test
