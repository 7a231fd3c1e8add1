// The group model over a flat model: one group per value without regard to
// case, groups in ascending order, rows in source order under their group.
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <thread>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"

namespace torvane {
namespace {

std::unique_ptr<QStandardItemModel> Names(const QStringList& names) {
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    for (int row = 0; row < names.size(); ++row)
        model->appendRow({new QStandardItem(names[row]), new QStandardItem(QString::number(row))});
    return model;
}

// Each group's value and the source rows under it, in the model's order.
std::vector<std::pair<QString, std::vector<int>>> GroupsOf(const TGridGroupModel& groups) {
    std::vector<std::pair<QString, std::vector<int>>> seen;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const QModelIndex group = groups.index(g, 0);
        EXPECT_TRUE(groups.IsGroupRow(group));
        seen.push_back({groups.GroupValue(group).toString(), {}});
        for (int r = 0; r < groups.rowCount(group); ++r) {
            const QModelIndex row = groups.index(r, 1, group);
            const QModelIndex source = groups.MapToSource(row);
            EXPECT_EQ(groups.MapFromSource(source), row);
            seen.back().second.push_back(source.row());
        }
    }
    return seen;
}

TEST(GridGroupModel, GroupsValuesWithoutRegardToCaseInAscendingOrder) {
    using TGroups = std::vector<std::pair<QString, std::vector<int>>>;
    struct TCase {
        const char* Name;
        QStringList Values;
        TGroups Groups;
    };
    const TCase cases[] = {
        {"empty", {}, {}},
        {"one value", {"Shop"}, {{"Shop", {0}}}},
        {"case apart", {"beta", "Alpha", "BETA", "alpha", "Beta"}, {{"Alpha", {1, 3}}, {"beta", {0, 2, 4}}}},
        {"empty values first", {"b", "", "a", ""}, {{"", {1, 3}}, {"a", {2}}, {"b", {0}}}},
        {"accents", {"Zoë", "zoë", "Zoe"}, {{"Zoe", {2}}, {"Zoë", {0, 1}}}},
        {"digits and marks",
         {"9 Main", "10 Main", "a-b", "a b", "AB"},
         {{"10 Main", {1}}, {"9 Main", {0}}, {"a b", {3}}, {"a-b", {2}}, {"AB", {4}}}},
    };
    for (const TCase& c : cases) {
        const auto source = Names(c.Values);
        TGridGroupModel groups;
        groups.SetSourceModel(source.get());
        groups.SetGroupColumn(0);
        EXPECT_EQ(GroupsOf(groups), c.Groups) << c.Name;
        // The grid orders the group rows by their row numbers: they must be
        // in its own order of values.
        for (int g = 1; g < groups.rowCount(); ++g)
            EXPECT_LT(
                CompareGridValues(groups.GroupValue(groups.index(g - 1, 0)), groups.GroupValue(groups.index(g, 0))), 0)
                << c.Name << " group " << g;
    }
}

TEST(GridGroupModel, FollowsTheSourceAndUngroups) {
    const auto source = Names({"b", "a", "B"});
    TGridGroupModel groups;
    groups.SetSourceModel(source.get());
    groups.SetGroupColumn(0);
    using TGroups = std::vector<std::pair<QString, std::vector<int>>>;
    EXPECT_EQ(GroupsOf(groups), (TGroups{{"a", {1}}, {"b", {0, 2}}}));
    source->appendRow({new QStandardItem("A"), new QStandardItem("3")});
    EXPECT_EQ(GroupsOf(groups), (TGroups{{"a", {1, 3}}, {"b", {0, 2}}}));
    source->setData(source->index(0, 0), "c");
    EXPECT_EQ(GroupsOf(groups), (TGroups{{"a", {1, 3}}, {"B", {2}}, {"c", {0}}}));
    groups.SetGroupColumn(-1);
    EXPECT_EQ(groups.rowCount(), 4);
    EXPECT_EQ(groups.MapToSource(groups.index(2, 0)).row(), 2);
}

// A data row's flags are its source row's, never editable and without
// children; a model told its source's flags go by column answers each
// column's (read from its first row again at every rebuild).
TEST(GridGroupModel, DataRowFlagsFollowTheSourceRowOrItsColumn) {
    const auto source = Names({"b", "a", "b"});
    source->item(2, 1)->setEnabled(false);
    TGridGroupModel groups;
    groups.SetSourceModel(source.get());
    groups.SetGroupColumn(0);
    const QModelIndex groupB = groups.index(1, 0);
    const Qt::ItemFlags enabledRow = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    EXPECT_EQ(groups.flags(groupB), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const auto rowFlags = [&](int row, int column) {
        return groups.flags(groups.index(row, column, groupB)) &
               (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsEditable);
    };
    EXPECT_EQ(rowFlags(0, 1), enabledRow);
    EXPECT_EQ(rowFlags(1, 1), enabledRow & ~Qt::ItemIsEnabled); // source row 2
    EXPECT_FALSE(groups.index(2, 1, groupB).isValid());
    EXPECT_FALSE(groups.index(0, 2, groupB).isValid());
    EXPECT_FALSE(groups.index(0, 0, groups.index(0, 1)).isValid()); // under a data row

    groups.SetSourceFlagsByColumn(true);
    EXPECT_EQ(rowFlags(1, 1), enabledRow);
    EXPECT_EQ(groups.flags(groupB), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    source->item(0, 1)->setSelectable(false); // read at the next rebuild, a row added
    source->appendRow({new QStandardItem("a"), new QStandardItem("3")});
    EXPECT_EQ(rowFlags(1, 1), enabledRow & ~Qt::ItemIsSelectable);
    EXPECT_EQ(rowFlags(0, 0), enabledRow);
    groups.SetGroupColumn(-1);
    EXPECT_EQ(groups.flags(groups.index(2, 1)) & Qt::ItemIsSelectable, Qt::ItemFlags());
}

} // namespace
} // namespace torvane

namespace torvane {
namespace {

// A grouping made elsewhere (a worker's model holding the same rows) and
// handed in gives the very groups the model makes itself; one made from
// other rows is not taken.
TEST(GridGroupModel, AGroupingHandedInEqualsTheOneMadeHere) {
    const QStringList names = {"beta", "Alpha", "", "10 Main", "alpha", "2 Main", "BETA", "", "Zed", "ALPHA", "9"};
    const auto here = Names(names);
    TGridGroupModel made;
    made.SetSourceModel(here.get());
    made.SetGroupColumn(0);

    const auto elsewhere = Names(names);
    TGridGrouping grouping;
    std::thread worker([&] { grouping = GroupGridRows(*elsewhere, 0); });
    worker.join();
    const auto target = Names({});
    TGridGroupModel handed;
    handed.SetGroupColumn(0);
    handed.SetSourceModel(target.get());
    handed.ExpectGrouping(grouping);
    for (const QString& name : names)
        target->appendRow({new QStandardItem(name), new QStandardItem(QString::number(target->rowCount()))});
    // Appended row by row: only the last rebuild had every row, the first
    // one took the grouping of the wrong row count and dropped it.
    EXPECT_EQ(GroupsOf(handed), GroupsOf(made));

    const auto reset = Names(names);
    TGridGroupModel taken;
    taken.SetGroupColumn(0);
    taken.ExpectGrouping(grouping);
    taken.SetSourceModel(reset.get());
    EXPECT_EQ(GroupsOf(taken), GroupsOf(made));
    ASSERT_EQ(taken.Groups().size(), made.Groups().size());

    // Stale: made from fewer rows than the source has.
    const auto fewer = Names(names.mid(0, 4));
    TGridGroupModel stale;
    stale.SetGroupColumn(0);
    stale.ExpectGrouping(GroupGridRows(*fewer, 0));
    stale.SetSourceModel(reset.get());
    EXPECT_EQ(GroupsOf(stale), GroupsOf(made));
}

} // namespace
} // namespace torvane
