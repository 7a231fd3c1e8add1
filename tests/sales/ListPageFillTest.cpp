// The list pages' fill: over a grid whose rows have heights of their own
// (group footers) the rows it measures are the ones it shows and fits,
// never every row of a shop's list; over many groups it opens them all in
// one layout, not one layout (and paint) a group.
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/core/ListRead.h"

namespace torvane::test {
namespace {

class TCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.parent().isValid())
            ++DataRows;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int DataRows = 0;
};

TEST(ListPageFill, AFillWithAHiddenFirstColumnMeasuresTheRowsItShowsAndFits) {
    constexpr int kGroups = 3;
    constexpr int kRows = 12000;
    QStandardItemModel none(0, 3);
    QStandardItemModel rows(0, 3);
    for (QStandardItemModel* model : {&none, &rows})
        model->setHorizontalHeaderLabels({"Id", "Method", "Amount"});
    TGridGroupModel groups;
    groups.SetSourceModel(&none);
    TGridView grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, 1);
    grid.SetGroupFooterVisible(true);
    auto* counting = new TCountingDelegate(&grid);
    grid.setItemDelegate(counting);
    grid.setColumnHidden(0, true);
    grid.resize(600, 400);
    grid.show();

    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    fill.Start(
        [](const std::stop_token&) {
            TListRead<int> read;
            for (int row = 0; row < kRows; ++row)
                read.Rows.push_back(row);
            return read;
        },
        [&](TListRead<int>& read) {
            // The rows in one reset, as a page's model takes them.
            for (int row : read.Rows)
                rows.appendRow({new QStandardItem(QString::number(row)),
                                new QStandardItem(QString("Method %1").arg(row % kGroups)),
                                new QStandardItem(QString::number(row % 100))});
            groups.SetSourceModel(&rows);
        });
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));

    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), kGroups);
    for (int group = 0; group < kGroups; ++group) {
        EXPECT_TRUE(grid.isExpanded(shown->index(group, 0)));
        EXPECT_EQ(shown->index(group, 1).data().toString(), QString("Method: Method %1").arg(group))
            << "the caption stands in the first column shown";
    }
    EXPECT_LT(counting->DataRows, kRows) << "the fill measured every row";
}

// Counts the grid's geometry updates: each layout of its rows is one.
class TCountingGrid : public TGridView {
public:
    int Geometries = 0;

protected:
    void updateGeometries() override {
        ++Geometries;
        TGridView::updateGeometries();
    }
};

TEST(ListPageFill, ManyGroupsOpenInOneLayoutEachWithItsRowsSorted) {
    constexpr int kGroups = 120;
    constexpr int kRows = 480;
    QStandardItemModel rows(0, 2);
    rows.setHorizontalHeaderLabels({"Customer", "Number"});
    TGridGroupModel groups;
    groups.SetSourceModel(&rows);
    TCountingGrid grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, 0);
    grid.SetSortKeys({{1, Qt::DescendingOrder}});
    grid.resize(600, 400);
    grid.show();

    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    // One group a slice: a layout a group would show as hundreds.
    fill.SetSliceBudget(std::chrono::milliseconds(0));
    fill.Start(
        [](const std::stop_token&) {
            TListRead<int> read;
            for (int row = 0; row < kRows; ++row)
                read.Rows.push_back(row);
            return read;
        },
        [&](TListRead<int>& read) {
            for (int row : read.Rows) {
                auto* number = new QStandardItem;
                number->setData(row, Qt::DisplayRole);
                rows.appendRow(
                    {new QStandardItem(QString("Customer %1").arg(row % kGroups, 3, 10, QChar('0'))), number});
            }
        });
    const int before = grid.Geometries;
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));
    EXPECT_LT(grid.Geometries - before, 20) << "the groups were laid out one by one";

    // Every group open, its rows the group's own, newest number first.
    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), kGroups);
    for (int group = 0; group < kGroups; ++group) {
        const QModelIndex groupRow = shown->index(group, 0);
        ASSERT_TRUE(grid.isExpanded(groupRow)) << group;
        ASSERT_EQ(shown->rowCount(groupRow), kRows / kGroups) << group;
        for (int row = 0; row < kRows / kGroups; ++row) {
            const int number = shown->index(row, 1, groupRow).data().toInt();
            EXPECT_EQ(number % kGroups, group);
            EXPECT_EQ(number, group + (kRows / kGroups - 1 - row) * kGroups);
        }
    }
    EXPECT_EQ(grid.currentIndex(), shown->index(0, 0, shown->index(0, 0))) << "the first row takes the focus";
}

} // namespace
} // namespace torvane::test
